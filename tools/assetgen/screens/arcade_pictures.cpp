#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/fighter_looks.h"
#include "common/value_noise.h"
#include "screens/bust.h"
#include "screens/choice_plates.h"
#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr int PanelWidth = 418, PanelHeight = 379;
// The countdown digit's label; the game writes the digit over a plain field here.
constexpr int DigitX = 146, DigitY = 82, DigitWidth = 128, DigitHeight = 122;

Image ContinuePanel() {
    Image panel = OrnamentalPanel(PanelWidth, PanelHeight);
    TextStyle title;
    title.Size = 36;
    title.Spacing = 3;
    title.Top = {255, 246, 196};
    title.Bottom = {214, 128, 24};
    title.Outline = 2;
    title.OutlineColour = {58, 22, 4};
    title.ShadowX = title.ShadowY = 3;
    title.ShadowColour = {20, 4, 4};
    DrawText(panel, "CONTINUE", title, PanelWidth / 2.0, 48);
    // A halo of fine gold rays round the countdown: the one thing on the panel that moves.
    const double cx = DigitX + DigitWidth / 2.0, cy = DigitY + DigitHeight / 2.0;
    for (int y = 20; y < PanelHeight - 20; ++y)
        for (int x = 20; x < PanelWidth - 20; ++x) {
            const double d = std::hypot(x - cx, (y - cy) * 1.2);
            const double rays = std::pow(0.5 + 0.5 * std::cos(std::atan2(y - cy, x - cx) * 28), 4);
            const double fade = std::clamp((d - 60) / 20, 0.0, 1.0) * std::exp(-std::max(0.0, d - 70) / 45) *
                                std::clamp((190 - d) / 40, 0.0, 1.0);
            panel.Blend(x, y, Gold, (0.08 + 0.16 * rays) * fade);
        }
    GoldFrame(panel, DigitX, DigitY, DigitWidth, DigitHeight, 8);
    FillPolygon(panel, RoundedRect(DigitX - 1, DigitY - 1, DigitWidth + 2, DigitHeight + 2, 8),
                Rgb{26, 6, 8});
    panel.FillRect(DigitX, DigitY, DigitWidth, DigitHeight, {26, 6, 8});
    TextStyle line;
    line.Family = PlainFont;
    line.Size = 15;
    line.Top = {255, 244, 210};
    line.Bottom = {240, 200, 120};
    line.ShadowX = line.ShadowY = 1;
    line.ShadowColour = {20, 4, 4};
    DrawText(panel, "Choose with ← and →, then press Enter", line, PanelWidth / 2.0, 310);
    line.Size = 13;
    line.Top = line.Bottom = {255, 190, 150};
    DrawText(panel, "A run can be continued only once.", line, PanelWidth / 2.0, 333);
    return panel;
}

// Light that fades out from a point, blended over what is there.
void SoftGlow(Image& image, double cx, double cy, double radius, Rgb colour, double strength) {
    const int reach = static_cast<int>(std::ceil(radius * 2.5));
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            image.Blend(x, y, colour, strength * std::exp(-d * d * 1.5));
        }
}

// Smoke lit from behind by a dying fire: the glow sits behind the words and the ends darken
// towards the screen around them, but stay above black so the banner reads as a lit place.
void EmberSmoke(Image& image) {
    const double cx = image.Width() / 2.0, cy = image.Height() / 2.0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double u = (x - cx) / cx, v = (y - cy) / cy;
            const double glow = std::exp(-(u * u * 2.4 + v * v * 2.2));
            const double smoke = Turbulence(x, y * 1.8, 70, 71, 4);
            Rgb c = Mix({44, 14, 22}, {132, 34, 20}, glow);
            c = Mix(c, {236, 120, 50}, glow * glow * glow * 0.55);
            c = Mix(c, {96, 70, 84}, smoke * 0.45 * (1 - glow * 0.6));
            image.At(x, y) = Scale(c, 0.75 + 0.25 * (1 - std::abs(u)));
        }
    // Fire-light from below, where the fight ended.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double u = (x - cx) / cx, below = y / static_cast<double>(image.Height());
            image.Blend(x, y, {255, 110, 40}, 0.35 * std::pow(below, 3) * std::exp(-u * u * 3));
        }
    // Embers rising on the heat, each with a short fading trail below it.
    for (int i = 0; i < 90; ++i) {
        const double x = Hash01(i, 0, 72) * image.Width(), y = Hash01(i, 1, 72) * image.Height();
        const double r = 0.6 + 1.4 * Hash01(i, 2, 72);
        const Rgb ember = Mix({255, 150, 60}, {255, 230, 160}, Hash01(i, 3, 72));
        const double drift = (Hash01(i, 4, 72) - 0.5) * 5, trail = 3 + 8 * Hash01(i, 5, 72);
        for (int k = 0; k <= 8; ++k)
            SoftGlow(image, x + drift * k / 8.0, y + trail * k / 8.0, r * 1.2 + 1, ember,
                     0.5 * (1 - k / 9.0));
        FillEllipse(image, x, y, r, r, ember);
    }
    Flourish(image, cx, 7, cx - 20);
    Flourish(image, cx, image.Height() - 8, cx - 20);
}

// The last opponent looms in the smoke behind the words, dim and red, as on the title.
void LoomingFigure(Image& image) {
    Image figure(image.Width(), image.Height());
    DrawBust(figure, FighterLooks().back(), {image.Width() / 2.0 + 8, 70, 44, {255, 140, 70}});
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (const Rgb& p = figure.At(x, y); p != Rgb{}) {
                const double fade = std::clamp(1.2 - y / 150.0, 0.0, 1.0);
                image.Blend(x, y, Mix(Scale(p, 0.55), {110, 26, 30}, 0.55), 0.8 * fade);
            }
}

// The panels' gold: a rule along the top and bottom edges that fades at both ends, and curled
// brackets in the corners.
void GildedEdges(Image& image) {
    const int w = image.Width(), h = image.Height();
    for (int x = 0; x < w; ++x) {
        const double fade = std::min(1.0, std::min(x, w - 1 - x) / 60.0);
        for (int y : {2, 3, h - 4, h - 3})
            image.Blend(x, y, y == 2 || y == h - 3 ? DeepGold : Gold, 0.9 * fade);
    }
    for (const auto& [cx, cy, sx, sy] : {std::tuple{10, 12, 1, 1}, std::tuple{w - 11, 12, -1, 1},
                                         std::tuple{10, h - 13, 1, -1}, std::tuple{w - 11, h - 13, -1, -1}}) {
        StrokeLine(image, {cx + 0.0, cy + 0.0}, {cx + sx * 26.0, cy + 0.0}, 1.6, Gold);
        StrokeLine(image, {cx + 0.0, cy + 0.0}, {cx + 0.0, cy + sy * 22.0}, 1.6, Gold);
        FillEllipse(image, cx + sx * 5.0, cy + sy * 5.0, 2.4, 2.4, Gold);
    }
}

Image GameOver() {
    Image image(569, 196);
    EmberSmoke(image);
    LoomingFigure(image);
    GildedEdges(image);
    TextStyle style;
    style.Size = 96;
    style.Spacing = 4;
    style.Top = {255, 236, 210};
    style.Bottom = {190, 10, 10};
    style.Outline = 4;
    style.OutlineColour = {50, 0, 0};
    style.ShadowX = 6, style.ShadowY = 6;
    style.ShadowColour = {46, 8, 14};
    style.Size = FitSize("GAME OVER", style, 569 - 16);
    DrawText(image, "GAME OVER", style, 284, 96);
    MakeOpaque(image);
    return image;
}

}  // namespace

void AddArcadePictures(PackWriter& pack) {
    pack.Add("continue/panel.bmp", ContinuePanel());
    pack.Add("continue/yes-lit.bmp", WordChoice("YES", true, 91));
    pack.Add("continue/yes-dim.bmp", WordChoice("YES", false, 91));
    pack.Add("continue/no-lit.bmp", WordChoice("NO", true, 92));
    pack.Add("continue/no-dim.bmp", WordChoice("NO", false, 92));
    pack.Add("gameover/gameover.bmp", GameOver());
}

}  // namespace assetgen::screens
