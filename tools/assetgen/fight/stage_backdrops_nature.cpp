#include <algorithm>
#include <cmath>

#include "common/value_noise.h"
#include "fight/stage_backdrops.h"
#include "fight/stage_painting.h"

namespace assetgen::fight {
namespace {
constexpr int W = 720, H = 250;

// A line of pointed tree tops: each tree a triangle `height` high on the line y = base.
double Treeline(int x, double base, double height, double spacing, uint32_t seed) {
    double top = base;
    const int i0 = static_cast<int>(x / spacing);
    for (int i = i0 - 2; i <= i0 + 2; ++i) {
        const double cx = (i + Hash01(i, 0, seed)) * spacing;
        const double h = height * (0.6 + 0.5 * Hash01(i, 1, seed));
        top = std::min(top, base - h + std::abs(x - cx) * 2.6);
    }
    return top;
}

Rgb Fog(Rgb c, Rgb fog, double amount) {
    return MixRgb(c, fog, std::clamp(amount, 0.0, 1.0));
}
}  // namespace

Image PaintMothwood() {
    Image img(W, H);
    const Rgb fog{170, 196, 190};
    FillBelow(
        img, [](int x) { return 120 - 40 * FractalNoise(x, 0, 200, 21, 3); },
        [&](int x, int y, double) {
            return Fog({70, 110, 120}, fog, 0.55 + 0.002 * y - 0.1 * Hash01(x, y, 3));
        });
    FillBelow(
        img, [](int x) { return Treeline(x, 175, 60, 16, 22); },
        [&](int x, int y, double d) {
            return Fog(MixRgb({40, 84, 70}, {60, 104, 84}, FractalNoise(x, y, 8, 23, 2)), fog,
                       0.35 - d * 0.004);
        });
    FillBelow(
        img, [](int x) { return Treeline(x, 205, 80, 24, 24); },
        [&](int x, int y, double d) {
            return Fog(MixRgb({24, 60, 46}, {44, 86, 60}, FractalNoise(x, y, 6, 25, 2)), fog,
                       0.12 - d * 0.002);
        });
    // Near trunks with their crowns, then mist along the forest floor.
    Canvas near(W, H);
    // Trunks of different girths at uneven gaps: thin ones stand further off, paler and smaller.
    for (int i = 0; i < 7; ++i) {
        const double x = 30 + i * 104 + 60 * Hash01(i, 0, 26), girth = 0.55 + 0.7 * Hash01(i, 2, 26);
        const double crown = 44 + 40 * (1 - girth) + 10 * Hash01(i, 3, 26);
        const Rgb bark = MixRgb({74, 54, 40}, {120, 130, 120}, 1.1 - girth);
        near.Fill(Capsule{{x, 250}, {x + 4, crown + 20}, 12 * girth, 7 * girth}, {bark, true, 0.05});
        for (int k = 0; k < 5; ++k)
            near.Fill(Ellipse{{x + (k - 2) * 15 * girth, crown + 14 * Hash01(i, k, 27)}, 26 * girth, 18 * girth, 0},
                      {MixRgb({38, 88, 56}, {110, 140, 126}, 1.1 - girth), true, 0.05});
    }
    near.CompositeOnto(img, 0, 0);
    for (int y = 170; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!(img.At(x, y) == Rgb{}))
                img.Blend(x, y, fog,
                          Smooth(170, 245, y) * 0.6 * (0.6 + 0.4 * FractalNoise(x, y * 3, 60, 28, 3)));
    return img;
}

Image PaintEmberWastes() {
    Image img(W, H);
    const Rgb haze{150, 90, 70};
    // The volcano, its lava streams and the smoke from its crater.
    FillBelow(
        img,
        [](int x) {
            return std::max(70.0, 40 + std::abs(x - 430) * 0.55) + 10 * FractalNoise(x, 0, 30, 31, 3);
        },
        [&](int x, int y, double d) {
            const double lava =
                Smooth(0.55, 0.62, FractalNoise(x * 2.0, y * 0.4, 40, 32, 3)) * Smooth(0, 40, d);
            return MixRgb(MixRgb({92, 56, 52}, haze, 0.35), {255, 130, 30}, lava * (1 - y / 400.0));
        });
    Canvas smoke(W, H);
    // Billows that grow and pale as the smoke drifts away from the crater.
    for (int i = 0; i < 14; ++i) {
        const double t = i / 13.0;
        const Vec2 at{430.0 - t * 200 + 14 * std::sin(i * 1.7), 58.0 - t * 48 + 6 * std::cos(i * 2.3)};
        smoke.Fill(Ellipse{at, 14.0 + t * 26, 10.0 + t * 12, 10 * std::sin(i * 1.3)},
                   {MixRgb({96, 84, 86}, {168, 160, 164}, t), true, 0}, 0, 0.85 - 0.35 * t);
    }
    smoke.Glow({430, 72}, 30, {255, 120, 40}, 0.7);
    smoke.CompositeOnto(img, 0, 0);
    FillBelow(
        img,
        [](int x) {
            return 170 - 50 * Smooth(0.55, 0.9, FractalNoise(x, 0, 40, 33, 3)) -
                   20 * FractalNoise(x, 5, 12, 34, 2);
        },
        [&](int x, int y, double d) {
            return MixRgb({70, 40, 36}, {120, 70, 50}, FractalNoise(x, y, 10, 35, 3) * (1 - d / 120));
        });
    FillBelow(
        img, [](int x) { return 215 - 14 * FractalNoise(x, 0, 50, 36, 3); },
        [&](int x, int y, double) {
            const double crack = Smooth(0.62, 0.66, FractalNoise(x, y * 2.0, 30, 37, 3));
            return MixRgb({54, 34, 30}, {255, 150, 40}, crack);
        });
    return img;
}

Image PaintDesertRuins() {
    Image img(W, H);
    FillBelow(
        img, [](int x) { return 170 - 30 * FractalNoise(x, 0, 220, 41, 3); },
        [](int, int, double d) {
            return MixRgb({214, 176, 128}, {236, 200, 150}, std::min(1.0, d / 60));
        });
    // Sandstone columns and a broken arch.
    Canvas ruins(W, H);
    const Rgb stone{196, 150, 100};
    for (int i = 0; i < 6; ++i) {
        const double x = 80 + i * 110 + 20 * Hash01(i, 0, 42);
        const double top = 90 + 70 * Hash01(i, 1, 42);
        FillPart(
            ruins,
            {{Polygon{{{x - 11, top}, {x + 11, top + 4}, {x + 12, 236}, {x - 12, 236}}, 8},
              {stone, true, 0.05}},
             {Polygon{{{x - 16, 228}, {x + 16, 228}, {x + 16, 240}, {x - 16, 240}}, 3}, {stone, true, 0.05}}},
            {120, 84, 56}, 1.2);
        for (int k = 1; k < 5; ++k)
            ruins.Fill(
                Capsule{{x - 10, top + k * (236 - top) / 5}, {x + 10, top + k * (236 - top) / 5}, 0.6, 0.6},
                {{150, 110, 76}, false});
    }
    FillPart(ruins,
             {{Polygon{{{300, 110},
                        {420, 110},
                        {420, 236},
                        {400, 236},
                        {400, 150},
                        {380, 128},
                        {340, 128},
                        {320, 150},
                        {320, 236},
                        {300, 236}},
                       6},
               {{206, 160, 108}, true, 0.05}}},
             {120, 84, 56}, 1.4);
    for (double px : {190.0, 560.0}) {
        ruins.Fill(Capsule{{px, 238}, {px + 16, 96}, 5, 3.5}, {{120, 88, 60}, true, 0.05});
        for (int k = 0; k < 6; ++k) {
            const double a = -150 + k * 60;
            ruins.Fill(Ellipse{Vec2{px + 16, 96} + Direction(a + 90) * 20.0, 24, 6, -a},
                       {{70, 124, 60}, true, 0.05});
        }
    }
    ruins.CompositeOnto(img, 0, 0);
    FillBelow(
        img, [](int x) { return 214 - 16 * FractalNoise(x, 0, 120, 43, 3); },
        [](int x, int y, double d) {
            const double ripple =
                0.5 + 0.5 * std::sin(x * 0.09 + y * 0.7 + 3 * FractalNoise(x, y, 30, 44, 2));
            return MixRgb({224, 182, 124}, {244, 206, 150}, ripple * 0.6 + std::min(0.4, d / 80));
        });
    return img;
}

}  // namespace assetgen::fight
