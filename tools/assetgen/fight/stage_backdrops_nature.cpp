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

// A line of tree tops on the line y = base: pointed firs of uneven height and breadth, with now
// and then a round crown among them.
double Treeline(int x, double base, double height, double spacing, uint32_t seed) {
    double top = base;
    const int i0 = static_cast<int>(x / spacing);
    for (int i = i0 - 3; i <= i0 + 3; ++i) {
        const double cx = (i + Hash01(i, 0, seed)) * spacing;
        const double h = height * (0.45 + 0.7 * Hash01(i, 1, seed));
        const double dx = std::abs(x - cx);
        if (Hash01(i, 2, seed) < 0.2) {
            const double r = h * 0.4;
            if (dx < r) top = std::min(top, base - h + r - std::sqrt(r * r - dx * dx));
        } else {
            top = std::min(top, base - h + dx * (1.8 + 1.8 * Hash01(i, 3, seed)));
        }
    }
    return top;
}

Rgb Fog(Rgb c, Rgb fog, double amount) {
    return MixRgb(c, fog, std::clamp(amount, 0.0, 1.0));
}

struct ForestTree {
    double X;
    double Depth;  // 0 nearest, 1 furthest
    int Seed;
};

// A fir of stacked tiers, a broad crown of leaf clumps, or a tall trunk with a high crown; the
// further off, the smaller, paler and flatter it is.
void PaintTree(Canvas& canvas, const ForestTree& tree, Rgb fog) {
    const int i = tree.Seed;
    const double scale = 1 - 0.6 * tree.Depth, haze = 0.04 + 0.6 * tree.Depth;
    const double base = 250 - 14 * tree.Depth, height = (185 + 60 * Hash01(i, 4, 26)) * scale;
    const Paint bark{Fog(MixRgb({46, 32, 24}, {84, 62, 44}, Hash01(i, 5, 26)), fog, haze), tree.Depth < 0.5,
                     0.05};
    const Rgb leafDark = MixRgb({22, 58, 38}, {44, 80, 40}, Hash01(i, 6, 26));
    const Paint leaves{Fog(leafDark, fog, haze), tree.Depth < 0.5, 0.05};
    const double kind = Hash01(i, 7, 26), x = tree.X;
    if (kind < 0.4) {
        canvas.Fill(Capsule{{x, base}, {x, base - height * 0.9}, 5 * scale, 2 * scale}, bark);
        const int tiers = 3 + static_cast<int>(3 * Hash01(i, 8, 26));
        for (int t = 0; t < tiers; ++t) {
            const double f = static_cast<double>(t) / tiers, y = base - height * (0.3 + 0.7 * f);
            const double half = (34 - 22 * f) * scale * (0.8 + 0.4 * Hash01(i, 9 + t, 26));
            // Each tier's hem droops into branch tips of uneven length, not a ruled edge.
            std::vector<Vec2> tier = {{x, y - 26 * scale}, {x + half, y + 22 * scale}};
            const int tips = 5;
            for (int k = 1; k < tips * 2; ++k) {
                const double u = 1 - 2.0 * k / (tips * 2);
                const double sag = k % 2 ? -5 * scale : (2 + 4 * Hash01(i * 10 + t, k, 27)) * scale;
                tier.push_back({x + u * half, y + 22 * scale - (k % 2 ? 0 : -sag) + (k % 2 ? sag : 0)});
            }
            tier.push_back({x - half, y + 22 * scale});
            canvas.Fill(Polygon{tier, 3}, leaves);
        }
    } else if (kind < 0.75 || tree.Depth > 0.4) {
        const double trunkTop = base - height * 0.55;
        canvas.Fill(Capsule{{x, base}, {x + 6 * scale, trunkTop}, 9 * scale, 5 * scale}, bark);
        const int clumps = 4 + static_cast<int>(4 * Hash01(i, 8, 26));
        for (int k = 0; k < clumps; ++k) {
            const double a = k * 2.4 + Hash01(i, 10 + k, 26), r = (22 + 16 * Hash01(i, 20 + k, 26)) * scale;
            const Vec2 at{x + 6 * scale + std::cos(a) * 34 * scale,
                          trunkTop - 20 * scale + std::sin(a) * 24 * scale};
            canvas.Fill(Ellipse{at, r, r * 0.75, 0}, leaves);
        }
    } else {
        const double crown = base - height;
        canvas.Fill(Capsule{{x, base}, {x + 4, crown + 20 * scale}, 10 * scale, 5 * scale}, bark);
        for (int k = 0; k < 6; ++k)
            canvas.Fill(
                Ellipse{{x + (k - 2.5) * 14 * scale, crown + (6 + 22 * Hash01(i, 30 + k, 26)) * scale},
                        (22 + 10 * Hash01(i, 40 + k, 26)) * scale,
                        18 * scale,
                        0},
                leaves);
    }
}
// A bough reaching in from the picture's edge, near and dark against the light, so the eye
// looks past it into the forest.
void PaintBough(Canvas& canvas, Vec2 from, Vec2 to, int seed) {
    const Paint bark{{44, 34, 28}, true, 0.05};
    canvas.Fill(Capsule{from, to, 7, 2}, bark);
    // Twigs hang from the bough, each carrying its spray of leaves.
    for (int t = 0; t < 6; ++t) {
        const Vec2 on = Lerp(from, to, 0.2 + 0.8 * t / 5.0);
        const Vec2 end = on + Vec2{(Hash01(t, 6, seed) - 0.5) * 30, 14 + 26 * Hash01(t, 7, seed)};
        canvas.Fill(Capsule{on, end, 2, 0.8}, bark);
        for (int k = 0; k < 30; ++k) {
            const int n = t * 30 + k;
            const double f = Hash01(n, 0, seed);
            const Vec2 at =
                Lerp(on, end, f) + Vec2{(Hash01(n, 1, seed) - 0.5) * 22, 8 * (Hash01(n, 2, seed) - 0.3)};
            const double r = 2.5 + 3 * Hash01(n, 3, seed);
            // Leaves underneath lie in shade; the ones on top catch the sky's light.
            const double top = Smooth(4, -6, at.Y - Lerp(on, end, f).Y);
            const Rgb leaf =
                MixRgb(MixRgb({20, 38, 26}, {46, 70, 40}, Hash01(n, 4, seed)), {96, 124, 80}, 0.7 * top);
            canvas.Fill(Ellipse{at, r, r * 0.5, 80 * (Hash01(n, 5, seed) - 0.5)}, {leaf, false});
        }
    }
}

// Shafts of the low sun slanting down through the mist from behind the trees.
void LightShafts(Image& img, Vec2 sun, Rgb light) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double dx = x - sun.X, dy = y - sun.Y;
            if (dy < 0 || dx < 0) continue;
            const double angle = std::atan2(dy, dx), distance = std::hypot(dx, dy);
            // A few shafts between the trunks, of uneven width and brightness.
            double band = 0;
            const double shafts[][3] = {
                {0.22, 0.025, 0.8}, {0.34, 0.04, 1}, {0.47, 0.02, 0.7}, {0.6, 0.035, 0.9}, {0.8, 0.03, 0.6}};
            for (const auto& shaft : shafts) {
                const double off = (angle - shaft[0]) / shaft[1];
                band += shaft[2] * std::exp(-off * off);
            }
            const double strength = band * Smooth(40, 140, distance) * (1 - Smooth(260, 560, distance)) *
                                    Smooth(0.04, 0.2, angle) * (1 - Smooth(180, 232, y)) * 0.32;
            if (strength > 0) img.At(x, y) = MixRgb(img.At(x, y), light, strength);
        }
}
// The plume from the crater, laid over the lit picture so that its own light survives: a column
// boils up and leans away on the wind into billows, dark above and lit orange underneath by the
// lava, greying and thinning as it drifts off.
void PaintPlume(Image& img) {
    Canvas smoke(W, H);
    smoke.Glow({430, 70}, 60, {255, 110, 40}, 0.55);
    // Kept below the layer's top edge, which would cut it off flat.
    auto spine = [](double t) {
        return Vec2{430.0 - 230 * t * t - 80 * t, 62.0 - 22 * std::sqrt(t) + 4 * std::sin(t * 9)};
    };
    for (int i = 0; i < 30; ++i) {
        const double t = i / 29.0, size = 9 + 22 * t;
        for (int k = 0; k < 4; ++k) {
            const double a = Hash01(i, k, 38) * 6.283, reach = size * 0.8 * Hash01(i, 10 + k, 38);
            const Vec2 at = spine(t) + Vec2{std::cos(a) * reach, std::sin(a) * reach * 0.5};
            const double r = size * (0.4 + 0.35 * Hash01(i, 20 + k, 38));
            const Rgb body = MixRgb({40, 32, 40}, {104, 94, 106}, t * 0.8 + 0.2 * Hash01(i, 30 + k, 38));
            smoke.Fill(Ellipse{at, r, r * 0.85, 0}, {body, false}, 0, 0.9 - 0.45 * t);
            // The underside of each billow catches the glow from below, most near the crater.
            const Rgb lit = MixRgb({255, 132, 56}, {170, 110, 96}, t);
            smoke.Fill(Ellipse{at + Vec2{0, r * 0.45}, r * 0.7, r * 0.4, 0}, {lit, false}, 0,
                       (0.75 - 0.6 * t) * Hash01(i, 40 + k, 38));
        }
    }
    smoke.CompositeOnto(img, 0, 0);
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
    // Trees of three kinds at uneven gaps and depths, the far ones first: smaller, flatter and
    // sunk in the fog; then mist along the forest floor.
    Canvas near(W, H);
    std::vector<ForestTree> trees;
    for (double x = -20; x < W + 40; x += 40 + 80 * Hash01(static_cast<int>(trees.size()), 0, 26)) {
        // Nearly every second tree stands near; the rest are scattered through the depth behind.
        const int i = static_cast<int>(trees.size());
        const double depth =
            Hash01(i, 1, 26) < 0.45 ? 0.15 * Hash01(i, 2, 26) : 0.35 + 0.65 * Hash01(i, 3, 26);
        trees.push_back({x, depth, i});
    }
    std::sort(trees.begin(), trees.end(),
              [](const ForestTree& a, const ForestTree& b) { return a.Depth > b.Depth; });
    for (const ForestTree& tree : trees) PaintTree(near, tree, fog);
    PaintBough(near, {W + 10, 4}, {560, 40}, 27);
    near.CompositeOnto(img, 0, 0);
    for (int y = 170; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!(img.At(x, y) == Rgb{}))
                img.Blend(x, y, fog,
                          Smooth(170, 245, y) * 0.6 * (0.6 + 0.4 * FractalNoise(x, y * 3, 60, 28, 3)));
    // Early morning: a low sun behind the trees at the left, its light caught by the mist.
    LightStage(img, {28, {118, 142, 158}, {222, 220, 196}, {176, 196, 190}, 0.45, {255, 226, 168}, 70, 118, 80,
                     {232, 238, 228}, 0.4, SharedFloorHaze});
    LightShafts(img, {70, 118}, {255, 240, 200});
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
    FillBelow(
        img,
        [](int x) {
            return 170 - 50 * Smooth(0.55, 0.9, FractalNoise(x, 0, 40, 33, 3)) -
                   20 * FractalNoise(x, 5, 12, 34, 2);
        },
        [&](int x, int y, double d) {
            // Lit from below by the lava, so that dark figures in front keep their outline.
            const Rgb rock = MixRgb({112, 66, 54}, {168, 100, 70}, FractalNoise(x, y, 10, 35, 3) * (1 - d / 120));
            return MixRgb(rock, {236, 128, 60}, 0.35 * Smooth(130, 215, y));
        });
    FillBelow(
        img, [](int x) { return 215 - 14 * FractalNoise(x, 0, 50, 36, 3); },
        [&](int x, int y, double) {
            // Lava shows through thin cracks along the crust's seams, not in pools.
            const double seam = std::abs(FractalNoise(x, y * 2.0, 30, 37, 3) - 0.5);
            const double crack = 1 - Smooth(0.006, 0.03, seam);
            return MixRgb(MixRgb({54, 34, 30}, {92, 52, 40}, Smooth(0.12, 0.0, seam)), {255, 150, 40}, crack);
        });
    // Night, lit from the crater and the lava.
    LightStage(img, {22, {60, 44, 66}, {156, 66, 44}, {120, 52, 44}, 0.45, {255, 118, 40}, 430, 66, 46,
                     {178, 150, 160}, 0.6, SharedFloorHaze});
    PaintPlume(img);
    return img;
}

}  // namespace assetgen::fight
