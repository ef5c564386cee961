#include <algorithm>
#include <cmath>
#include <vector>

#include "common/value_noise.h"
#include "fight/stage_atmosphere.h"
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

enum class TreeKind { Pine, Cypress, Maple };

struct TempleTree {
    double X, Base, Height;
    double Depth;  // 0 nearest, 1 furthest
    TreeKind Kind;
    int Seed;
};

// A pine with a leaning trunk and flat pads of needles, a narrow dark cypress, or a maple in
// autumn red; the further off, the paler and flatter against the mountains' haze.
void PaintTempleTree(Canvas& canvas, const TempleTree& tree, Rgb haze) {
    const int i = tree.Seed;
    const double x = tree.X, base = tree.Base, h = tree.Height, fade = 0.7 * tree.Depth;
    const bool lit = tree.Depth < 0.5;
    const double width = h / 150;  // the stroke scale of a near tree
    const Paint bark{MixRgb(MixRgb({70, 50, 40}, {104, 76, 56}, Hash01(i, 0, 56)), haze, fade), lit, 0.05};
    switch (tree.Kind) {
        case TreeKind::Pine: {
            const double lean = (Hash01(i, 1, 56) - 0.5) * h * 0.35;
            const Vec2 top{x + lean, base - h * 0.92};
            const Vec2 bend{x - lean * 0.3, base - h * 0.5};
            canvas.Fill(Capsule{{x, base}, bend, 7 * width, 5 * width}, bark);
            canvas.Fill(Capsule{bend, top, 5 * width, 2 * width}, bark);
            const Paint needles{MixRgb(MixRgb({34, 78, 58}, {52, 96, 64}, Hash01(i, 2, 56)), haze, fade), lit, 0.05};
            const int pads = 4 + static_cast<int>(2 * Hash01(i, 3, 56));
            for (int k = 0; k < pads; ++k) {
                const double f = (k + 0.5) / pads, side = (k % 2 ? 1 : -1) * (0.6 + 0.6 * Hash01(i, 4 + k, 56));
                const Vec2 on = Lerp(Vec2{x, base - h * 0.35}, top, f);
                const Vec2 tip = on + Vec2{side * h * (0.22 - 0.12 * f), -h * 0.04};
                canvas.Fill(Capsule{on, tip, 2.5 * width, 1.5 * width}, bark);
                const double rx = h * (0.2 - 0.1 * f) * (0.8 + 0.4 * Hash01(i, 12 + k, 56));
                canvas.Fill(Ellipse{tip + Vec2{0, -h * 0.03}, rx, rx * 0.32, side * 6}, needles);
            }
            canvas.Fill(Ellipse{top + Vec2{0, -h * 0.02}, h * 0.12, h * 0.05, 0}, needles);
            break;
        }
        case TreeKind::Cypress: {
            canvas.Fill(Capsule{{x, base}, {x, base - h * 0.2}, 4 * width, 3 * width}, bark);
            // Sprays stacked up the stem, each a shade of its own, widest a third of the way up.
            const int sprays = 9 + static_cast<int>(4 * Hash01(i, 2, 56));
            for (int k = 0; k < sprays; ++k) {
                const double f = static_cast<double>(k) / (sprays - 1);
                const double half = h * 0.15 * std::sin(3.1416 * (0.12 + 0.88 * std::pow(f, 0.75))) + 2 * width;
                const Rgb shade = MixRgb({24, 58, 46}, {48, 86, 60}, Hash01(i, 20 + k, 56));
                canvas.Fill(Ellipse{{x + (Hash01(i, 40 + k, 56) - 0.5) * half * 0.5, base - h * (0.18 + 0.76 * f)},
                                    half,
                                    h * 0.08,
                                    (Hash01(i, 60 + k, 56) - 0.5) * 30},
                            {MixRgb(shade, haze, fade), lit, 0.04});
            }
            break;
        }
        case TreeKind::Maple: {
            const Vec2 fork{x + (Hash01(i, 1, 56) - 0.5) * h * 0.1, base - h * 0.45};
            canvas.Fill(Capsule{{x, base}, fork, 6 * width, 4 * width}, bark);
            canvas.Fill(Capsule{fork, fork + Vec2{-h * 0.18, -h * 0.22}, 3 * width, 2 * width}, bark);
            canvas.Fill(Capsule{fork, fork + Vec2{h * 0.16, -h * 0.26}, 3 * width, 2 * width}, bark);
            const int clumps = 6 + static_cast<int>(3 * Hash01(i, 3, 56));
            for (int k = 0; k < clumps; ++k) {
                const double a = k * 2.4 + Hash01(i, 10 + k, 56), r = h * (0.15 + 0.08 * Hash01(i, 30 + k, 56));
                const Rgb leaf = MixRgb({178, 52, 34}, {222, 118, 46}, Hash01(i, 50 + k, 56));
                canvas.Fill(Ellipse{fork + Vec2{std::cos(a) * h * 0.26, -h * 0.22 + std::sin(a) * h * 0.18}, r,
                                    r * 0.8, 0},
                            {MixRgb(leaf, haze, fade), lit, 0.05});
            }
            break;
        }
    }
}

// Small trees on the far hillside at uneven gaps, in the mountains' haze.
std::vector<TempleTree> HillsideGrove() {
    std::vector<TempleTree> grove;
    for (double x = 6; x < W; x += 18 + 46 * Hash01(static_cast<int>(grove.size()), 0, 57)) {
        const int i = static_cast<int>(grove.size());
        const double depth = 0.7 + 0.3 * Hash01(i, 1, 57);
        const TreeKind kind = Hash01(i, 2, 57) < 0.55 ? TreeKind::Cypress : TreeKind::Pine;
        grove.push_back({x, 200 - 14 * depth, (26 + 34 * Hash01(i, 3, 57)) * (1.7 - depth), depth, kind, 100 + i});
    }
    return grove;
}

// A stone lantern on a post: a roofed box whose window glows with its flame.
void PaintLantern(Canvas& canvas, double x, double foot, double size) {
    const Rgb stone{150, 146, 136};
    FillPart(canvas,
             {{Polygon{{{x - size * 0.5, foot},
                        {x + size * 0.5, foot},
                        {x + size * 0.4, foot - size * 0.2},
                        {x - size * 0.4, foot - size * 0.2}},
                       1},
               {stone, true, 0.05}},
              {Polygon{{{x - size * 0.14, foot - size * 0.2},
                        {x + size * 0.14, foot - size * 0.2},
                        {x + size * 0.14, foot - size * 0.75},
                        {x - size * 0.14, foot - size * 0.75}},
                       1},
               {stone, true, 0.05}},
              {Polygon{{{x - size * 0.3, foot - size * 0.75},
                        {x + size * 0.3, foot - size * 0.75},
                        {x + size * 0.3, foot - size * 1.1},
                        {x - size * 0.3, foot - size * 1.1}},
                       1},
               {stone, true, 0.05}},
              {Polygon{{{x - size * 0.55, foot - size * 1.08},
                        {x + size * 0.55, foot - size * 1.08},
                        {x + size * 0.2, foot - size * 1.35},
                        {x - size * 0.2, foot - size * 1.35}},
                       1},
               {{120, 118, 112}, true, 0.05}}},
             {70, 64, 60}, 1);
    canvas.Fill(Polygon{{{x - size * 0.16, foot - size * 0.8},
                         {x + size * 0.16, foot - size * 0.8},
                         {x + size * 0.16, foot - size * 1.03},
                         {x - size * 0.16, foot - size * 1.03}},
                        1},
                {{255, 214, 130}, false});
    canvas.Glow({x, foot - size * 0.92}, size * 0.9, {255, 190, 110}, 0.35);
}

// The gate before the temple's grounds: two leaning-in red posts under a black-capped lintel
// whose ends sweep up, and a tie beam below it.
void PaintGate(Canvas& canvas, double cx, double foot, double span, double height) {
    const Rgb red{196, 56, 40}, black{44, 36, 34};
    const double half = span / 2, top = foot - height;
    std::vector<Piece> parts;
    for (const double side : {-1.0, 1.0})
        parts.push_back({Capsule{{cx + side * half, foot}, {cx + side * half * 0.94, top + 8}, 4.2, 3.4},
                         {red, true, 0.1}});
    parts.push_back({Polygon{{{cx - half - 10, top + 22},
                              {cx + half + 10, top + 22},
                              {cx + half + 10, top + 28},
                              {cx - half - 10, top + 28}},
                             1},
                     {red, true, 0.1}});
    parts.push_back({Polygon{{{cx - half - 20, top - 4},
                              {cx, top + 2},
                              {cx + half + 20, top - 4},
                              {cx + half + 16, top + 6},
                              {cx - half - 16, top + 6}},
                             2},
                     {red, true, 0.1}});
    parts.push_back({Polygon{{{cx - half - 24, top - 9},
                              {cx, top - 2},
                              {cx + half + 24, top - 9},
                              {cx + half + 20, top - 3},
                              {cx, top + 3},
                              {cx - half - 20, top - 3}},
                             1},
                     {black, true, 0.1}});
    parts.push_back(
        {Polygon{{{cx - 4, top + 6}, {cx + 4, top + 6}, {cx + 4, top + 22}, {cx - 4, top + 22}}, 1},
         {red, true, 0.1}});
    FillPart(canvas, parts, {60, 20, 20}, 1.2);
}

// Blossom petals drifting down across the picture, drawn after the light so that they stay pale.
void ScatterPetals(Image& img) {
    for (int i = 0; i < 90; ++i) {
        const int x = static_cast<int>(W * Hash01(i, 0, 58)),
                  y = static_cast<int>(40 + 196 * Hash01(i, 1, 58));
        const Rgb petal = MixRgb({232, 150, 166}, {255, 214, 220}, Hash01(i, 2, 58));
        // Turning as it falls: seen flat, edge-on or tilted.
        const int turn = static_cast<int>(3 * Hash01(i, 3, 58));
        const int dx[] = {1, 0, 1}, dy[] = {0, 1, 1};
        img.Blend(x, y, petal, 0.95);
        img.Blend(x + dx[turn], y + dy[turn], petal, 0.8);
        img.Blend(x - dy[turn], y + dx[turn], ScaleRgb(petal, 0.85), 0.45);
    }
}
}  // namespace

Image PaintMountainTemple() {
    Image img(W, H);
    // A far range behind the peaks, nearly lost in the afternoon air, so the mountains read as a
    // wall of them going back.
    FillBelow(
        img, [](int x) { return 112 - 70 * std::pow(FractalNoise(x + 300, 0, 120, 50, 4), 1.3); },
        [](int x, int y, double d) {
            const double snow = 1 - Smooth(6, 14 + 8 * FractalNoise(x, y, 16, 59, 2), d);
            return MixRgb({146, 164, 204}, {190, 202, 228}, snow);
        });
    FillBelow(
        img, [](int x) { return 150 - 110 * std::pow(FractalNoise(x, 0, 180, 51, 4), 1.6); },
        [](int x, int y, double d) {
            const double snow = 1 - Smooth(18, 34 + 14 * FractalNoise(x, y, 20, 52, 2), d);
            return MixRgb(MixRgb({110, 120, 150}, {150, 160, 186}, FractalNoise(x, y, 14, 53, 2)),
                          {226, 232, 244}, snow);
        });
    FillBelow(
        img, [](int x) { return 185 - 30 * FractalNoise(x, 0, 90, 54, 3); },
        [](int x, int y, double) {
            return MixRgb({70, 104, 90}, {96, 130, 104}, FractalNoise(x, y, 10, 55, 2));
        });
    const Rgb haze{150, 164, 190};
    Canvas grove(W, H);
    for (const TempleTree& tree : HillsideGrove()) PaintTempleTree(grove, tree, haze);
    grove.CompositeOnto(img, 0, 0);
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
    // Trees in the courtyard behind the wall, then a stone wall across it, then trees before it:
    // of three kinds, their sizes and gaps uneven.
    const TempleTree courtyard[] = {{152, 206, 78, 0.45, TreeKind::Maple, 1},
                                    {356, 206, 118, 0.4, TreeKind::Cypress, 2},
                                    {588, 206, 84, 0.5, TreeKind::Pine, 3}};
    for (const TempleTree& tree : courtyard) PaintTempleTree(temple, tree, haze);
    FillPart(temple,
             {{Polygon{{{0, 206}, {W, 206}, {W, 242}, {0, 242}}, 3}, {{150, 144, 132}, true, 0.02}},
              {Polygon{{{0, 200}, {W, 200}, {W, 208}, {0, 208}}, 2}, {roof, true, 0.1}}},
             {70, 64, 60}, 1.2);
    temple.CompositeOnto(img, 0, 0);
    for (int y = 206; y < 242; ++y)
        for (int x = 0; x < W; ++x)
            if ((y - 206) % 12 == 0 || (x + ((y - 206) / 12) * 20) % 40 == 0)
                img.Blend(x, y, {100, 96, 90}, 0.6);
    // The gate stands on the path up to the temple, lanterns along the wall's foot.
    Canvas front(W, H);
    PaintGate(front, 300, 246, 76, 112);
    for (const double lx : {128.0, 248.0, 352.0, 410.0, 552.0, 690.0}) PaintLantern(front, lx, 244, 30);
    const TempleTree beforeWall[] = {{74, 246, 172, 0, TreeKind::Pine, 4},
                                     {206, 246, 136, 0.1, TreeKind::Cypress, 5},
                                     {384, 246, 64, 0.15, TreeKind::Maple, 6},
                                     {648, 246, 150, 0.05, TreeKind::Pine, 7},
                                     {712, 246, 112, 0.1, TreeKind::Cypress, 8}};
    for (const TempleTree& tree : beforeWall) PaintTempleTree(front, tree, haze);
    front.CompositeOnto(img, 0, 0);
    // Afternoon: the sun high at the right.
    LightStage(img, {26, {104, 134, 184}, {222, 216, 200}, {190, 200, 222}, 0.35, {255, 238, 204}, 660, 10, 60,
                     {255, 250, 238}, 0.4, SharedFloorHaze});
    ScatterPetals(img);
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
    // Merlons of uneven width, some worn down or gone, so no stretch of wall repeats another.
    std::vector<Vec2> wall = {{0, 242}};
    for (double x = 0; x < W;) {
        const int i = static_cast<int>(wall.size());
        const double merlon = 7 + 7 * Hash01(i, 0, 62), gap = 6 + 6 * Hash01(i, 1, 62);
        const double top = Hash01(i, 2, 62) < 0.12 ? 146 : 140 + 2 * Hash01(i, 3, 62);
        wall.push_back({x, top});
        wall.push_back({x + merlon, top + (Hash01(i, 4, 62) < 0.15 ? 3 : 0)});
        wall.push_back({x + merlon, 148});
        wall.push_back({x + merlon + gap, 148});
        x += merlon + gap;
    }
    wall.push_back({W, 242});
    struct Tower {
        double X, Half, Top;
    };
    // Towers of the far wards first: smaller, lower and sunk in the dusk, so the keep reads as
    // standing in front of a whole castle rather than alone.
    Canvas far(W, H);
    const Rgb dusk{150, 110, 140};
    for (const Tower t : {Tower{180, 14, 92}, Tower{545, 12, 100}, Tower{612, 16, 84}}) {
        FillPart(far,
                 {{Polygon{{{t.X - t.Half, t.Top}, {t.X + t.Half, t.Top}, {t.X + t.Half, 150}, {t.X - t.Half, 150}}, 3},
                   {MixRgb(stone, dusk, 0.45), true, 0.02}},
                  {Polygon{{{t.X - t.Half - 5, t.Top + 1}, {t.X, t.Top - t.Half * 1.8}, {t.X + t.Half + 5, t.Top + 1}}, 2},
                   {MixRgb({120, 34, 50}, dusk, 0.45), true, 0.1}}},
                 MixRgb({54, 40, 52}, dusk, 0.4), 1);
        far.Fill(Polygon{{{t.X - 3, t.Top + 14}, {t.X + 3, t.Top + 14}, {t.X + 3, t.Top + 24}, {t.X - 3, t.Top + 24}}, 1},
                 {{236, 190, 110}, false});
    }
    far.CompositeOnto(img, 0, 0);
    // The town inside the walls: roofs, gables and chimneys of every height, deep in the dusk.
    FillBelow(
        img,
        [](int x) {
            const int house = static_cast<int>((x + 1000) / 22.0);
            const double left = house * 22.0 - 1000, w = 22, u = (x - left) / w;
            const double eaves = 128 - 22 * Hash01(house, 0, 68);
            const double gable = Hash01(house, 1, 68) < 0.6 ? 10 * (1 - std::abs(u - 0.5) * 2) : 0;
            const bool chimney = Hash01(house, 2, 68) < 0.35 && std::abs(u - 0.3) < 0.08;
            return eaves - gable - (chimney ? 14 : 0);
        },
        [&](int x, int y, double) {
            const bool window = Hash01(x / 4, y / 5, 69) < 0.04 && x % 4 > 0 && y % 5 > 1;
            return window ? Rgb{224, 168, 96} : MixRgb({96, 70, 104}, dusk, 0.35);
        });
    FillPart(castle, {{Polygon{wall, 3}, {stone, true, 0.02}}}, {54, 40, 52}, 1.2);
    // The keep's two towers rise past the top of the picture: too big to be seen whole.
    // Round towers and square ones, whose side away from the setting sun lies in shadow; each
    // with its windows where its own floors are.
    int index = 0;
    for (const Tower t : {Tower{70, 26, 78}, Tower{292, 30, 34}, Tower{446, 40, 16}, Tower{650, 30, 84}}) {
        const double tx = t.X, top = t.Top, half = t.Half;
        const bool round = index++ % 2 == 1;
        // A battered foot: the tower widens where it meets the ground.
        const double foot = round ? 0 : half * 0.25;
        FillPart(castle,
                 {{Polygon{{{tx - half, top}, {tx + half, top}, {tx + half, 200}, {tx + half + foot, 242},
                            {tx - half - foot, 242}, {tx - half, 200}},
                           round ? half * 0.9 : 6},
                   {stone, true, 0.02}},
                  {Polygon{{{tx - half - 8, top + 2}, {tx, top - half * 1.9}, {tx + half + 8, top + 2}}, 4},
                   {{120, 34, 50}, true, 0.15}}},
                 {54, 40, 52}, 1.3);
        if (!round)
            castle.Fill(Polygon{{{tx - half, top + 3}, {tx - half * 0.45, top + 3}, {tx - half * 0.45, 242},
                                 {tx - half - foot, 242}, {tx - half, 200}},
                                1},
                        {MixRgb(stone, {40, 30, 50}, 0.45), false});
        // Corbels under the roof's eaves.
        for (double cx = tx - half + 3; cx < tx + half - 2; cx += 7)
            castle.Fill(Polygon{{{cx, top + 4}, {cx + 4, top + 4}, {cx + 3, top + 10}, {cx + 1, top + 10}}, 1},
                        {MixRgb(stone, {40, 30, 50}, 0.5), false});
        for (int floor = 0; floor < 3; ++floor) {
            const double wy = top + 26 + floor * (38 + 10 * Hash01(index, floor, 67)),
                         wx = tx + (Hash01(index, 5 + floor, 67) - 0.5) * half;
            if (wy > 196) break;
            const bool lit = Hash01(index, 10 + floor, 67) < 0.7;
            castle.Fill(Polygon{{{wx - 5, wy}, {wx + 5, wy}, {wx + 5, wy + 16}, {wx - 5, wy + 16}}, 1},
                        {lit ? Rgb{255, 210, 110} : Rgb{40, 30, 44}, false});
            if (lit) castle.Glow({wx, wy + 8}, 14, {255, 190, 100}, 0.25);
        }
        const double spire = top - half * 1.9;
        castle.Fill(Capsule{{tx, spire}, {tx, spire - 20}, 1.2, 1.2}, {gold, false});
        castle.Fill(Polygon{{{tx + 1, spire - 20}, {tx + 22, spire - 14}, {tx + 1, spire - 8}}, 1},
                    {banner, true, 0.1});
    }
    // A stair turret clings to the keep's sunlit side, its slits climbing with the stairs.
    FillPart(castle,
             {{Polygon{{{484, 104}, {502, 104}, {502, 242}, {484, 242}}, 8}, {stone, true, 0.02}},
              {Polygon{{{480, 106}, {493, 70}, {506, 106}}, 3}, {{120, 34, 50}, true, 0.15}}},
             {54, 40, 52}, 1.2);
    for (int k = 0; k < 6; ++k)
        castle.Fill(Capsule{{489.0 + (k % 2) * 8, 118.0 + k * 20}, {489.0 + (k % 2) * 8, 126.0 + k * 20}, 1.3, 1.3},
                    {{40, 28, 40}, false});
    // The great keep flies the house's long banner down its face.
    FillPart(castle,
             {{Polygon{{{450, 40}, {476, 40}, {476, 170}, {463, 158}, {450, 170}}, 3}, {banner, true, 0.2}},
              {Polygon{{{450, 36}, {476, 36}, {476, 42}, {450, 42}}, 1}, {gold, true, 0.3}}},
             {60, 10, 20}, 1.2);
    castle.Fill(Ellipse{{463, 84}, 8, 10, 0}, {gold, true, 0.4});
    castle.Fill(Ellipse{{463, 84}, 4, 6, 0}, {banner, false});
    // The gate between the two tall towers, with hanging banners.
    FillPart(castle,
             {{Polygon{{{330, 242}, {330, 170}, {360, 150}, {390, 170}, {390, 242}}, 4}, {dark, true, 0.02}}},
             {54, 40, 52}, 1.2);
    struct Hanging {
        double X, Half, Length;
    };
    for (const Hanging b : {Hanging{238, 12, 54}, Hanging{578, 10, 74}, Hanging{118, 8, 36}, Hanging{518, 9, 40}}) {
        const double bx = b.X, bottom = 156 + b.Length;
        FillPart(castle,
                 {{Polygon{{{bx - b.Half, 156}, {bx + b.Half, 156}, {bx + b.Half, bottom}, {bx, bottom - 10},
                            {bx - b.Half, bottom}},
                           3},
                   {banner, true, 0.2}}},
                 {60, 10, 20}, 1.2);
        castle.Fill(Ellipse{{bx, 156 + b.Length * 0.35}, b.Half * 0.42, b.Half * 0.42, 0}, {gold, true, 0.4});
    }
    // Along the wall's foot: a cart, barrels and crates, a water trough and hedges, wherever they
    // were left.
    const Rgb wood{110, 74, 50};
    for (const double bx : {84.0, 96.0, 410.0, 640.0}) {
        castle.Fill(Ellipse{{bx, 232}, 6, 9, 0}, {wood, true, 0.1});
        castle.Fill(Capsule{{bx - 6, 228}, {bx + 6, 228}, 0.8, 0.8}, {{60, 50, 50}, false});
        castle.Fill(Capsule{{bx - 6, 236}, {bx + 6, 236}, 0.8, 0.8}, {{60, 50, 50}, false});
    }
    for (const Vec2 c : {Vec2{150, 224}, Vec2{166, 230}, Vec2{690, 226}}) {
        FillPart(castle, {{Polygon{{c, c + Vec2{16, 0}, c + Vec2{16, 16}, c + Vec2{0, 16}}, 2}, {wood, true, 0.05}}},
                 {60, 40, 30}, 1);
        castle.Fill(Capsule{c + Vec2{2, 2}, c + Vec2{14, 14}, 0.8, 0.8}, {{70, 48, 34}, false});
    }
    castle.Fill(Ellipse{{604, 222}, 16, 16, 0}, {{80, 56, 40}, true, 0.05});
    castle.Fill(Ellipse{{604, 222}, 12, 12, 0}, {{96, 68, 48}, true, 0.05});
    castle.Fill(Polygon{{{584, 226}, {630, 226}, {630, 238}, {584, 238}}, 2}, {wood, true, 0.05});
    for (int i = 0; i < 3; ++i) {
        const double hx = 190 + 370 * i + 30 * Hash01(i, 0, 66);
        for (int k = 0; k < 8; ++k)
            castle.Fill(Ellipse{{hx + k * 6 + 3 * Hash01(i, k, 66), 232 - 4 * Hash01(i, 10 + k, 66)}, 7, 8, 0},
                        {MixRgb({46, 66, 44}, {70, 88, 56}, Hash01(i, 20 + k, 66)), true, 0.03});
    }
    // Torches on the wall at uneven gaps, each in a pool of its own light.
    for (double tx : {22.0, 138.0, 214.0, 362.0, 538.0, 596.0, 702.0}) {
        const double ty = 178 + 10 * Hash01(static_cast<int>(tx), 0, 63);
        castle.Glow({tx, ty}, 26, {255, 170, 80}, 0.5);
        castle.Fill(Capsule{{tx, ty + 3}, {tx, ty + 12}, 1.5, 1.2}, {{60, 40, 36}, false});
        castle.Fill(Ellipse{{tx, ty - 1}, 2.4, 4.2, 0}, {{255, 214, 120}, false});
        castle.Fill(Ellipse{{tx, ty + 0.5}, 1.2, 2, 0}, {{255, 250, 210}, false});
    }
    // Arrow slits and patches of ivy where they happen to fall.
    for (int i = 0; i < 9; ++i) {
        const double sx = 12 + W * Hash01(i, 0, 64), sy = 160 + 50 * Hash01(i, 1, 64);
        castle.Fill(Capsule{{sx, sy}, {sx, sy + 12}, 1.5, 1.5}, {{40, 28, 40}, false});
    }
    // Ivy spills over the wall's top in curtains of strands: small leaves, darker inside the
    // curtain and catching the dusk light on its outside, thinning to single leaves at the tips.
    for (int i = 0; i < 6; ++i) {
        const double ix = 30 + (W - 60) * Hash01(i, 2, 64), iy = 148 + 4 * Hash01(i, 3, 64);
        const int strands = 5 + static_cast<int>(5 * Hash01(i, 4, 64));
        for (int k = 0; k < strands; ++k) {
            const double sx = ix + (k - strands / 2.0) * 4 + 3 * Hash01(i, 10 + k, 64);
            const double reach =
                18 + 46 * Hash01(i, 30 + k, 64) * (1 - std::abs(k - strands / 2.0) / strands);
            castle.Fill(Capsule{{sx, iy}, {sx + 3 * std::sin(k + i), iy + reach}, 0.6, 0.4},
                        {{40, 46, 34}, false});
            for (double d = 0; d < reach; d += 2.2 + 1.6 * Hash01(i * 40 + k, static_cast<int>(d), 64)) {
                const double f = d / reach, thin = 1 - 0.55 * f;
                const double lx = sx + 3 * std::sin(k + i) * f +
                                  (Hash01(k, static_cast<int>(d * 7), 64 + i) - 0.5) * 7 * thin;
                const double ly = iy + d;
                const double tone = Hash01(static_cast<int>(lx * 3), static_cast<int>(ly * 3), 70);
                const bool outside = lx < ix - strands * 1.2 || tone > 0.62;
                const Rgb leaf = outside ? MixRgb({92, 122, 60}, {140, 164, 84}, tone)
                                         : MixRgb({40, 58, 38}, {66, 90, 50}, tone);
                castle.Fill(Ellipse{{lx, ly}, 2.4 * thin + 0.6, 1.6 * thin + 0.5, 40 * (tone - 0.5)},
                            {leaf, false});
            }
        }
    }
    castle.CompositeOnto(img, 0, 0);
    // Courses of uneven height, blocks of uneven length: laid by hand, not stamped.
    std::vector<int> courseOf(H, 0);
    for (int y = 150, course = 0; y < H; ++course) {
        const int height = 8 + static_cast<int>(5 * Hash01(course, 0, 65));
        for (int k = 0; k < height && y < H; ++k, ++y) courseOf[y] = k == 0 ? -1 - course : course;
    }
    for (int y = 150; y < 242; ++y) {
        const int course = courseOf[y] < 0 ? -1 - courseOf[y] : courseOf[y];
        const double block = 18 + 14 * Hash01(course, 1, 65), shift = block * Hash01(course, 2, 65);
        for (int x = 0; x < W; ++x) {
            const bool joint = courseOf[y] < 0 || std::fmod(x + shift + 0.0, block) < 1;
            if (joint && !(img.At(x, y) == Rgb{})) img.Blend(x, y, {70, 54, 66}, 0.35);
        }
    }
    // Dusk: the sun sets low at the right and lights the towers' edges that face it.
    LightStage(img, {22, {86, 76, 124}, {250, 150, 104}, {170, 110, 130}, 0.4, {255, 168, 100}, 700, 170, 80,
                     {206, 176, 196}, 0.6, FlagstoneFloorHaze});
    return img;
}

}  // namespace assetgen::fight
