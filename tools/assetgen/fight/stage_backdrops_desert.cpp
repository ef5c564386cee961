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

enum class RuinKind { Column, BrokenColumn, Pair, Palm, PalmClump };

struct Ruin {
    double X;
    double Depth;  // 0 nearest, 1 furthest
    RuinKind Kind;
    int Seed;
};

// A date palm: a trunk that leans and bows, ringed with the stubs of old fronds, under a crown
// of fronds that arch out and droop, each of its own length.
void PaintPalm(Canvas& canvas, Vec2 foot, double height, double lean, double fade, Rgb haze, int seed) {
    const bool lit = fade < 0.35;
    const double w = height / 140;
    const Vec2 top = foot + Vec2{lean * height, -height};
    const Vec2 bow = Lerp(foot, top, 0.5) + Vec2{-lean * height * 0.25, 0};
    const Paint bark{MixRgb(MixRgb({112, 80, 54}, {140, 104, 70}, Hash01(seed, 0, 46)), haze, fade), lit, 0.05};
    canvas.Fill(Capsule{foot, bow, 5.5 * w, 4.5 * w}, bark);
    canvas.Fill(Capsule{bow, top, 4.5 * w, 3.5 * w}, bark);
    const Paint ring{MixRgb({86, 60, 40}, haze, fade), false};
    for (int k = 1; k < 9; ++k) {
        const double f = k / 9.0;
        const Vec2 at = f < 0.5 ? Lerp(foot, bow, f * 2) : Lerp(bow, top, f * 2 - 1);
        canvas.Fill(Capsule{at + Vec2{-4.5 * w, 0}, at + Vec2{4.5 * w, -1.5 * w}, 0.7 * w, 0.7 * w}, ring);
    }
    const int fronds = 7 + static_cast<int>(4 * Hash01(seed, 1, 46));
    for (int k = 0; k < fronds; ++k) {
        const double side = k % 2 ? 1 : -1;
        const double rise = 0.9 * Hash01(seed, 10 + k, 46);  // 0 droops at once, near 1 arches high
        const double reach = height * (0.32 + 0.2 * Hash01(seed, 30 + k, 46)) * (0.6 + 0.4 * (k % 3) / 2.0);
        const Rgb green = MixRgb({54, 100, 50}, {104, 136, 60}, Hash01(seed, 50 + k, 46));
        const Paint leaf{MixRgb(green, haze, fade), lit, 0.04};
        Vec2 previous = top;
        for (int s = 1; s <= 6; ++s) {
            const double t = s / 6.0;
            const Vec2 at = top + Vec2{side * reach * t, -reach * (rise * t - (0.35 + rise) * t * t)};
            const double thick = (3.2 - 2.4 * t) * w;
            canvas.Fill(Capsule{previous, at, thick + 1.2 * w, thick}, leaf);
            previous = at;
        }
    }
    canvas.Fill(Ellipse{top, 4 * w, 3 * w, 0}, {MixRgb({96, 72, 40}, haze, fade), lit, 0.05});
}

// A fluted column with a base and capital; broken off at a slant when `broken`.
void PaintColumn(Canvas& canvas, double x, double foot, double height, double half, bool broken, double fade,
                 Rgb haze, int seed) {
    const Rgb stone = MixRgb(MixRgb({192, 146, 98}, {214, 172, 120}, Hash01(seed, 0, 47)), haze, fade);
    const Rgb edge = MixRgb({120, 84, 56}, haze, fade);
    const bool lit = fade < 0.35;
    const double top = foot - height;
    std::vector<Vec2> shaft;
    if (broken) {
        const double slant = (Hash01(seed, 1, 47) - 0.5) * half * 2.4;
        shaft = {{x - half, top - slant}, {x - half * 0.3, top - slant * 0.4 + half * 0.5}, {x + half * 0.2, top + slant * 0.3},
                 {x + half, top + slant}, {x + half * 1.08, foot}, {x - half * 1.08, foot}};
    } else {
        shaft = {{x - half, top}, {x + half, top}, {x + half * 1.08, foot}, {x - half * 1.08, foot}};
    }
    std::vector<Piece> parts = {{Polygon{shaft, half * 0.6}, {stone, lit, 0.05}},
                                {Polygon{{{x - half * 1.5, foot - half * 0.9},
                                          {x + half * 1.5, foot - half * 0.9},
                                          {x + half * 1.5, foot},
                                          {x - half * 1.5, foot}},
                                         2},
                                 {stone, lit, 0.05}}};
    if (!broken)
        parts.push_back({Polygon{{{x - half * 1.6, top - half * 0.8},
                                  {x + half * 1.6, top - half * 0.8},
                                  {x + half * 1.2, top + half * 0.3},
                                  {x - half * 1.2, top + half * 0.3}},
                                 2},
                         {stone, lit, 0.05}});
    FillPart(canvas, parts, edge, fade < 0.5 ? 1.2 : 0.6);
    // Sand blown against the foot, and chips knocked out of the edges by the wind.
    const Rgb sand = MixRgb({222, 184, 130}, haze, fade);
    canvas.Fill(Ellipse{{x + half * 0.4, foot + half * 0.3}, half * 2.6, half * 0.9, 0}, {sand, lit, 0.02});
    const Paint chip{MixRgb(MixRgb(stone, edge, 0.6), haze, fade), false};
    for (int k = 0; k < 3; ++k) {
        const double side = Hash01(seed, 20 + k, 47) < 0.5 ? -1 : 1;
        const double y = top + half * 1.5 + (height - half * 3) * Hash01(seed, 24 + k, 47);
        canvas.Fill(Ellipse{{x + side * half * 0.92, y}, half * 0.22, half * 0.4, 0}, chip);
    }
    // Flutes down the shaft and the joints between its drums; faint on far columns.
    const Paint groove{MixRgb(MixRgb(stone, edge, 0.45), haze, fade), false};
    for (double f : {-0.45, 0.1, 0.6})
        canvas.Fill(Capsule{{x + f * half, top + half * 1.2}, {x + f * half * 1.06, foot - half}, 0.5, 0.5}, groove);
    const int drums = 2 + static_cast<int>(3 * Hash01(seed, 2, 47));
    for (int k = 1; k < drums; ++k) {
        const double y = top + half + k * (height - half) / drums + 3 * Hash01(seed, 3 + k, 47);
        canvas.Fill(Capsule{{x - half, y}, {x + half, y + 1}, 0.5, 0.5}, groove);
    }
}

void PaintRuin(Canvas& canvas, const Ruin& ruin, Rgb haze) {
    const int i = ruin.Seed;
    const double scale = 1 - 0.62 * ruin.Depth, fade = 0.05 + 0.65 * ruin.Depth;
    const double foot = 240 - 40 * ruin.Depth, x = ruin.X;
    switch (ruin.Kind) {
        case RuinKind::Column:
            PaintColumn(canvas, x, foot, (120 + 40 * Hash01(i, 0, 48)) * scale, (9 + 4 * Hash01(i, 1, 48)) * scale,
                        false, fade, haze, i);
            break;
        case RuinKind::BrokenColumn:
            PaintColumn(canvas, x, foot, (40 + 70 * Hash01(i, 0, 48)) * scale, (10 + 5 * Hash01(i, 1, 48)) * scale,
                        true, fade, haze, i);
            break;
        case RuinKind::Pair: {
            // Two columns still carrying their lintel, one of its ends snapped off.
            const double height = (96 + 30 * Hash01(i, 0, 48)) * scale, half = 8 * scale, span = 46 * scale;
            PaintColumn(canvas, x, foot, height, half, false, fade, haze, i);
            PaintColumn(canvas, x + span, foot, height, half, false, fade, haze, i + 1);
            const double y = foot - height - half * 0.8;
            FillPart(canvas,
                     {{Polygon{{{x - half * 2, y - 10 * scale},
                                {x + span + half * 0.5, y - 10 * scale},
                                {x + span + half * 1.4, y - 4 * scale},
                                {x + span + half * 0.8, y},
                                {x - half * 2, y}},
                               3},
                       {MixRgb({204, 160, 108}, haze, fade), fade < 0.35, 0.05}}},
                     MixRgb({120, 84, 56}, haze, fade), 1.2);
            break;
        }
        case RuinKind::Palm:
            PaintPalm(canvas, {x, foot}, (110 + 60 * Hash01(i, 0, 48)) * scale, (Hash01(i, 1, 48) - 0.5) * 0.5, fade,
                      haze, i);
            break;
        case RuinKind::PalmClump: {
            // Two or three palms from one root, fanning out, the young ones short.
            const int stems = 2 + static_cast<int>(2 * Hash01(i, 0, 48));
            for (int k = 0; k < stems; ++k)
                PaintPalm(canvas, {x + (k - 1) * 6 * scale, foot},
                          (70 + 70 * Hash01(i, 10 + k, 48)) * scale * (k == 1 ? 1 : 0.75), (k - 1) * 0.28 + 0.05,
                          fade, haze, i * 7 + k);
            break;
        }
    }
}

// Ruins and palms half-buried along the far dunes at uneven gaps, small and pale in the glare.
std::vector<Ruin> FarRuins() {
    std::vector<Ruin> far;
    for (double x = 10; x < W; x += 30 + 60 * Hash01(static_cast<int>(far.size()), 0, 49)) {
        const int i = static_cast<int>(far.size());
        const double pick = Hash01(i, 1, 49);
        const RuinKind kind = pick < 0.3   ? RuinKind::Palm
                              : pick < 0.5 ? RuinKind::PalmClump
                              : pick < 0.8 ? RuinKind::BrokenColumn
                                           : RuinKind::Column;
        far.push_back({x, 0.7 + 0.3 * Hash01(i, 2, 49), kind, 200 + i});
    }
    return far;
}

// Flat-topped mesas on the horizon, pale with distance: sheer cliffs under a level cap, with a
// slope of fallen rock at their feet.
double MesaRidge(int x) {
    struct Mesa {
        double Centre, Half, Top;
    };
    double ridge = 190;
    for (const Mesa m : {Mesa{60, 44, 128}, Mesa{250, 28, 140}, Mesa{520, 70, 122}, Mesa{672, 24, 136}}) {
        const double out = std::abs(x - m.Centre) - m.Half;
        const double cliff = out < 0 ? 0 : out < 6 ? out * 2.2 : 13.2 + (out - 6) * 0.45;
        ridge = std::min(ridge, m.Top + cliff + 2.5 * FractalNoise(x, 0, 9, 45, 3));
    }
    return ridge;
}

// Birds wheeling high over the ruins: two bent wing strokes each, drawn over the finished sky.
void PaintBirds(Image& img) {
    Canvas birds(W, H);
    const Paint dark{{74, 64, 60}, false};
    const Vec2 at[] = {{214, 52}, {232, 62}, {520, 40}};
    for (int i = 0; i < 3; ++i) {
        const double span = 5 + 2 * Hash01(i, 1, 42), lift = Hash01(i, 0, 42) < 0.5 ? -3 : 1;
        birds.Fill(Capsule{at[i], at[i] + Vec2{-span * 0.5, lift - 1}, 0.9, 0.6}, dark);
        birds.Fill(Capsule{at[i] + Vec2{-span * 0.5, lift - 1}, at[i] + Vec2{-span, lift + 1}, 0.6, 0.3},
                   dark);
        birds.Fill(Capsule{at[i], at[i] + Vec2{span * 0.5, lift - 1}, 0.9, 0.6}, dark);
        birds.Fill(Capsule{at[i] + Vec2{span * 0.5, lift - 1}, at[i] + Vec2{span, lift + 1}, 0.6, 0.3}, dark);
    }
    birds.CompositeOnto(img, 0, 0);
}

// The air shimmers over the hot sand at the horizon: the far rows waver sideways and pale. Done
// before the ruins stand in front, so only the far land wavers.
void ShimmerHorizon(Image& img, int from, int to) {
    const Image source = img;
    for (int y = from; y < to; ++y) {
        const double weight = std::sin(3.1416 * (y - from) / (to - from));
        const int shift = static_cast<int>(std::lround(1.4 * weight * std::sin(y * 0.9)));
        for (int x = 0; x < W; ++x) {
            const Rgb p = source.At(std::clamp(x + shift, 0, W - 1), y);
            if (p == Rgb{}) continue;
            img.At(x, y) = MixRgb(p, {255, 246, 226}, 0.3 * weight);
        }
    }
}
}  // namespace

Image PaintDesertRuins() {
    Image img(W, H);
    FillBelow(img, MesaRidge, [](int x, int y, double d) {
        const Rgb rock = MixRgb({198, 168, 168}, {216, 188, 176}, FractalNoise(x, y, 8, 46, 2));
        // Bands of rock down the cliff, faint through the glare.
        return MixRgb(rock, {178, 150, 156},
                      0.35 * Smooth(0.4, 0.7, FractalNoise(x * 0.1, y + d * 0.2, 3, 47, 2)));
    });
    FillBelow(
        img, [](int x) { return 170 - 30 * FractalNoise(x, 0, 220, 41, 3); },
        [](int x, int, double d) {
            // The lee of each dune, where the ridge falls away from the sun, lies in soft shadow.
            const double fall =
                30 * (FractalNoise(x + 2, 0, 220, 41, 3) - FractalNoise(x - 2, 0, 220, 41, 3));
            const double lee = Smooth(0.05, 0.4, -fall) * (1 - Smooth(0, 26, d));
            const Rgb sand = MixRgb({214, 176, 128}, {236, 200, 150}, std::min(1.0, d / 60));
            return MixRgb(sand, {186, 140, 118}, 0.45 * lee);
        });
    ShimmerHorizon(img, 140, 176);
    const Rgb haze{238, 212, 170};
    Canvas far(W, H);
    for (const Ruin& ruin : FarRuins()) PaintRuin(far, ruin, haze);
    far.CompositeOnto(img, 0, 0);
    Canvas ruins(W, H);
    // The broken arch in the middle distance, with columns, stumps and palms of every kind about
    // it at uneven gaps, the nearer ones larger and clearer.
    const Ruin middle[] = {{96, 0.45, RuinKind::BrokenColumn, 1}, {178, 0.35, RuinKind::Palm, 2},
                           {232, 0.5, RuinKind::Column, 3},        {452, 0.4, RuinKind::Pair, 4},
                           {590, 0.3, RuinKind::PalmClump, 5},     {664, 0.5, RuinKind::BrokenColumn, 6}};
    for (const Ruin& ruin : middle) PaintRuin(ruins, ruin, haze);
    const Rgb archStone = MixRgb({206, 160, 108}, haze, 0.3);
    FillPart(ruins,
             {{Polygon{{{300, 128},
                        {360, 124},
                        {392, 134},
                        {404, 142},
                        {404, 224},
                        {388, 224},
                        {388, 164},
                        {372, 146},
                        {334, 146},
                        {318, 164},
                        {318, 224},
                        {300, 224}},
                       6},
               {archStone, true, 0.05}}},
             MixRgb({120, 84, 56}, haze, 0.3), 1.4);
    const Ruin near[] = {{286, 0.15, RuinKind::BrokenColumn, 8}, {700, 0.0, RuinKind::Column, 9}};
    for (const Ruin& ruin : near) PaintRuin(ruins, ruin, haze);
    // A tall palm close by at the left frames the place and rises into the sky.
    PaintPalm(ruins, {30, 240}, 200, 0.12, 0.05, haze, 7);
    ruins.CompositeOnto(img, 0, 0);
    FillBelow(
        img, [](int x) { return 214 - 16 * FractalNoise(x, 0, 120, 43, 3); },
        [](int x, int y, double d) {
            const double ripple =
                0.5 + 0.5 * std::sin(x * 0.09 + y * 0.7 + 3 * FractalNoise(x, y, 30, 44, 2));
            return MixRgb({224, 182, 124}, {244, 206, 150}, ripple * 0.6 + std::min(0.4, d / 80));
        });
    // Noon: the sun straight above, the sky white with heat at the horizon.
    LightStage(img, {24, {72, 112, 172}, {246, 234, 210}, {240, 224, 196}, 0.4, {255, 250, 228}, 360, -160, 150,
                     {255, 250, 242}, 0.35, SandFloorHaze});
    PaintBirds(img);
    return img;
}

}  // namespace assetgen::fight
