#include <algorithm>
#include <cmath>

#include "common/value_noise.h"
#include "fight/stage_backdrops.h"
#include "fight/stage_painting.h"

namespace assetgen::fight {
namespace {
constexpr int W = 720, H = 250;

void Roof(Canvas& c, double cx, double y, double half, double rise, Rgb colour) {
    FillPart(c,
             {{Polygon{{{cx - half - 10, y + 4},
                        {cx - half * 0.6, y - rise * 0.4},
                        {cx, y - rise},
                        {cx + half * 0.6, y - rise * 0.4},
                        {cx + half + 10, y + 4},
                        {cx + half, y + 8},
                        {cx - half, y + 8}},
                       4},
               {colour, true, 0.1}}},
             {40, 24, 24}, 1.4);
}
}  // namespace

Image PaintMountainTemple() {
    Image img(W, H);
    FillBelow(
        img, [](int x) { return 150 - 110 * std::pow(FractalNoise(x, 0, 180, 51, 4), 1.6); },
        [](int x, int y, double d) {
            const double snow = 1 - Smooth(18, 34 + 14 * FractalNoise(x, y, 20, 52, 2), d);
            return MixRgb(MixRgb({110, 120, 150}, {150, 160, 186}, FractalNoise(x, y, 14, 53, 2)),
                          {240, 244, 250}, snow);
        });
    FillBelow(
        img, [](int x) { return 185 - 30 * FractalNoise(x, 0, 90, 54, 3); },
        [](int x, int y, double) {
            return MixRgb({70, 104, 90}, {96, 130, 104}, FractalNoise(x, y, 10, 55, 2));
        });
    Canvas temple(W, H);
    const Rgb wall{214, 200, 176}, roof{60, 84, 96}, pillar{176, 48, 40};
    const double cx = 470;
    // Five storeys, so that the tower stands well above the fighters in front of it.
    for (int level = 0; level < 5; ++level) {
        const double base = 226 - level * 38, half = 96 - level * 15;
        FillPart(temple,
                 {{Polygon{{{cx - half + 8, base - 32},
                            {cx + half - 8, base - 32},
                            {cx + half - 8, base},
                            {cx - half + 8, base}},
                           3},
                   {wall, true, 0.05}}},
                 {80, 60, 50}, 1.2);
        for (int k = 0; k < 5; ++k) {
            const double px = cx - half + 16 + k * (2 * half - 32) / 4;
            temple.Fill(Capsule{{px, base - 30}, {px, base}, 3, 3}, {pillar, true, 0.1});
        }
        Roof(temple, cx, base - 36, half, 14 + level * 3, roof);
    }
    temple.Fill(Capsule{{cx, 40}, {cx, 8}, 2, 1}, {{220, 180, 80}, true, 0.4});
    // A stone wall across the courtyard and two pines.
    FillPart(temple,
             {{Polygon{{{0, 206}, {W, 206}, {W, 242}, {0, 242}}, 3}, {{150, 144, 132}, true, 0.02}},
              {Polygon{{{0, 200}, {W, 200}, {W, 208}, {0, 208}}, 2}, {roof, true, 0.1}}},
             {70, 64, 60}, 1.2);
    for (double px : {90.0, 250.0, 660.0}) {
        temple.Fill(Capsule{{px, 240}, {px + 3, 120}, 5, 3}, {{84, 60, 44}, true, 0.05});
        for (int k = 0; k < 4; ++k)
            temple.Fill(
                Ellipse{{px + 2 + (k % 2 ? 10 : -10), 130.0 + k * 20}, 30.0 - k * 3, 10, k % 2 ? 8.0 : -8.0},
                {{44, 96, 64}, true, 0.05});
    }
    temple.CompositeOnto(img, 0, 0);
    for (int y = 206; y < 242; ++y)
        for (int x = 0; x < W; ++x)
            if ((y - 206) % 12 == 0 || (x + ((y - 206) / 12) * 20) % 40 == 0)
                img.Blend(x, y, {100, 96, 90}, 0.6);
    return img;
}

Image PaintCitadel() {
    Image img(W, H);
    FillBelow(
        img, [](int x) { return 190 - 25 * FractalNoise(x, 0, 160, 61, 3); },
        [](int, int, double) {
            return Rgb{84, 60, 92};
        });
    Canvas castle(W, H);
    const Rgb stone{118, 96, 110}, dark{80, 62, 78}, banner{170, 24, 48}, gold{236, 196, 80};
    // Curtain wall with battlements.
    std::vector<Vec2> wall = {{0, 242}};
    for (int i = 0; i < 36; ++i) {
        const double x = i * 20.0;
        wall.push_back({x, 140});
        wall.push_back({x + 10, 140});
        wall.push_back({x + 10, 148});
        wall.push_back({x + 20, 148});
    }
    wall.push_back({W, 242});
    FillPart(castle, {{Polygon{wall, 3}, {stone, true, 0.02}}}, {54, 40, 52}, 1.2);
    for (double tx : {70.0, 300.0, 420.0, 650.0}) {
        // The keep's towers rise past the top of the picture: too big to be seen whole.
        const double top = tx == 300 || tx == 420 ? 30 : 66;
        FillPart(castle,
                 {{Polygon{{{tx - 30, top}, {tx + 30, top}, {tx + 30, 242}, {tx - 30, 242}}, 6},
                   {stone, true, 0.02}},
                  {Polygon{{{tx - 38, top + 2}, {tx, top - 56}, {tx + 38, top + 2}}, 4},
                   {{120, 34, 50}, true, 0.15}}},
                 {54, 40, 52}, 1.3);
        castle.Fill(
            Polygon{{{tx - 8, top + 30}, {tx + 8, top + 30}, {tx + 8, top + 52}, {tx - 8, top + 52}}, 1},
            {{255, 210, 110}, false});
        castle.Fill(Capsule{{tx, top - 56}, {tx, top - 76}, 1.2, 1.2}, {gold, false});
        castle.Fill(Polygon{{{tx + 1, top - 76}, {tx + 22, top - 70}, {tx + 1, top - 64}}, 1},
                    {banner, true, 0.1});
    }
    // The gate between the two tall towers, with hanging banners.
    FillPart(castle,
             {{Polygon{{{330, 242}, {330, 170}, {360, 150}, {390, 170}, {390, 242}}, 4}, {dark, true, 0.02}}},
             {54, 40, 52}, 1.2);
    for (double bx : {250.0, 470.0}) {
        FillPart(castle,
                 {{Polygon{{{bx - 12, 156}, {bx + 12, 156}, {bx + 12, 210}, {bx, 200}, {bx - 12, 210}}, 3},
                   {banner, true, 0.2}}},
                 {60, 10, 20}, 1.2);
        castle.Fill(Ellipse{{bx, 175}, 5, 5, 0}, {gold, true, 0.4});
    }
    castle.CompositeOnto(img, 0, 0);
    for (int y = 150; y < 242; ++y)
        for (int x = 0; x < W; ++x) {
            const bool joint = (y - 150) % 10 == 0 || (x + ((y - 150) / 10 % 2) * 12) % 24 == 0;
            if (joint && !(img.At(x, y) == Rgb{})) img.Blend(x, y, {70, 54, 66}, 0.35);
        }
    return img;
}

}  // namespace assetgen::fight
