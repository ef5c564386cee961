#include "fight/hud_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/sdf_canvas.h"
#include "fight/stage_painting.h"
#include "platform/font_text.h"

namespace assetgen::fight {
namespace {
const Rgb Gold{214, 178, 92}, Steel{44, 50, 76}, Rim{24, 22, 34};

Polygon Plate(double x0, double y0, double x1, double y1, double cut) {
    return {{{x0 + cut, y0},
             {x1 - cut, y0},
             {x1, y0 + cut},
             {x1, y1 - cut},
             {x1 - cut, y1},
             {x0 + cut, y1},
             {x0, y1 - cut},
             {x0, y0 + cut}},
            4};
}

// Text with a dark rim and a light-to-gold fill, stamped onto `image` with its baseline at
// `baseline`, stretched across by `widen`.
void StampText(Image& image, const std::string& text, int size, int centreX, int baseline, double widen = 1) {
    const talvara::platform::TextMask mask = talvara::platform::RenderText("DejaVu Sans", size, true, text);
    const int width = static_cast<int>(mask.Width * widen + 0.5);
    const int x0 = centreX - width / 2, y0 = baseline - mask.Baseline;
    auto alpha = [&](int x, int y) {
        const int sx = static_cast<int>(std::floor((x + 0.5) / widen));
        return sx >= 0 && y >= 0 && sx < mask.Width && y < mask.Height ? mask.At(sx, y) : 0;
    };
    for (int y = -2; y < mask.Height + 2; ++y)
        for (int x = -2; x < width + 2; ++x) {
            int rim = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (dx * dx + dy * dy <= 5) rim = std::max(rim, static_cast<int>(alpha(x + dx, y + dy)));
            if (rim > 0) Cover(image, x0 + x, y0 + y, Rim, rim / 255.0);
            const int a = alpha(x, y);
            const double t = std::clamp(static_cast<double>(y) / mask.Height, 0.0, 1.0);
            if (a > 0) Cover(image, x0 + x, y0 + y, MixRgb({255, 252, 236}, {246, 190, 60}, t), a / 255.0);
        }
}
}  // namespace

Image PaintTopBar() {
    Canvas bar(640, 49);
    bar.Fill(Plate(3, 3, 636, 41, 8), {Gold, false}, 1.5);
    bar.Fill(Plate(3, 3, 636, 41, 8), {Steel, true, 0.1});
    bar.Fill(Ellipse{{320, 23}, 36, 22, 0}, {Gold, true, 0.5}, 1.5);
    bar.Fill(Ellipse{{320, 23}, 33, 19.5, 0}, {{30, 30, 48}, true, 0.1});
    for (double x : {10.0, 630.0}) bar.Fill(Ellipse{{x, 22}, 4, 4, 0}, {{200, 40, 50}, true, 0.6});
    Image image = bar.Flatten();
    // The two bar slots: full health colour, which the damage strip covers from the outer ends.
    for (int slot : {19, 347}) {
        for (int y = 14; y <= 32; ++y)
            for (int x = slot - 2; x <= slot + 275; ++x) image.At(x, y) = Rim;
        for (int y = 16; y <= 30; ++y) {
            const double t = (y - 16) / 14.0;
            const Rgb c = t < 0.3 ? MixRgb({255, 250, 170}, {255, 222, 60}, t / 0.3)
                                  : MixRgb({255, 222, 60}, {222, 140, 20}, (t - 0.3) / 0.7);
            for (int x = slot; x < slot + 274; ++x) image.At(x, y) = c;
        }
    }
    return image;
}

Image PaintClockDigits() {
    Image digits(270, 24);
    // The game draws the tens 23 px left of the ones: glyphs widened to about 20 px sit together
    // as one number instead of two digits apart.
    for (int d = 0; d < 10; ++d) StampText(digits, std::to_string(d), 24, 27 * d + 13, 21, 1.3);
    return digits;
}

Image PaintDamageStrip() {
    Image strip(274, 15);
    for (int y = 0; y < 15; ++y) {
        const double t = y / 14.0;
        const Rgb c = t < 0.25 ? MixRgb({255, 120, 110}, {214, 30, 36}, t / 0.25)
                               : MixRgb({214, 30, 36}, {120, 12, 24}, (t - 0.25) / 0.75);
        for (int x = 0; x < 274; ++x) {
            // Both ends lead a bar (player 2's starts at column 0, player 1's at 273): a bright edge.
            const double edge = std::max(0.0, 1 - std::min(x, 273 - x) / 2.0);
            strip.At(x, y) = MixRgb(c, {255, 220, 200}, edge * 0.7);
        }
    }
    return strip;
}

Image PaintPauseBanner() {
    Canvas plate(120, 34);
    plate.Fill(Plate(1, 1, 119, 33, 7), {Gold, false}, 1);
    plate.Fill(Plate(1, 1, 119, 33, 7), {{120, 24, 40}, true, 0.2});
    Image image = plate.Flatten();
    StampText(image, "PAUSE", 22, 60, 25);
    return image;
}

Image PaintShadow() {
    // The game blits it colour-keyed, with no blending: an ordered dither leaves gaps for the floor
    // to show through, thinning towards the rim, so the shadow reads as translucent, not a hole.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Image shadow(69, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 69; ++x) {
            const double dx = (x + 0.5 - 34.5) / 34.5, dy = (y + 0.5 - 9) / 9;
            const double d = dx * dx + dy * dy;
            if (d >= 1) continue;
            const double density = 0.12 + 0.46 * std::pow(1 - d, 0.7);
            // Shifted so that the centre pixel is always drawn.
            if (bayer[(y + 3) % 4][(x + 2) % 4] + 0.5 >= density * 16) continue;
            const auto v = static_cast<uint8_t>(14 + 22 * (1 - d));
            shadow.At(x, y) = {v, v, static_cast<uint8_t>(v + 4)};
        }
    return shadow;
}

}  // namespace assetgen::fight
