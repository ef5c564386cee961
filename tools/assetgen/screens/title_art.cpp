/*
 * Builds the 640 by 480 title picture in layers, each painted over the last: a dusk sky with the
 * sun, three noise-shaped ridges from far to near with a temple between the first two, the
 * fighters' busts, then mist rising from the bottom. TitleName draws the name alone on a black 640
 * by 150 picture, and TitleArtwork copies only its non-black pixels onto the scene at TitleNameX,
 * TitleNameY. Changing the order of the layers in TitleScene changes what hides what.
 */
#include "screens/title_art.h"

#include <cmath>
#include <vector>

#include "common/fighter_looks.h"
#include "screens/bust.h"
#include "screens/raster.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr int Width = 640, Height = 480;
// The setting sun edges the figures from behind.
constexpr Rgb SunRim{255, 196, 140};

void Sky(Image& image) {
    const Rgb top{22, 14, 48}, middle{128, 48, 78}, horizon{250, 168, 92};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // The grade reaches the horizon colour at row 300; at y = 165, t = 0.55 gives exactly
            // the middle colour.
            const double t = y / 300.0;
            Rgb c = t < 0.55 ? Mix(top, middle, t / 0.55) : Mix(middle, horizon, (t - 0.55) / 0.45);
            const double cloud = Turbulence(x * 0.5, y * 2.2, 90, 11);
            // Clouds only lighten, only where the turbulence passes 0.55, and more strongly lower
            // down: at y = 150 the lift is half of that at y = 300.
            if (y < 300) c = Mix(c, Scale(c, 1.25), std::max(0.0, cloud - 0.55) * 2.2 * (y / 300.0));
            image.At(x, y) = c;
        }
    // The setting sun and its glow.
    const double sx = 250, sy = 262;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double d = std::hypot(x - sx, y - sy);
            // The glow weight falls off with distance from the sun's centre: 0.55 at the centre,
            // about 0.20 at 120 pixels.
            image.Blend(x, y, {255, 214, 140}, 0.55 * std::exp(-d / 120));
        }
    FillEllipse(image, sx, sy, 62, 62, RadialGradient(sx - 10, sy - 14, 70, {255, 246, 210}, {252, 170, 90}));
}

void Ridge(Image& image, double base, double height, double cell, uint32_t seed, Rgb near, Rgb far) {
    // The polygon runs from the bottom-left corner along the crest, sampled every 4 pixels up to x
    // = 640, and back down to the bottom-right, so everything below the crest is filled.
    std::vector<Pt> ring = {{0, Height}};
    for (int x = 0; x <= Width; x += 4)
        ring.push_back({static_cast<double>(x), base - height * Turbulence(x, 0, cell, seed, 5)});
    ring.push_back({Width, Height});
    // The gradient runs from the far colour at the highest crest the height allows to the near
    // colour 60 pixels below the base.
    FillPolygon(image, ring, VerticalGradient(base - height, far, base + 60, near));
}

// A temple on the far cliff: tiered roofs with upturned eaves.
void Temple(Image& image, double cx, double ground, Rgb colour) {
    FillPolygon(image, {{cx - 46, ground}, {cx - 40, ground - 30}, {cx + 40, ground - 30}, {cx + 46, ground}},
                colour);
    double y = ground - 30;
    double half = 58;
    // Each tier is a roof with upturned eaves plus a wall above it; each tier is 30 pixels higher
    // and 0.72 times as wide: 58, 41.76, 30.07.
    for (int tier = 0; tier < 3; ++tier) {
        FillPolygon(image,
                    {{cx - half - 8, y - 2},
                     {cx - half + 6, y - 14},
                     {cx + half - 6, y - 14},
                     {cx + half + 8, y - 2},
                     {cx + half - 4, y + 2},
                     {cx - half + 4, y + 2}},
                    colour);
        FillPolygon(image,
                    {{cx - half * 0.6, y - 14},
                     {cx - half * 0.6, y - 30},
                     {cx + half * 0.6, y - 30},
                     {cx + half * 0.6, y - 14}},
                    colour);
        y -= 30;
        half *= 0.72;
    }
    // After three tiers y is 120 pixels above the ground, where a thin spire 26 pixels tall is
    // added.
    FillPolygon(image, {{cx - 2, y}, {cx, y - 26}, {cx + 2, y}}, colour);
}

void Mist(Image& image, double from, Rgb colour, double strength) {
    // The weight grows linearly from zero at row `from` toward `strength` at the bottom, scaled by
    // 0.7 plus 0.3 times the noise; with from = 400 that ramp takes 80 rows.
    for (int y = static_cast<int>(from); y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.Blend(x, y, colour,
                        strength * (y - from) / (Height - from) * (0.7 + 0.3 * Noise(x, y * 3, 40, 5)));
}

void Fighters(Image& image) {
    const auto& looks = FighterLooks();
    // The last opponent looms behind, the heroes stand in front.
    Image boss(Width, Height);
    // The boss is drawn on its own blank picture, so its black pixels can be told from the painted
    // ones, tinted toward dark purple and blended over the ridges.
    DrawBust(boss, looks[8], {470, 196, 42, SunRim});
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (const Rgb& p = boss.At(x, y); p != Rgb{}) image.Blend(x, y, Mix(p, {70, 20, 50}, 0.45), 1);
    // The mist goes after the boss and before the heroes, so only the boss sits in haze.
    Mist(image, 300, {120, 60, 80}, 0.8);
    DrawBust(image, looks[0], {300, 318, 36, SunRim});
    Image heroine(Width, Height);
    // The heroine is drawn at x = 60, so that mirroring across the picture's width puts it near x
    // = 580.
    DrawBust(heroine, looks[4], {Width - 580, 330, 34, SunRim});
    heroine = heroine.Mirrored();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (const Rgb& p = heroine.At(x, y); p != Rgb{}) image.At(x, y) = p;
}

}  // namespace

Image TitleScene() {
    Image image(Width, Height);
    Sky(image);
    Ridge(image, 300, 120, 260, 3, {96, 52, 86}, {176, 96, 120});
    Temple(image, 560, 222, {88, 46, 80});
    Ridge(image, 360, 110, 200, 8, {46, 24, 50}, {92, 44, 78});
    Ridge(image, 430, 90, 150, 21, {20, 12, 26}, {44, 22, 44});
    Fighters(image);
    Mist(image, 400, {16, 8, 20}, 0.9);
    MakeOpaque(image);
    return image;
}

Image TitleName() {
    TextStyle style;
    style.Size = 92;
    style.Spacing = 8;
    style.Top = {255, 246, 196};
    style.Bottom = {214, 128, 24};
    style.Outline = 4;
    style.OutlineColour = {58, 22, 4};
    style.ShadowX = 6, style.ShadowY = 7;
    style.ShadowColour = {24, 8, 16};
    Image name(Width, 150);
    DrawText(name, "TALVARA", style, Width / 2.0, 72);
    return name;
}

Image TitleArtwork() {
    Image image = TitleScene();
    const Image name = TitleName();
    for (int y = 0; y < name.Height(); ++y)
        for (int x = 0; x < name.Width(); ++x)
            if (name.At(x, y) != Rgb{}) image.Set(TitleNameX + x, TitleNameY + y, name.At(x, y));
    MakeOpaque(image);
    return image;
}

}  // namespace assetgen::screens
