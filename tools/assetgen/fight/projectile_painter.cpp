/*
 * Paints one projectile cell for a fighter on a 100 by 30 canvas, choosing the shape from the
 * look's Shot and taking its colours from Energy, EnergyCore and Outline. Each case draws from
 * back to front: trailing marks at smaller x first, then a glow, then the body near x 80 to 90.
 * Later fills sit over earlier ones, and FillPart draws a body with an outline. Every shape is
 * centred on the shared midline Mid, and the canvas is flattened into the returned Image.
 */
#include "fight/projectile_painter.h"

#include <algorithm>
#include <cmath>

#include "common/sdf_canvas.h"

namespace assetgen::fight {
namespace {
// Half of the canvas height of 30, so shapes centred on it sit on the cell's horizontal midline.
constexpr double Mid = 15;
// A glow or a shape reaches no nearer than two pixels to the cell's top and bottom, so no edge cuts it.
constexpr double MaxReach = Mid - 2;

// Clamps the radius to MaxReach. For example, Boulder asks for 24 and Ball with r 11 asks for
// 20.9, but both are drawn at 13, so a glow centred on Mid spans y 2 to 28.
void Glow(Canvas& c, Vec2 at, double radius, Rgb colour, double strength) {
    c.Glow(at, std::min(radius, MaxReach), colour, strength);
}

// Draws an outer stroke in Energy from x 6 to head, then a core stroke half as wide from x 30 to
// head laid over it.
void Trail(Canvas& c, const FighterLook& l, double head, double width) {
    c.Fill(Capsule{{6, Mid}, {head, Mid}, 1.0, width}, {l.Energy, false}, 0, 0.75);
    c.Fill(Capsule{{30, Mid}, {head, Mid}, 0.6, width * 0.5}, {l.EnergyCore, false}, 0, 0.8);
}

// The body ellipse is slightly flattened (height 0.92 r). The core sits 1 px forward at about 60%
// of the size, so the core looks lopsided toward the front.
void Ball(Canvas& c, Rgb edge, Rgb core, Vec2 at, double r) {
    Glow(c, at, r * 1.9, edge, 0.9);
    c.Fill(Ellipse{at, r, r * 0.92, 0}, {edge, true, 0.3});
    c.Fill(Ellipse{at + Vec2{1, 0}, r * 0.62, r * 0.58, 0}, {core, true, 0.6});
}

// Crosses a horizontal and a vertical diamond, each 2·size long and 0.7·size wide, to form a
// four-pointed star.
void Spark(Canvas& c, Rgb colour, Vec2 at, double size) {
    c.Fill(Polygon{{at + Vec2{-size, 0}, at + Vec2{0, -size * 0.35}, at + Vec2{size, 0},
                    at + Vec2{0, size * 0.35}},
                   1},
           {colour, false});
    c.Fill(Polygon{{at + Vec2{0, -size}, at + Vec2{size * 0.35, 0}, at + Vec2{0, size},
                    at + Vec2{-size * 0.35, 0}},
                   1},
           {colour, false});
}
}  // namespace

Image PaintProjectile(const FighterLook& l) {
    Canvas c(100, 30);
    const Rgb outline = l.Outline;
    // No default case, so a Shot value not listed here returns a blank cell.
    switch (l.Shot) {
        case Projectile::Orb:
            // The trail ends at x 78, inside the ball at 82 with radius 11, so the trail's end is
            // hidden under the ball.
            Trail(c, l, 78, 9);
            Ball(c, l.Energy, l.EnergyCore, {82, Mid}, 11);
            break;
        case Projectile::Crescent: {
            // Three streaks step 8 px down the cell (y 7, 15, 23). Each one starts 8 px and ends 4
            // px further right than the one before.
            for (int i = 0; i < 3; ++i)
                c.Fill(Capsule{{10.0 + i * 8, 7.0 + i * 8}, {60.0 + i * 4, 7.0 + i * 8}, 0.6, 1.4},
                       {l.Energy, false}, 0, 0.8);
            // The outer arc has radius 11.5 around x 72 and spans 160 degrees. It is joined back
            // along an inner arc of radius 10.5 around x 64 that spans 140 degrees. The 8 px
            // offset between the two centres leaves the crescent-shaped band between them.
            std::vector<Vec2> moon;
            for (int i = 0; i <= 16; ++i) {
                const double a = -80 + 160.0 * i / 16;
                moon.push_back(Vec2{72, Mid} + Direction(90 + a) * 11.5);
            }
            for (int i = 16; i >= 0; --i) {
                const double a = -70 + 140.0 * i / 16;
                moon.push_back(Vec2{64, Mid} + Direction(90 + a) * 10.5);
            }
            Glow(c, {80, Mid}, 20, l.Energy, 0.8);
            FillPart(c, {{Polygon{moon, 3}, {l.EnergyCore, true, 0.5}}}, l.Energy, 1.6);
            break;
        }
        case Projectile::Leaf:
            // Odd and even streaks sit 6 px on opposite sides of Mid and narrow to 4 px at their
            // right ends.
            for (int i = 0; i < 4; ++i)
                c.Fill(Capsule{{8.0 + i * 10, Mid + (i % 2 ? -6 : 6)},
                               {58.0 + i * 4, Mid + (i % 2 ? -4 : 4)},
                               0.5,
                               1.5},
                       {l.Energy, false}, 0, 0.8);
            Glow(c, {78, Mid}, 18, l.Energy, 0.6);
            // Three petals 120 degrees apart, starting at 20 degrees. Each is centred 6.5 px out
            // and rotated by -a so that it lines up with its own direction.
            for (int i = 0; i < 3; ++i) {
                const double a = i * 120 + 20;
                FillPart(c,
                         {{Ellipse{Vec2{78, Mid} + Direction(a) * 6.5, 3.6, 7.5, -a}, {l.Energy, true, 0.3}}},
                         outline, 1.2);
            }
            c.Fill(Ellipse{{78, Mid}, 3, 3, 0}, {l.EnergyCore, true, 0.5});
            break;
        case Projectile::Boulder: {
            // Five debris ellipses grow toward the rock. The first two use Energy and the rest use
            // EnergyCore.
            for (int i = 0; i < 5; ++i)
                c.Fill(Ellipse{{20.0 + i * 11, Mid + (i % 2 ? -3 : 3)}, 5.0 + i * 1.5, 3.0 + i, 0},
                       {i < 2 ? l.Energy : l.EnergyCore, false}, 0, 0.7);
            Glow(c, {74, Mid}, 24, l.Energy, 0.9);
            // The rock uses fixed stone colours rather than the look's Energy colours. Two capsule
            // cracks are drawn over it.
            FillPart(
                c,
                {{Polygon{{{68, 5}, {82, 4}, {92, 10}, {94, 19}, {86, 26}, {72, 25}, {63, 20}, {62, 11}}, 5},
                  {{132, 104, 82}, true, 0.2}}},
                outline, 1.6);
            c.Fill(Capsule{{72, 11}, {80, 16}, 1, 1}, {{84, 64, 50}, false});
            c.Fill(Capsule{{84, 8}, {88, 20}, 1, 1}, {{84, 64, 50}, false});
            break;
        }
        case Projectile::Shards:
            Glow(c, {70, Mid}, 24, l.Energy, 0.6);
            for (int i = 0; i < 3; ++i) {
                // From the front, shards start at x 96, 80 and 64 with lengths 26, 22 and 18. Only
                // the lead shard uses EnergyCore.
                const double x = 96 - i * 16, y = Mid + (i == 1 ? -7 : i == 2 ? 6 : 0), len = 26 - i * 4;
                FillPart(
                    c,
                    {{Polygon{{{x, y}, {x - len * 0.55, y - 4}, {x - len, y}, {x - len * 0.55, y + 4}}, 2},
                      {i == 0 ? l.EnergyCore : l.Energy, true, 0.6}}},
                    outline, 1.2);
            }
            Spark(c, l.EnergyCore, {40, 8}, 4);
            Spark(c, l.EnergyCore, {28, 22}, 3);
            break;
        case Projectile::Spores:
            // Fourteen spores are spaced 5.5 px apart from x 8 to 79.5. Their wobble amplitude and
            // radius grow with i (radius 1 up to about 2.8), and every third spore, where i%3 is
            // 0, is core-coloured.
            for (int i = 0; i < 14; ++i) {
                const double x = 8 + i * 5.5, y = Mid + std::sin(i * 1.9) * (4 + i * 0.45);
                c.Fill(Ellipse{{x, y}, 1.0 + i * 0.14, 1.0 + i * 0.14, 0},
                       {i % 3 ? l.Energy : l.EnergyCore, false});
            }
            Glow(c, {82, Mid}, 18, l.Energy, 0.8);
            FillPart(c,
                     {{Ellipse{{80, 9}, 9, 5, -30}, {l.Energy, true, 0.4}},
                      {Ellipse{{80, 21}, 9, 5, 30}, {l.Energy, true, 0.4}},
                      {Ellipse{{84, Mid}, 7, 2.6, 0}, {l.EnergyCore, true, 0.5}}},
                     outline, 1.2);
            break;
        case Projectile::Flame: {
            Glow(c, {76, Mid}, 22, l.Energy, 0.9);
            // Twelve points alternate between flame tips and notches. The outline is Energy
            // darkened to 0.4.
            const std::vector<Vec2> flame = {{92, Mid}, {86, 4},  {70, 6},  {50, 3},  {58, 10}, {30, 9},
                                             {52, Mid}, {28, 22}, {58, 20}, {48, 28}, {72, 25}, {86, 26}};
            FillPart(c, {{Polygon{flame, 5}, {l.Energy, true, 0.3}}}, ScaleRgb(l.Energy, 0.4), 1.4);
            c.Fill(Ellipse{{80, Mid}, 9, 6.5, 0}, {l.EnergyCore, true, 0.5});
            break;
        }
        case Projectile::Chakram: {
            for (int i = 0; i < 3; ++i)
                c.Fill(Capsule{{20.0 + i * 12, Mid}, {62.0, Mid}, 0.6, 3.0 - i}, {l.Energy, false}, 0, 0.5);
            Glow(c, {80, Mid}, 18, l.Energy, 0.7);
            std::vector<Piece> ring;
            // Twenty-four 15-degree capsules on a radius of 9.5 close the ring. Six teeth every 60
            // degrees join the same list, so FillPart outlines ring and teeth as one part.
            for (int i = 0; i < 24; ++i) {
                const Vec2 a = Vec2{80, Mid} + Direction(i * 15) * 9.5,
                           b = Vec2{80, Mid} + Direction(i * 15 + 15) * 9.5;
                ring.push_back({Capsule{a, b, 2.6, 2.6}, {l.Energy, true, 0.6}});
            }
            for (int i = 0; i < 6; ++i) {
                const double a = i * 60 + 10;
                const Vec2 base = Vec2{80, Mid} + Direction(a) * 10.0;
                ring.push_back({Polygon{{base + Direction(a - 30) * 2.5, base + Direction(a + 25) * 3.5,
                                         base + Direction(a + 60) * 2.5},
                                        1},
                                {l.EnergyCore, true, 0.6}});
            }
            FillPart(c, ring, outline, 1.2);
            break;
        }
        case Projectile::Bolt: {
            Glow(c, {70, Mid}, 26, l.Energy, 0.7);
            const std::vector<Vec2> path = {{4, 12}, {20, 18}, {34, 8},  {50, 20},
                                            {62, 9}, {74, 19}, {82, 12}, {90, Mid}};
            // Segment widths grow with the index, so the zigzag thickens toward its head. The
            // second loop lays a thinner core pass over it, and the ball at 86 caps the end.
            for (size_t i = 0; i + 1 < path.size(); ++i)
                c.Fill(Capsule{path[i], path[i + 1], 1.5 + i * 0.5, 2.0 + i * 0.5}, {l.Energy, false});
            for (size_t i = 0; i + 1 < path.size(); ++i)
                c.Fill(Capsule{path[i], path[i + 1], 0.6 + i * 0.2, 0.8 + i * 0.2}, {l.EnergyCore, false});
            Ball(c, l.Energy, l.EnergyCore, {86, Mid}, 6);
            break;
        }
    }
    return c.Flatten();
}

}  // namespace assetgen::fight
