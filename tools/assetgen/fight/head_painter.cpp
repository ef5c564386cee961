#include <cmath>
#include <utility>

#include "fight/figure_painter.h"

namespace assetgen::fight {
namespace {
constexpr double Pi = 3.14159265358979323846;

// Head-local coordinates: x forward in units of the head's half width, y down in units of its half
// height, turned with the head.
struct HeadSpace {
    Vec2 Centre, Forward, Down;
    double Rx, Ry;
    Vec2 operator()(double x, double y) const { return Centre + Forward * (x * Rx) + Down * (y * Ry); }
    std::vector<Vec2> operator()(const std::vector<Vec2>& points) const {
        std::vector<Vec2> out;
        for (Vec2 p : points) out.push_back((*this)(p.X, p.Y));
        return out;
    }
};

HeadSpace HeadOf(const FigureContext& f) {
    return {f.At.Head, Direction(f.At.HeadAngle - 90), Direction(f.At.HeadAngle) * -1.0, f.Bones.HeadRx,
            f.Bones.HeadRy};
}

// A ring around the head from `from` to `to` degrees (0 up, 90 forward), radius alternating
// between base and tip every other point, tips swept back by `sweep` degrees.
std::vector<Vec2> SpikeRing(double from, double to, int spikes, double base, double tip, double sweep) {
    std::vector<Vec2> out;
    const int points = spikes * 2;
    for (int i = 0; i <= points; ++i) {
        const bool isTip = i % 2 == 1;
        const double a = (from + (to - from) * i / points - (isTip ? sweep : 0)) * Pi / 180;
        const double r = isTip ? tip : base;
        out.push_back({std::sin(a) * r, -std::cos(a) * r});
    }
    return out;
}

// Where the hair meets the face, from the back of the neck round to the forehead, where two locks
// fall over it.
const std::vector<Vec2> Hairline = {{-0.75, 0.85}, {-0.35, 0.35}, {-0.05, -0.05}, {0.3, -0.36},
                                    {0.48, -0.34}, {0.58, -0.5},  {0.74, -0.38},  {0.92, -0.55}};

std::vector<Vec2> HairCap(std::vector<Vec2> outer) {
    for (auto it = Hairline.rbegin(); it != Hairline.rend(); ++it) outer.push_back(*it);
    return outer;
}

// The face in profile, drawn for 1x: a brow over an eye whose iris and pupil make one dark mark
// under a heavy lid, a nose that juts with its shadow under it, the jaw shaded under the cheekbone,
// an ear and a mouth, each a pixel or two wide so that it stays in the picture at full speed.
void PaintFace(const FigureContext& f, const HeadSpace& h) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    const double r = h.Rx;
    const Rgb line = MixRgb(ScaleRgb(l.Skin, 0.45), l.Outline, 0.4);
    const Rgb shade = ScaleRgb(l.Skin, 0.76);
    f.Target.Fill(fr.Cap(h(0.0, 0.48), h(0.5, 0.84), r * 0.1, r * 0.07), {shade, false});
    f.Target.Fill(fr.Cap(h(0.32, 0.2), h(0.56, 0.3), r * 0.06, r * 0.05), {shade, false});
    f.Target.Fill(fr.Oval(h(-0.12, 0.1), r * 0.16, r * 0.21, 0), {ScaleRgb(l.Skin, 0.82), false});
    f.Target.Fill(fr.Cap(h(-0.08, 0.0), h(-0.1, 0.2), 0.5, 0.5), {ScaleRgb(l.Skin, 0.6), false});
    FillPart(f.Target, {{fr.Oval(h(1.02, 0.14), r * 0.15, r * 0.18, 0), Lit(l.Skin)}}, l.Outline, 0.8);
    f.Target.Fill(fr.Cap(h(0.8, 0.3), h(0.98, 0.3), 0.55, 0.5), {line, false});
    if (l.GlowingEyes) {
        f.Target.Glow(fr.Map(h(0.62, -0.06)), r * 0.42, l.Eyes, 0.9);
        f.Target.Fill(fr.Cap(h(0.36, -0.24), h(0.92, -0.2), 0.85, 0.65), {l.Outline, false});
        f.Target.Fill(fr.Oval(h(0.62, -0.06), r * 0.24, r * 0.12, 0), {ScaleRgb(l.Eyes, 1.2), false});
    } else if (f.Body.EyesShut) {
        f.Target.Fill(fr.Cap(h(0.42, -0.02), h(0.84, 0.03), 0.85, 0.85), {l.Outline, false});
    } else {
        // White, the iris with a near-black pupil filling most of it, a catch-light and the lid.
        f.Target.Fill(fr.Oval(h(0.64, -0.02), r * 0.3, r * 0.22, 0), {{250, 246, 240}, false});
        f.Target.Fill(fr.Oval(h(0.75, 0.0), r * 0.17, r * 0.23, 0), {l.Eyes, false});
        f.Target.Fill(fr.Oval(h(0.78, 0.01), r * 0.11, r * 0.16, 0), {MixRgb(ScaleRgb(l.Eyes, 0.25), l.Outline, 0.5), false});
        f.Target.Fill(fr.Oval(h(0.71, -0.09), 0.55, 0.55, 0), {{255, 255, 255}, false});
        f.Target.Fill(fr.Cap(h(0.34, -0.21), h(0.96, -0.17), 1.0, 0.75), {l.Outline, false});
        f.Target.Fill(fr.Cap(h(0.52, 0.19), h(0.86, 0.17), 0.4, 0.35), {line, false});
    }
    if (l.Paint)
        f.Target.Fill(fr.Cap(h(0.6, 0.24), h(0.56, 0.46), 0.5, 0.4), {l.BustBand, false});
    if (l.Scar) f.Target.Fill(fr.Cap(h(0.42, -0.5), h(0.58, 0.3), 0.45, 0.4), {{176, 86, 78}, false});
    if (!l.Mask) {
        // The mouth, set firm, and the shade of the lower lip under it.
        f.Target.Fill(fr.Cap(h(0.6, 0.58), h(0.98, 0.52), 0.85, 0.8), {MixRgb(line, {80, 16, 16}, 0.3), false});
        f.Target.Fill(fr.Cap(h(0.72, 0.68), h(0.92, 0.66), 0.45, 0.4), {shade, false});
        // The crease from the nose's wing down past the mouth, as the portraits draw it.
        f.Target.Fill(fr.Cap(h(0.66, 0.16), h(0.74, 0.38), 0.45, 0.4), {line, false});
    }
}

// The brow over the eye, in the hair's colour darkened, drawn over any fringe so the face keeps it:
// heavy and lowered towards the nose, a fighter's frown.
void PaintBrow(const FigureContext& f, const HeadSpace& h) {
    const FighterLook& l = f.Look;
    // Under a helmet's rim only a narrow brow fits, or the rim would hide the eyes.
    if (l.HairStyle == Hair::HornedHelm) {
        f.Target.Fill(f.Place.Cap(h(0.36, -0.36), h(0.94, -0.3), 1.2, 1.0),
                      {MixRgb(l.HairColour, l.Outline, 0.8), false});
        return;
    }
    f.Target.Fill(f.Place.Cap(h(0.32, -0.42), h(0.98, -0.3), 1.45, 1.1),
                  {MixRgb(l.HairColour, l.Outline, 0.55), false});
}

void PaintBeard(const FigureContext& f, const HeadSpace& h) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    const Rgb beard = l.HairColour;
    switch (l.BeardStyle) {
        case Beard::None:
            break;
        case Beard::Full:
            FillPart(f.Target,
                     {{fr.Poly(h({{-0.2, 0.15},
                                  {0.35, 0.52},
                                  {1.05, 0.56},
                                  {1.05, 0.8},
                                  {0.7, 1.25},
                                  {0.2, 1.05},
                                  {-0.25, 0.55}}),
                               3),
                       Lit(beard)}},
                     l.Outline, 1.2);
            break;
        case Beard::Moustache:
            FillPart(f.Target,
                     {{fr.Cap(h(0.55, 0.36), h(1.02, 0.33), 1.6, 1.8), Lit(l.HairColour)},
                      {fr.Cap(h(0.55, 0.36), h(0.5, 0.78), 1.6, 1.0), Lit(l.HairColour)}},
                     l.Outline, 1.0);
            break;
        case Beard::Goatee:
            FillPart(
                f.Target,
                {{fr.Poly(h({{0.65, 0.62}, {1.0, 0.6}, {0.95, 1.15}, {0.75, 1.05}}), 2), Lit(l.HairColour)}},
                l.Outline, 1.0);
            break;
    }
}

void PaintHair(const FigureContext& f, const HeadSpace& h) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    const double sway = f.Body.Sway;
    auto part = [&](std::vector<Vec2> local, Rgb colour, double bevel = 5) {
        FillRimmed(f.Target, {{fr.Poly(h(local), bevel), Lit(colour, 0.25)}}, l.Outline, f.OutlineWidth);
    };
    switch (l.HairStyle) {
        case Hair::Spiky:
            part(HairCap(SpikeRing(-165, 75, 7, 1.0, 1.6, 22 + 6 * sway)), l.HairColour);
            break;
        case Hair::Ponytail:
        case Hair::Long:
            part(HairCap(SpikeRing(-160, 80, 8, 1.08, 1.14, 0)), l.HairColour);
            break;
        case Hair::Bun:
            part(HairCap(SpikeRing(-160, 80, 8, 1.06, 1.1, 0)), l.HairColour);
            FillPart(f.Target,
                     {{fr.Oval(h(-0.45, -0.95), h.Rx * 0.5, h.Ry * 0.42, 0), Lit(l.HairColour, 0.3)}},
                     l.Outline, f.OutlineWidth);
            FillPart(f.Target, {{fr.Cap(h(-0.1, -0.9), h(-0.8, -1.05), 1.6, 1.6), Lit(l.Trim, 0.4)}},
                     l.Outline, 1.0);
            break;
        case Hair::Bald:
            break;
        case Hair::Mohawk:
            part({{0.7, -0.72},
                  {0.95, -1.25},
                  {0.45, -1.02},
                  {0.45, -1.55},
                  {0.02, -1.08},
                  {-0.25, -1.55},
                  {-0.45, -0.95},
                  {-0.9, -1.3},
                  {-0.9, -0.6},
                  {-1.25, -0.6},
                  {-0.95, -0.2},
                  {-0.5, -0.6},
                  {0.2, -0.85}},
                 l.HairColour, 3);
            break;
        case Hair::Swept:
            // Combed straight back from the brow into a mane that lifts behind the head.
            part(HairCap({{0.55, -1.05},
                          {0.1, -1.2},
                          {-0.5, -1.12},
                          {-1.05, -0.8},
                          {-1.55 - 0.2 * sway, -0.7},
                          {-1.3, -0.35},
                          {-1.6 - 0.25 * sway, -0.05},
                          {-1.15, 0.3},
                          {-1.2, 0.7},
                          {-0.8, 0.85}}),
                 l.HairColour);
            break;
        case Hair::Hood: {
            std::vector<Vec2> hood = SpikeRing(-200, 60, 10, 1.3, 1.33, 0);
            hood.push_back({0.72, -0.62});
            hood.push_back({0.42, -0.25});
            hood.push_back({0.35, 0.3});
            hood.push_back({0.6, 1.0});
            hood.push_back({0.4, 1.35});
            part(hood, l.HairColour, 7);
            break;
        }
        case Hair::HornedHelm: {
            // Two horns sweeping out and up from the helmet's sides, the far one darker; as tall as
            // the head is high, so that the face stays where the eye looks for it.
            const Rgb horn{232, 222, 192};
            for (double side : {-1.0, 1.0}) {
                const double x = 0.35 * side - 0.1;
                FillPart(f.Target,
                         {{fr.Poly(h({{x - 0.35, -0.55},
                                      {x + 0.25, -0.75},
                                      {x + 0.55, -1.3},
                                      {x + 0.45, -1.95},
                                      {x + 0.05, -1.35},
                                      {x - 0.3, -1.1}}),
                                   3),
                           Lit(ScaleRgb(horn, side > 0 ? 1.0 : 0.8), 0.3)}},
                         l.Outline, 1.4);
            }
            part(HairCap(SpikeRing(-150, 85, 6, 1.12, 1.15, 0)), l.HairColour, 4);
            FillPart(f.Target,
                     {{fr.Cap(h(-1.05, -0.36), h(1.05, -0.5), 2.2, 2.2), Lit(l.Trim, 0.5)},
                      {fr.Cap(h(0.99, -0.48), h(1.03, 0.1), 1.5, 1.2), Lit(l.Trim, 0.5)}},
                     l.Outline, 1.2);
            break;
        }
    }
    // Strands and a sheen, so that hair reads as hair and not as a cap.
    const bool capped = l.HairStyle == Hair::Spiky || l.HairStyle == Hair::Ponytail ||
                        l.HairStyle == Hair::Long || l.HairStyle == Hair::Bun || l.HairStyle == Hair::Swept;
    if (!capped) return;
    const Rgb strand = MixRgb(l.HairColour, l.Outline, 0.5);
    for (const auto& [from, to] : {std::pair{Vec2{-0.8, -0.2}, Vec2{-0.15, -0.98}}, std::pair{Vec2{-0.45, 0.0}, Vec2{0.3, -0.82}}})
        f.Target.Fill(fr.Cap(h(from.X, from.Y), h(to.X, to.Y), 0.45, 0.4), {strand, false});
    if (l.HairStyle != Hair::Spiky)
        f.Target.Fill(fr.Cap(h(-0.4, -0.86), h(0.25, -0.98), 0.8, 0.5),
                      {MixRgb(l.HairColour, {255, 255, 255}, 0.3), false});
}

void PaintHeadgear(const FigureContext& f, const HeadSpace& h) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    if (l.Mask)
        FillPart(f.Target,
                 {{fr.Poly(h({{0.3, 0.05}, {1.12, 0.1}, {1.05, 0.7}, {0.55, 1.1}, {0.1, 0.85}}), 3),
                   Lit(ScaleRgb(l.HairColour, 0.85))}},
                 l.Outline, 1.2);
    if (l.Band) {
        const double wave = 4 * f.Body.Sway;
        const Vec2 knot = h(-1.0, -0.4);
        FillPart(f.Target,
                 {{fr.Cap(knot, knot + Vec2{-13, 6 + wave}, 2.4, 1.6), Lit(ScaleRgb(l.Hands, 0.85))},
                  {fr.Cap(knot, knot + Vec2{-15, -2 + wave}, 2.4, 1.6), Lit(ScaleRgb(l.Hands, 0.9))},
                  {fr.Cap(h(-1.02, -0.42), h(1.02, -0.55), 2.6, 2.4), Lit(l.Hands)}},
                 l.Outline, 1.2);
    }
    if (l.Crown) {
        FillPart(f.Target,
                 {{fr.Poly(h({{-0.85, -0.72},
                              {-0.6, -1.25},
                              {-0.3, -0.85},
                              {0.05, -1.45},
                              {0.35, -0.9},
                              {0.7, -1.3},
                              {0.9, -0.72}}),
                           2),
                   Lit(l.Trim, 0.5)},
                  {fr.Cap(h(-1.0, -0.62), h(1.0, -0.7), 2.4, 2.4), Lit(l.Trim, 0.5)}},
                 l.Outline, 1.2);
        f.Target.Fill(fr.Oval(h(0.05, -0.72), 1.8, 1.8, 0), {{200, 30, 60}, true, 0.6});
    }
}
}  // namespace

void PaintHairBehind(const FigureContext& f) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    const HeadSpace h = HeadOf(f);
    const double sway = f.Body.Sway;
    if (l.HairStyle == Hair::Ponytail) {
        // It falls along the back of the neck, whichever way the head is turned.
        const Vec2 root = h(-1.0, -0.3);
        const Vec2 mid = h(-1.75 - 0.5 * sway, 0.7);
        const Vec2 end = h(-1.95 - 0.8 * sway, 2.3);
        FillPart(f.Target,
                 {{fr.Cap(root, mid, 5.5, 5.0), Lit(l.HairColour, 0.25)},
                  {fr.Cap(mid, end, 5.0, 2.0), Lit(l.HairColour, 0.25)}},
                 l.Outline, f.OutlineWidth);
        FillPart(f.Target, {{fr.Oval(root, 3.5, 4.5, 0), Lit(l.Trim, 0.4)}}, l.Outline, 1.0);
    } else if (l.HairStyle == Hair::Long) {
        const Vec2 back = h(-1.05, -0.2), crown = h(-0.2, -1.05);
        const double fall = f.Bones.Torso * 0.75;
        FillPart(f.Target,
                 {{fr.Poly({crown, back + Vec2{-4, -2}, back + Vec2{-10 - 12 * sway, fall * 0.6},
                            back + Vec2{-6 - 16 * sway, fall}, back + Vec2{4 - 10 * sway, fall * 0.9},
                            back + Vec2{8, fall * 0.4}, h(0.2, 0.6)},
                           6),
                   Lit(l.HairColour, 0.25)}},
                 l.Outline, f.OutlineWidth);
    } else if (l.HairStyle == Hair::Hood) {
        const Vec2 back = h(-1.2, 0.2);
        FillPart(
            f.Target,
            {{fr.Poly({h(-0.8, -0.6), back + Vec2{-8 - 6 * sway, 18}, back + Vec2{4, 22}, h(0.2, 1.0)}, 5),
              Lit(ScaleRgb(l.HairColour, 0.85))}},
            l.Outline, f.OutlineWidth);
    }
}

void PaintHead(const FigureContext& f) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    const HeadSpace h = HeadOf(f);
    const Vec2 neckTop = h(-0.1, 0.6);
    const double headAngle = -f.At.HeadAngle;
    // No shade band here: the face looks towards the shadow side, and its features need the skin.
    FillRimmed(f.Target,
             {{fr.Cap(f.At.Neck + Direction(f.At.TrunkAngle) * -4.0, neckTop, f.Bones.HeadRx * 0.55,
                      f.Bones.HeadRx * 0.5),
               Lit(ScaleRgb(l.Skin, 0.9))},
              {fr.Oval(h.Centre, h.Rx, h.Ry, headAngle), Lit(l.Skin, 0.1)},
              {fr.Oval(h(0.3, 0.45), h.Rx * 0.72, h.Ry * 0.55, headAngle), Lit(l.Skin, 0.05)}},
             l.Outline, f.OutlineWidth);
    PaintFace(f, h);
    PaintBeard(f, h);
    PaintHair(f, h);
    PaintHeadgear(f, h);
    PaintBrow(f, h);
}

}  // namespace assetgen::fight
