/*
 * Renders a fighter's bust into an image and outlines it with light. BustPainter works in head
 * units that BustFrame maps to pixels, and Paint draws its layers back to front: back hair and
 * collar, torso, neck, head, face, front hair, then headgear. Later layers cover earlier ones.
 * DrawBust runs the painter through DrawLayer over black and over white to recover each pixel's
 * colour and coverage. It then brightens the edges that face the rim light and the key light
 * before blending into the caller's image. DrawClipped uses the same two-pass trick to keep detail
 * strokes inside a shape.
 */
#include "screens/bust.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "screens/raster.h"

namespace assetgen::screens {
namespace {

// A picture drawn apart: its colour where something was drawn, and how much was (0 to 1). Drawn
// twice, over black and over white, the difference gives the coverage of every pixel exactly.
struct Layer {
    // Colour with the coverage divided back out, so a half-covered edge pixel still holds its full
    // colour; pixels under the coverage threshold keep the newly constructed image's value.
    Image Colour;
    // Coverage per pixel, row-major: the index of (x, y) is y * width + x.
    std::vector<double> Alpha;
};
// `draw` is called twice and must paint exactly the same thing both times, since coverage comes
// from comparing the two results.
Layer DrawLayer(int width, int height, const std::function<void(Image&)>& draw) {
    Image onBlack(width, height), onWhite(width, height, {255, 255, 255});
    draw(onBlack);
    draw(onWhite);
    Layer layer{Image(width, height), std::vector<double>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb b = onBlack.At(x, y), w = onWhite.At(x, y);
            // Over black a pixel is a*C; over white it is a*C + (1-a)*255, so white minus black is
            // (1-a)*255 per channel, averaged over the three channels here. For example, coverage
            // 0.5 of channel value 200 gives 100 on black and about 227 on white; the difference
            // of 127 yields a of about 0.502.
            const double a =
                std::clamp(1 - ((w.R - b.R) + (w.G - b.G) + (w.B - b.B)) / (3 * 255.0), 0.0, 1.0);
            layer.Alpha[static_cast<size_t>(y) * width + x] = a;
            // Below about one step in 255 the coverage is too small to divide by; the on-black
            // colour would only be noise. In the example above, 100 / 0.502 gives back about 199.
            if (a > 0.004)
                layer.Colour.At(x, y) = {static_cast<uint8_t>(std::min(255.0, b.R / a)),
                                         static_cast<uint8_t>(std::min(255.0, b.G / a)),
                                         static_cast<uint8_t>(std::min(255.0, b.B / a))};
        }
    return layer;
}

// Lays what `draw` paints over the image only inside `clip`: strands, folds and sheen that
// stay within their shape without tracing its outline.
void DrawClipped(Image& image, const std::vector<Pt>& clip, const std::function<void(Image&)>& draw) {
    // The detail is rendered on its own first, so its coverage can be scaled by the mask before it
    // touches the image.
    const Layer detail = DrawLayer(image.Width(), image.Height(), draw);
    Image mask(image.Width(), image.Height());
    FillPolygon(mask, clip, Rgb{255, 255, 255});
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // The mask's red channel, 0 to 255, scales the detail's coverage, so strands and folds
            // fade out wherever the clip shape's fill stops.
            const double a =
                detail.Alpha[static_cast<size_t>(y) * image.Width() + x] * mask.At(x, y).R / 255.0;
            if (a > 0) image.Blend(x, y, detail.Colour.At(x, y), a);
        }
}

// Draws in head units: the head spans x -1..1 with its centre at (0, 0), y grows downwards.
class BustPainter {
public:
    // Holds references to the image and the look, so both must outlive the painter; DrawBust
    // builds and uses it within a single expression.
    BustPainter(Image& image, const FighterLook& look, BustFrame frame)
        : image_(image), look_(look), f_(frame) {}

    // The order is the depth order: the back layer goes first so the torso and head cover it, and
    // the front hair goes after the face so a fringe lies over the brows.
    void Paint() {
        BackLayer();
        Torso();
        Neck();
        Head();
        Face();
        FrontHair();
        Extras();
    }

private:
    // Maps head units to pixels. With CentreX 100 and Unit 20, x = 0.5 maps to 110.
    Pt P(double x, double y) const { return {f_.CentreX + x * f_.Unit, f_.CentreY + y * f_.Unit}; }
    // Maps each point to pixels and keeps the straight edges between them; no corners are rounded.
    std::vector<Pt> Ring(std::initializer_list<Pt> units) const {
        std::vector<Pt> out;
        for (const Pt& u : units) out.push_back(P(u.X, u.Y));
        return out;
    }
    // A closed outline through the points, each corner rounded by a curve.
    std::vector<Pt> Smooth(std::initializer_list<Pt> units) const {
        // The list must not be empty: the outline starts at the midpoint between the last point
        // and the first.
        std::vector<Pt> pts(units);
        std::vector<Pt> out;
        const size_t n = pts.size();
        auto mid = [](Pt a, Pt b) { return Pt{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; };
        out.push_back(P(mid(pts[n - 1], pts[0]).X, mid(pts[n - 1], pts[0]).Y));
        for (size_t i = 0; i < n; ++i) {
            const Pt c = pts[i], m = mid(pts[i], pts[(i + 1) % n]);
            const Pt a = out.back();
            const Pt cp = P(c.X, c.Y), mp = P(m.X, m.Y);
            // The control points lie two thirds of the way from each end towards the corner. This
            // gives the curve a quadratic Bézier shape, with the given point as its control point.
            // The outline therefore passes through every edge midpoint but never through the
            // corners themselves.
            AppendCurve(out, {a.X + (cp.X - a.X) * 2 / 3, a.Y + (cp.Y - a.Y) * 2 / 3},
                        {mp.X + (cp.X - mp.X) * 2 / 3, mp.Y + (cp.Y - mp.Y) * 2 / 3}, mp, 8);
        }
        return out;
    }
    // Turns a length in head units into pixels, with no offset.
    double U(double v) const { return v * f_.Unit; }
    // Lit from the upper right: the lower left of a form falls into shade.
    Shader Lit(Rgb base, double cx, double cy, double radius, double depth = 0.38) const {
        const Pt c = P(cx, cy);
        const double r = U(radius);
        // Captures the centre, radius, colour and depth by value, so the returned shader stays
        // valid after this call returns.
        return [=](double x, double y) {
            // Projects the pixel's offset from the form's centre onto the direction towards the
            // lower left, in radii: t grows positive into the shade and negative towards the
            // light.
            const double t = ((c.X - x) * 0.8 + (y - c.Y) * 0.6) / r;
            // Half a soft gradient, half a cel band whose edge is the terminator.
            const double soft = std::clamp(t * 0.6 + 0.3, 0.0, 1.0);
            // The band steps from 0 to 1 while `soft` runs from 0.38 to 0.48, which gives a hard
            // terminator edge.
            const double band = std::clamp((soft - 0.38) / 0.1, 0.0, 1.0);
            // At the centre, t = 0, soft is 0.3 and band is 0, so the factor is 1 - 0.38 * 0.165,
            // about 0.94. One radius into the shade, soft is 0.9 and band is 1, giving about 0.64.
            // One radius towards the light, both are 0 and the highlight term gives 1.2.
            return Scale(base, 1.0 - depth * (0.55 * soft + 0.45 * band) + 0.2 * std::clamp(-t, 0.0, 1.0));
        };
    }

    // Everything here is painted before the torso and head, so only the parts that stick out past
    // them stay visible.
    void BackLayer() {
        const Rgb hair = look_.HairColour;
        // The first fill is the lit outer collar; the second, smaller and at 0.3 brightness, is
        // its dark inner face.
        if (look_.Clothes == Garb::Mantle) {
            // The mantle's standing collar rises behind the head.
            FillPolygon(
                image_,
                Smooth({{-3.0, 2.6}, {-2.3, -0.6}, {-1.5, -0.2}, {1.4, -0.2}, {2.3, -0.5}, {2.9, 2.6}}),
                Lit(Scale(look_.Costume, 0.55), 0, 0.5, 3));
            FillPolygon(image_,
                        Smooth({{-2.5, 2.4}, {-2.0, -0.2}, {-1.4, 0.3}, {1.4, 0.3}, {2.0, -0.1}, {2.4, 2.4}}),
                        Scale(look_.Costume, 0.3));
        }
        // Long hair falls behind the head and past the shoulders; Extras and FrontHair draw
        // nothing for this part.
        if (look_.HairStyle == Hair::Long)
            FillPolygon(image_,
                        Smooth({{-0.9, -1.1},
                                {-1.6, 0.0},
                                {-1.8, 2.0},
                                {-1.9, 3.3},
                                {-0.6, 3.1},
                                {0.2, 1.6},
                                {0.6, 0.2}}),
                        Lit(Scale(hair, 0.8), -0.6, 0.8, 2.5));
        if (look_.HairStyle == Hair::Ponytail)
            FillPolygon(image_,
                        Smooth({{-0.7, -0.7},
                                {-1.6, -0.6},
                                {-2.2, 0.6},
                                {-2.3, 2.2},
                                {-1.7, 1.2},
                                {-1.3, 0.2},
                                {-0.6, 0.1}}),
                        Lit(Scale(hair, 0.85), -1.5, 0.5, 1.8));
        // Only the tails behind the head are drawn here; Extras draws the band itself, under the
        // same condition, after the front hair.
        if (look_.Band && look_.HairStyle == Hair::Spiky) {
            // Headband tails blowing back.
            FillPolygon(
                image_,
                Smooth({{-0.8, -0.45}, {-1.7, -0.2}, {-2.5, 0.3}, {-2.0, 0.15}, {-1.4, 0.0}, {-0.8, -0.15}}),
                Scale(look_.BustBand, 0.8));
            FillPolygon(
                image_,
                Smooth({{-0.8, -0.35}, {-1.5, 0.2}, {-2.1, 0.9}, {-1.7, 0.6}, {-1.2, 0.3}, {-0.7, -0.1}}),
                Scale(look_.BustBand, 0.7));
        }
        // The back of the hood, which covers the head's outline; FrontHair later draws the front
        // rim with its face opening.
        if (look_.HairStyle == Hair::Hood)
            FillPolygon(image_,
                        Smooth({{-1.45, -0.9},
                                {-0.4, -1.6},
                                {0.9, -1.25},
                                {1.25, 0.2},
                                {1.0, 1.6},
                                {-1.6, 2.2},
                                {-1.8, 0.6}}),
                        Lit(look_.HairColour, 0, -0.2, 1.8));
    }

    // Cloth folds falling from the shoulders: a shadowed crease with a lit ridge beside it, on the
    // side towards the light.
    void Folds(const std::vector<Pt>& body, double w) {
        // Each fold is a crease stroke with a brighter ridge stroke, at 1.28 brightness, beside
        // it.
        const Rgb crease = Scale(look_.Costume, 0.6), ridge = Scale(look_.Costume, 1.28);
        // Only the x of the outer folds is scaled by the shoulder width `w`; the third fold stays
        // near the chest centre whatever the build.
        const struct {
            Pt A, B, C;
        } folds[] = {{{-2.5 * w, 2.3}, {-2.0 * w, 3.6}, {-1.7 * w, 5.6}},
                     {{-3.1 * w, 3.3}, {-2.7 * w, 4.8}, {-2.6 * w, 6.8}},
                     {{-1.5, 2.6}, {-1.1, 3.8}, {-1.2, 5.0}},
                     {{2.3 * w, 2.3}, {1.9 * w, 3.4}, {1.8 * w, 5.2}},
                     {{2.9 * w, 3.5}, {2.6 * w, 4.9}, {2.6 * w, 6.6}}};
        // The strokes are clipped to the body outline, so folds near the sleeves never cross the
        // silhouette.
        DrawClipped(image_, body, [&](Image& layer) {
            for (const auto& f : folds) {
                std::vector<Pt> path = {P(f.A.X, f.A.Y)};
                AppendCurve(path, P(f.B.X, f.B.Y), P(f.B.X, f.B.Y), P(f.C.X, f.C.Y), 10);
                std::vector<Pt> lit;
                // The ridge is offset right and up, towards the key light, and drawn before the
                // crease so the crease lies over its lower edge. The max widths keep both strokes
                // visible at small units.
                for (const Pt& p : path) lit.push_back({p.X + U(0.09), p.Y - U(0.03)});
                StrokePath(layer, lit, std::max(0.8, U(0.06)), ridge);
                StrokePath(layer, path, std::max(1.0, U(0.1)), crease);
            }
        });
    }

    void Torso() {
        // Shoulder width scales only the outer shoulder and hem points; the points beside the neck
        // stay fixed, so the neck always fits.
        const double w = look_.BustShoulders;
        const auto body = Smooth({{-0.6, 1.45},
                                  {-2.6 * w, 2.0},
                                  {-3.3 * w, 2.9},
                                  {-3.6 * w, 7.0},
                                  {3.4 * w, 7.0},
                                  {3.1 * w, 2.8},
                                  {2.4 * w, 1.95},
                                  {0.7, 1.45}});
        // A vest leaves the chest bare: the body takes the skin colour and gets no cloth folds.
        const bool bare = look_.Clothes == Garb::Vest;
        FillPolygon(image_, body, Lit(bare ? look_.Skin : look_.Costume, 0, 3.5, 3.5, 0.45));
        if (!bare) Folds(body, w);
        switch (look_.Clothes) {
            case Garb::Gi: {
                // A skin-coloured V for the open neckline, then two lapels in trim over its edges;
                // the second lapel is a little darker.
                FillPolygon(image_, Ring({{-0.45, 1.6}, {0.75, 1.6}, {0.3, 4.2}}),
                            Lit(look_.Skin, 0.1, 2.4, 1.5));
                StrokePath(image_, {P(-0.6, 1.5), P(0.3, 4.3)}, U(0.42), look_.Trim);
                StrokePath(image_, {P(0.85, 1.5), P(0.25, 3.6)}, U(0.42), Scale(look_.Trim, 0.85));
                break;
            }
            case Garb::Vest: {
                // Chest and arms bare, with a little modelling of the muscles.
                StrokePath(image_, {P(-0.1, 2.7), P(0.5, 3.1), P(1.3, 2.8)}, U(0.08),
                           Scale(look_.Skin, 0.75));
                StrokePath(image_, {P(0.3, 2.5), P(0.35, 4.2)}, U(0.06), Scale(look_.Skin, 0.78));
                // The two open vest panels, each lit from its own side's centre, with trim strokes
                // down their inner edges.
                FillPolygon(image_,
                            Smooth({{-2.5 * w, 2.2},
                                    {-0.9, 1.6},
                                    {-0.4, 3.2},
                                    {-0.6, 7.0},
                                    {-3.0 * w, 7.0},
                                    {-3.2 * w, 3.2}}),
                            Lit(look_.Costume, -1.5, 3.5, 2.5));
                FillPolygon(
                    image_,
                    Smooth(
                        {{2.2 * w, 2.1}, {1.0, 1.6}, {1.4, 3.4}, {1.3, 7.0}, {3.0 * w, 7.0}, {3.0 * w, 3.0}}),
                    Lit(look_.Costume, 2, 3.5, 2.5));
                StrokePath(image_, {P(-0.9, 1.6), P(-0.45, 3.2), P(-0.6, 7.0)}, U(0.18), look_.Trim);
                StrokePath(image_, {P(1.0, 1.6), P(1.4, 3.4), P(1.3, 7.0)}, U(0.18), look_.Trim);
                break;
            }
            case Garb::Armour:
            case Garb::Mantle: {
                const Rgb metal = look_.Trim;
                // A gorget plate below the neck. Armour and Mantle share these metal parts; only
                // Mantle adds the gem.
                FillPolygon(image_, Smooth({{-1.4, 1.5}, {1.5, 1.5}, {1.6, 2.6}, {0.1, 3.1}, {-1.5, 2.6}}),
                            Lit(metal, 0, 2, 1.6));
                // For each shoulder, a darker, larger ellipse is drawn first as the pauldron's
                // rim. A smaller lit one, shifted upwards, sits over it, followed by three rivets
                // at 1.4 brightness.
                for (double side : {-1.0, 1.0}) {
                    const double cx = side * 2.55 * w;
                    FillEllipse(image_, P(cx, 2.55).X, P(cx, 2.55).Y, U(1.1 * w), U(0.8),
                                Lit(Scale(metal, 0.5), cx, 2.5, 1.1, 0.6));
                    FillEllipse(image_, P(cx, 2.45).X, P(cx, 2.45).Y, U(1.0 * w), U(0.68),
                                Lit(metal, cx + 0.3, 2.2, 1.0, 0.6));
                    for (double k : {-0.55, 0.0, 0.55})
                        FillEllipse(image_, P(cx + k * w, 2.85).X, P(cx + k * w, 2.85).Y, U(0.08), U(0.08),
                                    Scale(metal, 1.4));
                }
                // A round gem at the centre of the gorget, graded from a light centre up and to
                // the right.
                if (look_.Clothes == Garb::Mantle)
                    FillEllipse(image_, P(0.1, 2.55).X, P(0.1, 2.55).Y, U(0.28), U(0.28),
                                RadialGradient(P(0.2, 2.45).X, P(0.2, 2.45).Y, U(0.3), {255, 120, 140},
                                               {140, 0, 30}));
                break;
            }
            case Garb::Robe: {
                // A collar band at the neck, then a sash falling across the chest to the hem.
                FillPolygon(image_, Ring({{-0.85, 1.25}, {0.9, 1.3}, {1.0, 2.1}, {-0.95, 2.1}}),
                            Lit(look_.Trim, 0, 1.6, 1.2));
                StrokePath(image_, {P(0.8, 2.1), P(-0.2, 4.0), P(-0.5, 7.0)}, U(0.35), look_.Trim);
                break;
            }
        }
    }

    void Neck() {
        // Broad fighters, with shoulders above 1.1, get a neck 0.12 wider on each side. The base
        // then spans -0.77 to 0.72 instead of -0.65 to 0.6.
        const double thick = look_.BustShoulders > 1.1 ? 0.12 : 0.0;
        FillPolygon(
            image_,
            Ring({{-0.55 - thick, 0.7}, {0.45 + thick, 0.8}, {0.6 + thick, 1.6}, {-0.65 - thick, 1.6}}),
            Lit(Scale(look_.Skin, 0.82), 0, 1.2, 1));
        // The collar is drawn after the neck so it covers the neck's lower edge.
        if (look_.Clothes == Garb::Robe || look_.Clothes == Garb::Armour || look_.Clothes == Garb::Mantle) {
            const Rgb collar = look_.Clothes == Garb::Robe ? look_.Trim : Scale(look_.Trim, 0.8);
            FillPolygon(
                image_,
                Smooth({{-0.9, 1.25}, {0.1, 1.45}, {0.95, 1.3}, {1.0, 1.9}, {0.1, 2.05}, {-1.0, 1.9}}),
                Lit(collar, 0.1, 1.6, 1.1));
        }
    }

    // The head is one smoothed outline of 14 points, lit from a little right of and above its
    // centre; the ear and the cheek shade go on top of it.
    void Head() {
        const auto skin = Lit(look_.Skin, 0.3, -0.2, 1.3);
        FillPolygon(image_,
                    Smooth({{-0.95, -0.2},
                            {-0.85, -1.05},
                            {0.1, -1.35},
                            {0.9, -0.95},
                            {1.0, -0.35},
                            {1.02, 0.05},
                            {1.14, 0.36},
                            {0.98, 0.5},
                            {1.0, 0.7},
                            {0.86, 1.02},
                            {0.5, 1.2},
                            {-0.15, 1.02},
                            {-0.6, 0.7},
                            {-0.92, 0.3}}),
                    skin);
        // The ear, on the side turned away from the light.
        FillEllipse(image_, P(-0.5, 0.15).X, P(-0.5, 0.15).Y, U(0.17), U(0.27), Scale(look_.Skin, 0.8));
        // The inner ear: a smaller, darker ellipse nudged towards the face.
        FillEllipse(image_, P(-0.48, 0.15).X, P(-0.48, 0.15).Y, U(0.07), U(0.15), Scale(look_.Skin, 0.6));
        // Shade under the cheekbone and along the jaw.
        FillPolygon(image_, Smooth({{-0.2, 0.45}, {0.25, 0.55}, {0.35, 0.95}, {-0.1, 0.98}, {-0.4, 0.7}}),
                    [&](double x, double y) { return Scale(skin(x, y), 0.96); });
    }

    void Eye(double cx, double cy, double halfWidth, double halfHeight) {
        const Pt c = P(cx, cy);
        // The points are scaled from the eye's half sizes, so each eye keeps the same almond shape
        // at any size.
        const auto almond = Smooth({{cx - halfWidth, cy},
                                    {cx, cy - halfHeight * 1.2},
                                    {cx + halfWidth, cy - halfHeight * 0.2},
                                    {cx, cy + halfHeight}});
        // Glowing eyes tint the whole almond with the eye colour instead of white, brighten the
        // iris, and get no pupil.
        FillPolygon(image_, almond, look_.GlowingEyes ? Scale(look_.Eyes, 0.7) : Rgb{245, 240, 232});
        const double ir = U(halfHeight * 0.95);
        FillEllipse(image_, c.X + U(halfWidth * 0.25), c.Y, ir * 0.8, ir,
                    look_.GlowingEyes ? Scale(look_.Eyes, 1.5) : look_.Eyes);
        if (!look_.GlowingEyes)
            FillEllipse(image_, c.X + U(halfWidth * 0.3), c.Y, ir * 0.42, ir * 0.5, Rgb{16, 10, 8});
        // The catch-light of the key light, up and towards it: the eye looks wet and alive.
        const double glint = std::max(0.6, ir * 0.32);
        // The glint has a minimum size of 0.6 px so it survives at small units; it sits up and to
        // the right of the iris, towards the key light.
        FillEllipse(image_, c.X + U(halfWidth * 0.3) + ir * 0.38, c.Y - ir * 0.42, glint, glint,
                    Rgb{255, 252, 240});
        StrokePath(
            image_,
            {P(cx - halfWidth, cy), P(cx, cy - halfHeight * 1.05), P(cx + halfWidth, cy - halfHeight * 0.25)},
            U(0.08), Scale(look_.Skin, 0.3));
        StrokePath(
            image_,
            {P(cx - halfWidth * 0.6, cy + halfHeight * 0.8), P(cx + halfWidth * 0.5, cy + halfHeight * 0.9)},
            U(0.03), Scale(look_.Skin, 0.7));
    }

    void Face() {
        const Rgb line = Scale(look_.Skin, 0.5);
        // The eye at x 0.22 is drawn wider than the one at 0.78, so the two eyes differ in size.
        Eye(0.22, 0.05, 0.2, 0.1);
        Eye(0.78, 0.04, 0.12, 0.09);
        // Brows drawn down towards the nose: every fighter looks ready.
        const Rgb brow = look_.HairStyle == Hair::Bald || look_.HairStyle == Hair::Mohawk
                             ? Scale(look_.HairColour, 0.8)
                             : Scale(look_.HairColour, 0.7);
        StrokePath(image_, {P(-0.05, -0.2), P(0.25, -0.2), P(0.48, -0.1)}, U(0.11), brow);
        StrokePath(image_, {P(0.68, -0.1), P(0.8, -0.16), P(0.92, -0.15)}, U(0.09), brow);
        // A mask covers the nose and mouth, so their lines are left out when one is worn.
        if (!look_.Mask) {
            StrokePath(image_, {P(0.6, 0.05), P(0.72, 0.32), P(0.88, 0.43)}, U(0.06),
                       Scale(look_.Skin, 0.72));
            StrokePath(image_, {P(0.5, 0.74), P(0.7, 0.72), P(0.88, 0.7)}, U(0.07), line);
            StrokePath(image_, {P(0.55, 0.84), P(0.75, 0.84)}, U(0.05), Scale(look_.Skin, 0.85));
        }
        if (look_.Paint)
            for (double x : {0.12, 0.28, 0.72})
                FillPolygon(image_, Ring({{x, 0.22}, {x + 0.07, 0.22}, {x + 0.05, 0.48}, {x - 0.01, 0.48}}),
                            look_.BustBand);
        if (look_.Scar)
            StrokePath(image_, {P(0.05, -0.35), P(0.2, 0.0), P(0.35, 0.42)}, U(0.05), {170, 90, 80});
        switch (look_.BeardStyle) {
            case Beard::Full:
                FillPolygon(image_,
                            Smooth({{-0.55, 0.35},
                                    {0.05, 0.62},
                                    {0.5, 0.62},
                                    {0.98, 0.58},
                                    {1.02, 0.9},
                                    {0.7, 1.5},
                                    {0.1, 1.55},
                                    {-0.5, 1.05}}),
                            Lit(look_.HairColour, 0.3, 1.0, 1.2));
                StrokePath(image_, {P(0.55, 0.78), P(0.9, 0.76)}, U(0.07), Scale(look_.HairColour, 0.4));
                break;
            case Beard::Goatee:
                FillPolygon(image_, Smooth({{0.45, 0.9}, {0.9, 0.88}, {0.85, 1.2}, {0.7, 1.6}, {0.45, 1.2}}),
                            Lit(look_.HairColour, 0.6, 1.1, 0.6));
                StrokePath(image_, {P(0.45, 0.66), P(0.7, 0.6), P(0.95, 0.62)}, U(0.1), look_.HairColour);
                break;
            case Beard::Moustache:
                StrokePath(image_, {P(0.35, 1.05), P(0.45, 0.66), P(0.7, 0.58), P(0.95, 0.62)}, U(0.12),
                           look_.HairColour);
                break;
            case Beard::None:
                break;
        }
        // The mask goes on after the beard, so it covers the lower face and any beard under it.
        if (look_.Mask) {
            FillPolygon(image_,
                        Smooth({{-0.45, 0.25},
                                {0.4, 0.2},
                                {1.1, 0.22},
                                {1.12, 0.6},
                                {0.85, 1.1},
                                {0.4, 1.28},
                                {-0.2, 1.1},
                                {-0.6, 0.7}}),
                        Lit(Scale(look_.HairColour, 0.7), 0.3, 0.7, 1.0));
            StrokePath(image_, {P(-0.45, 0.25), P(0.4, 0.2), P(1.1, 0.22)}, U(0.08), look_.Trim);
        }
    }

    // Strands combed from `crown` (head units) out to the edge, darker than the hair, and a band of
    // sheen broken into strands where the key light falls on the crown.
    void HairDetail(const std::vector<Pt>& ring, Pt crown) {
        // Uses only the hair colour and the outline that was filled; the strands are clipped to
        // that outline.
        const Rgb hair = look_.HairColour;
        // Judged by the grey level of the hair colour: a red channel below 80 after Grey counts as
        // dark.
        const bool dark = Grey(hair).R < 80;
        // Dark hair shows its strands by the light on them, fair hair by the shade between them.
        const Rgb strand = dark ? Mix(hair, {200, 210, 230}, 0.28) : Scale(hair, 0.62);
        // On dark hair the sheen is the sky's cool blue, so that it never reads as skin between strands.
        const Rgb sheen = dark ? Mix(hair, {150, 176, 230}, 0.32) : Mix(hair, {255, 250, 236}, 0.45);
        const Pt from = P(crown.X, crown.Y);
        // The spacing between strands along the outline, at least 2.4 px, so that small busts do
        // not turn into a solid smear.
        const double gap = std::max(2.4, U(0.17));
        DrawClipped(image_, ring, [&](Image& layer) {
            // A crescent of sheen over the crown on the side of the key light.
            std::vector<Pt> band;
            // The outer arc has radius 1.02 and runs from -0.75 pi to -0.3 pi, that is from the
            // upper left to the upper right of the crown.
            for (int i = 0; i <= 16; ++i) {
                const double t = -M_PI * (0.75 - 0.45 * i / 16.0);
                band.push_back(P(0.15 + 1.02 * std::cos(t), -0.2 + 1.02 * std::sin(t)));
            }
            // The inner arc has radius 0.8 and a slightly shifted centre, and is walked back the
            // other way. Together the two arcs close into a crescent, widest where the centres
            // differ.
            for (int i = 16; i >= 0; --i) {
                const double t = -M_PI * (0.75 - 0.45 * i / 16.0);
                band.push_back(P(0.22 + 0.8 * std::cos(t), -0.12 + 0.8 * std::sin(t)));
            }
            FillPolygon(layer, band, sheen);
            // Starting at `gap` puts a strand on the first vertex; after that, a strand is drawn
            // only once the outline walked since the last one reaches `gap`.
            double travelled = gap;
            for (size_t i = 0; i < ring.size(); ++i) {
                const Pt& a = ring[i];
                const Pt& b = ring[(i + 1) % ring.size()];
                travelled += std::hypot(b.X - a.X, b.Y - a.Y);
                // Strands can only start at outline vertices, so the spacing is at least `gap`,
                // rounded up to the next vertex.
                if (travelled < gap) continue;
                travelled = 0;
                // A strand bows a little, as hair lies over the skull.
                const Pt mid{(from.X + a.X) / 2 + (a.Y - from.Y) * 0.12,
                             (from.Y + a.Y) / 2 - (a.X - from.X) * 0.12};
                // The strand starts a quarter of the way out from the crown and ends 5% past the
                // outline, so the clip, not the stroke's end, makes its tip.
                std::vector<Pt> path = {{from.X + (a.X - from.X) * 0.25, from.Y + (a.Y - from.Y) * 0.25}};
                AppendCurve(path, mid, mid, {a.X + (a.X - from.X) * 0.05, a.Y + (a.Y - from.Y) * 0.05}, 8);
                StrokePath(layer, path, std::max(0.6, U(0.04)), strand);
            }
        });
    }

    void FrontHair() {
        const Rgb hair = look_.HairColour;
        const auto shade = Lit(hair, 0.2, -0.6, 1.4, 0.5);
        switch (look_.HairStyle) {
            case Hair::Spiky: {
                std::vector<Pt> ring;
                // Spikes all around the crown, swept back.
                for (int i = 0; i <= 18; ++i) {
                    const double a = M_PI * (0.95 + 1.1 * i / 18.0);
                    // 19 points around the crown, from 0.95 pi to 2.05 pi: odd ones are spike tips
                    // at radius 1.65, pushed back by 0.35; even ones are roots at 1.08. For
                    // example, i = 9 points straight up and lands at (-0.35, about -1.62).
                    const double r = i % 2 ? 1.65 : 1.08;
                    const double sweep = i % 2 ? -0.35 : 0;
                    ring.push_back(P(std::cos(a) * r + sweep, std::sin(a) * r * 0.95 - 0.05));
                }
                // These points walk back along the hairline from right to left, so the tips and
                // the hairline close into one shape.
                for (Pt u : {Pt{1.0, -0.3}, Pt{0.85, -0.15}, Pt{0.75, -0.5}, Pt{0.55, -0.1}, Pt{0.35, -0.55},
                             Pt{0.1, -0.2}, Pt{-0.2, -0.55}, Pt{-0.6, 0.0}, Pt{-0.8, 0.35}})
                    ring.push_back(P(u.X, u.Y));
                FillPolygon(image_, ring, shade);
                HairDetail(ring, {-0.1, -0.3});
                break;
            }
            case Hair::Long:
            case Hair::Ponytail:
            case Hair::Bun:
            case Hair::Swept: {
                // Since y grows downwards, long hair's fringe at -0.3 hangs lower than the -0.5 of
                // the other styles.
                const double fringe = look_.HairStyle == Hair::Long ? -0.3 : -0.5;
                const auto ring = Smooth({{-1.05, 0.45},
                                          {-1.1, -0.7},
                                          {-0.3, -1.45},
                                          {0.6, -1.3},
                                          {1.08, -0.75},
                                          {1.0, fringe + 0.05},
                                          {0.6, fringe},
                                          {0.2, fringe - 0.1},
                                          {-0.3, -0.3},
                                          {-0.7, 0.35}});
                FillPolygon(image_, ring, shade);
                HairDetail(ring, {0.9, -0.45});
                if (look_.HairStyle == Hair::Bun) {
                    FillEllipse(image_, P(-0.35, -1.45).X, P(-0.35, -1.45).Y, U(0.45), U(0.38),
                                Lit(hair, -0.3, -1.5, 0.5));
                    StrokeLine(image_, P(-1.0, -1.2), P(0.4, -1.8), U(0.08), look_.Trim);
                }
                break;
            }
            case Hair::Mohawk: {
                std::vector<Pt> ring = {P(-0.9, -0.3)};
                // Nine points along the crest from x -0.9 to 0.7, arched up by as much as 0.45 in
                // the middle. Odd points are raised 0.35 and pulled back 0.25 as spikes; even ones
                // drop 0.1. For example, i = 4 gives (-0.1, -1.65).
                for (int i = 0; i <= 8; ++i) {
                    const double t = i / 8.0;
                    const double x = -0.9 + 1.6 * t;
                    const double top = -1.3 - 0.45 * std::sin(M_PI * t);
                    ring.push_back(P(x - (i % 2 ? 0.25 : 0), i % 2 ? top - 0.35 : top + 0.1));
                }
                ring.push_back(P(0.7, -1.05));
                ring.push_back(P(-0.2, -1.0));
                FillPolygon(image_, ring, shade);
                HairDetail(ring, {0.3, -0.9});
                break;
            }
            case Hair::Hood:
                // The outer hood outline and an inner outline around the face go to a single fill
                // call as two outlines.
                FillPolygon(image_,
                            std::vector<std::vector<Pt>>{Smooth({{-1.5, -0.7},
                                                                 {-0.5, -1.7},
                                                                 {0.9, -1.4},
                                                                 {1.35, -0.4},
                                                                 {1.3, 0.4},
                                                                 {0.9, 1.25},
                                                                 {-0.3, 1.45},
                                                                 {-1.3, 1.2}}),
                                                         Smooth({{-0.25, -0.55},
                                                                 {0.6, -0.7},
                                                                 {1.2, -0.2},
                                                                 {1.15, 0.6},
                                                                 {0.6, 1.15},
                                                                 {0.0, 0.9},
                                                                 {-0.3, 0.2}})},
                            Lit(hair, 0.3, -0.3, 1.5));
                break;
            case Hair::HornedHelm: {
                // For this style the hair colour serves as the helm's metal; the horns keep a
                // fixed bone colour.
                const Rgb metal = hair;
                for (double side : {-1.0, 1.0}) {
                    // The left horn starts further out from the centre than the right one. The
                    // first curve sweeps out and up to the tip, and the second returns along the
                    // inner edge.
                    const double base = side < 0 ? -0.75 : 0.65;
                    std::vector<Pt> horn = {P(base - 0.2, -0.75)};
                    AppendCurve(horn, P(base + side * 0.9, -0.9), P(base + side * 1.2, -1.6),
                                P(base + side * 0.9, -2.3));
                    AppendCurve(horn, P(base + side * 0.8, -1.6), P(base + side * 0.5, -1.2),
                                P(base + 0.25, -1.05));
                    FillPolygon(image_, horn, Lit({226, 214, 188}, base, -1.5, 1.0, 0.5));
                }
                FillPolygon(image_,
                            Smooth({{-1.1, 0.3},
                                    {-1.15, -0.7},
                                    {-0.2, -1.5},
                                    {0.7, -1.35},
                                    {1.15, -0.7},
                                    {1.1, -0.15},
                                    {0.55, -0.2},
                                    {0.1, -0.25},
                                    {-0.4, -0.1},
                                    {-0.55, 0.45}}),
                            Lit(metal, 0.3, -0.9, 1.3, 0.5));
                // The polished dome catches the key light in one hard streak.
                StrokePath(image_, {P(0.05, -1.3), P(0.5, -1.2), P(0.85, -0.9)}, U(0.09),
                           Mix(metal, {255, 255, 255}, 0.7));
                StrokePath(image_, {P(-1.05, -0.35), P(-0.1, -0.45), P(1.12, -0.3)}, U(0.16), look_.Trim);
                StrokeLine(image_, P(0.95, -0.3), P(1.02, 0.35), U(0.16), Scale(metal, 1.2));
                break;
            }
            case Hair::Bald:
                // A single highlight on the scalp, towards the key light.
                FillEllipse(image_, P(0.3, -0.95).X, P(0.3, -0.95).Y, U(0.3), U(0.12),
                            Scale(look_.Skin, 1.18));
                break;
        }
    }

    void Extras() {
        // The band goes on after the front hair, so it lies over the spikes; its tails were drawn
        // behind the head in BackLayer.
        if (look_.Band && look_.HairStyle == Hair::Spiky) {
            FillPolygon(
                image_,
                Smooth(
                    {{-0.95, -0.55}, {0.1, -0.72}, {1.05, -0.52}, {1.07, -0.3}, {0.1, -0.45}, {-0.95, -0.3}}),
                Lit(look_.BustBand, 0, -0.5, 1.2));
        }
        if (look_.Crown) {
            std::vector<Pt> crown = {P(-0.9, -0.58)};
            // Odd points are the valleys at -0.95. Even points are the peaks, highest near x 0.3:
            // for example, x = -0.8 gives -1.03 and x = 0.4 gives -1.23.
            for (int i = 0; i <= 6; ++i) {
                const double x = -0.8 + 1.8 * i / 6.0;
                crown.push_back(P(x, i % 2 ? -0.95 : -1.25 + std::abs(x - 0.3) * 0.2));
            }
            crown.push_back(P(1.06, -0.55));
            crown.push_back(P(0.1, -0.4));
            FillPolygon(image_, crown, Lit(look_.BustBand, 0.3, -0.8, 1.2, 0.45));
            FillEllipse(
                image_, P(0.35, -0.62).X, P(0.35, -0.62).Y, U(0.12), U(0.12),
                RadialGradient(P(0.38, -0.66).X, P(0.38, -0.66).Y, U(0.14), {255, 140, 150}, {150, 0, 30}));
        }
    }

    // The painter draws into this image, which is the DrawLayer pass it was given, not the final
    // picture.
    Image& image_;
    const FighterLook& look_;
    BustFrame f_;
};

}  // namespace

// Paints the figure into a layer first, so that its outline is known before the edge lights are
// added. The layer is then blended over whatever the image already holds.
void DrawBust(Image& image, const FighterLook& look, BustFrame frame) {
    const int w = image.Width(), h = image.Height();
    Layer bust = DrawLayer(w, h, [&](Image& layer) { BustPainter(layer, look, frame).Paint(); });
    // The picture's border cuts the figure; it is no edge of it.
    auto alpha = [&](int x, int y) {
        // Reads outside the picture take the nearest edge pixel, so a figure cut off by the border
        // is not lit along the cut.
        return bust.Alpha[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    // How open the figure's edge is towards (dx, dy) within `reach` pixels: 1 on the outline,
    // fading inwards.
    auto exposure = [&](int x, int y, double dx, double dy, int reach) {
        double open = 0;
        for (int k = 1; k <= reach; ++k) {
            // Fade falls from 1 at one pixel out to 1/reach at the far end. With a reach of 3,
            // empty space 1, 2 or 3 pixels away gives 1, 0.67 or 0.33; the largest over the steps
            // wins.
            const double fade = 1 - (k - 1.0) / reach;
            open = std::max(open, (1 - alpha(x + static_cast<int>(std::lround(dx * k)),
                                             y + static_cast<int>(std::lround(dy * k)))) *
                                      fade);
        }
        return open;
    };
    // The rim light from behind on the far side and a thin hard edge of the key light on the near
    // side lift the figure off any backdrop.
    const int rimReach = std::max(2, static_cast<int>(std::lround(frame.Unit * 0.12)));
    // Both reaches grow with the head size. With Unit 40, the rim reaches 5 px and the key edge 2
    // px; the minimums of 2 and 1 keep small busts edged.
    const int keyReach = std::max(1, static_cast<int>(std::lround(frame.Unit * 0.06)));
    const Rgb key = {255, 244, 214};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double a = alpha(x, y);
            // The same threshold as in DrawLayer: pixels it left without a colour are skipped.
            if (a < 0.004) continue;
            Rgb c = bust.Colour.At(x, y);
            const double rim = exposure(x, y, -0.8, -0.6, rimReach);
            const double edge = exposure(x, y, 0.8, -0.6, keyReach);
            // The rim is looked for towards the upper left, the far side, and the key edge towards
            // the upper right. Each is strongest where the figure ends right next to the pixel in
            // that direction.
            c = Mix(c, Mix(frame.Rim, c, 0.25), 0.8 * rim);
            c = Mix(c, key, 0.45 * edge);
            // The coverage from DrawLayer is applied last, so the figure's soft edges blend onto
            // the existing picture.
            image.Blend(x, y, c, a);
        }
}

}  // namespace assetgen::screens
