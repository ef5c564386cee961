#include "fight/hud_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/sdf_canvas.h"
#include "fight/stage_painting.h"
#include "platform/font_text.h"

namespace assetgen::fight {
namespace {
// The screens' palette: gold on dark crimson lacquer.
const Rgb Gold{236, 196, 96}, DeepGold{150, 100, 30}, Lacquer{92, 22, 30}, LacquerDeep{44, 10, 16},
    Rim{28, 8, 10}, Well{24, 6, 10};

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
    // The screens' lacquer and gold: a dark crimson band with a gold rim, the clock in a gold-ringed
    // medallion, and each power slot sunk in a gold-edged well.
    Canvas bar(640, 49);
    bar.Fill(Plate(3, 3, 636, 41, 8), {DeepGold, false}, 2);
    bar.Fill(Plate(3, 3, 636, 41, 8), {Gold, false}, 1.2);
    bar.Fill(Plate(3, 3, 636, 41, 8), {LacquerDeep, false});
    bar.Fill(Plate(5, 5, 634, 39, 7), {Lacquer, true, 0.05});
    for (double x : {9.0, 631.0}) {
        bar.Fill(Ellipse{{x, 23}, 4, 4, 0}, {Gold, false});
        bar.Fill(Ellipse{{x, 23}, 2.7, 2.7, 0}, {{200, 40, 50}, true, 0.6});
    }
    for (int slot : {19, 347}) {
        bar.Fill(Plate(slot - 5, 11, slot + 278, 35, 3), {DeepGold, false});
        bar.Fill(Plate(slot - 4.5, 11.5, slot + 277.5, 34.5, 3), {Gold, false});
    }
    bar.Fill(Ellipse{{320, 24}, 30, 22, 0}, {Gold, true, 0.5}, 1.5);
    bar.Fill(Ellipse{{320, 24}, 26.5, 18.5, 0}, {{36, 10, 16}, true, 0.05});
    Image image = bar.Flatten();
    for (int slot : {19, 347}) {
        // The well: a dark rim two pixels wide round the slot.
        for (int y = 14; y <= 32; ++y)
            for (int x = slot - 2; x <= slot + 275; ++x) image.At(x, y) = Well;
        // Full health: gold, lit along the top, with a notch every tenth so the eye can count it.
        for (int y = 16; y <= 30; ++y) {
            const double t = (y - 16) / 14.0;
            const Rgb c = t < 0.2   ? MixRgb({255, 252, 214}, {255, 226, 84}, t / 0.2)
                          : t < 0.6 ? MixRgb({255, 226, 84}, {246, 178, 30}, (t - 0.2) / 0.4)
                                    : MixRgb({246, 178, 30}, {184, 104, 14}, (t - 0.6) / 0.4);
            for (int x = slot; x < slot + 274; ++x) {
                const bool notch = (x - slot) % 27 == 26 && y > 17 && y < 29;
                image.At(x, y) = notch ? ScaleRgb(c, 0.72) : c;
            }
        }
    }
    return image;
}

Image PaintClockDigits() {
    Image digits(270, 24);
    // The game draws the tens 23 px left of the ones: glyphs widened to about 20 px sit together
    // as one number instead of two digits apart.
    for (int d = 0; d < 10; ++d) StampText(digits, std::to_string(d), 24, 27 * d + 13, 21, 1.42);
    return digits;
}

Image PaintDamageStrip() {
    // Crimson where the health has gone, and at the edge that leads the bar (column 0 for player
    // 2, 273 for player 1) the fresh wound: white-hot, then orange fading into the crimson.
    Image strip(274, 15);
    for (int y = 0; y < 15; ++y) {
        const double t = y / 14.0;
        const Rgb body = t < 0.2 ? MixRgb({236, 92, 84}, {176, 22, 34}, t / 0.2)
                                 : MixRgb({176, 22, 34}, {92, 8, 22}, (t - 0.2) / 0.8);
        const Rgb hot = t < 0.2 ? MixRgb({255, 236, 170}, {255, 150, 40}, t / 0.2)
                                : MixRgb({255, 150, 40}, {214, 74, 14}, (t - 0.2) / 0.8);
        for (int x = 0; x < 274; ++x) {
            const int fromEdge = std::min(x, 273 - x);
            const double trail = std::clamp(1 - (fromEdge - 2) / 18.0, 0.0, 1.0);
            Rgb c = MixRgb(body, hot, trail * trail);
            if (fromEdge < 2) c = MixRgb(c, {255, 248, 226}, 0.75);
            strip.At(x, y) = c;
        }
    }
    return strip;
}

Image PaintPauseBanner() {
    Canvas plate(120, 34);
    plate.Fill(Plate(1, 1, 119, 33, 7), {Gold, false}, 1);
    plate.Fill(Plate(1, 1, 119, 33, 7), {Lacquer, true, 0.2});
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
