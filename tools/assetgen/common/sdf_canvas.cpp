/*
 * Draws shapes given by signed distances (tapered capsules, rotated ellipses, polygons) into a
 * float RGBA canvas. Sample gives each pixel centre a distance, negative inside, and a normal-like
 * vector about unit length at the rim. Fill turns the distance into coverage, Shade lights the
 * colour from that vector, and Over composites it as premultiplied colour. Flatten or
 * CompositeOnto then bring the canvas into an Image, keeping black free for the game's
 * transparency, and FillPart draws every outline before any fill.
 */
#include "common/sdf_canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
constexpr double Pi = 3.14159265358979323846;

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

ShapeSample SampleCapsule(const Capsule& c, Vec2 p) {
    const Vec2 ab = c.B - c.A, ap = p - c.A;
    // The floor on the squared length keeps a capsule whose two ends meet from dividing by zero.
    const double h2 = std::max(Dot(ab, ab), 1e-9);
    const double t = Clamp01(Dot(ap, ab) / h2);
    const Vec2 axis = c.A + ab * t;
    const double radius = c.RadiusA + (c.RadiusB - c.RadiusA) * t;
    // Exact distance of a cone with round ends, so outlines keep their width along a taper.
    double distance;
    const double h = std::sqrt(h2), taper = c.RadiusA - c.RadiusB;
    // When one end's circle holds the other there is no cone side, so the distance comes from the
    // nearest axis point less the interpolated radius.
    if (std::abs(taper) >= h) {
        distance = Length(p - axis) - radius;
    } else {
        // q holds the distance across the axis and the distance along it from A.
        const Vec2 q{std::abs(ap.X * ab.Y - ap.Y * ab.X) / h, Dot(ap, ab) / h};
        const Vec2 cone{std::sqrt(h2 - taper * taper) / h, taper / h};
        const double k = cone.X * q.Y - cone.Y * q.X;
        // k picks the region: behind A's cap, past B's cap, or along the slanted side.
        if (k < 0)
            distance = Length(q) - c.RadiusA;
        else if (k > cone.X * h)
            distance = Length(q - Vec2{0, h}) - c.RadiusB;
        else
            distance = Dot(cone, q) - c.RadiusA;
    }
    // The offset from the axis, scaled by the local radius, is about length 1 at the rim and 0 on
    // the axis; the 0.5 floor on the radius keeps thin tips finite.
    return {distance, (p - axis) * (1.0 / std::max(radius, 0.5))};
}

ShapeSample SampleEllipse(const Ellipse& e, Vec2 p) {
    const double a = e.Angle * Pi / 180, cs = std::cos(a), sn = std::sin(a);
    const Vec2 d = p - e.Centre;
    const Vec2 local{d.X * cs + d.Y * sn, -d.X * sn + d.Y * cs};
    const Vec2 q{local.X / e.RadiusX, local.Y / e.RadiusY};
    const double k0 = Length(q);
    const double k1 = Length({local.X / (e.RadiusX * e.RadiusX), local.Y / (e.RadiusY * e.RadiusY)});
    // An approximate ellipse distance: for a circle of radius 10 and a point 15 away, k0 is 1.5,
    // k1 is 0.15, giving 1.5 * 0.5 / 0.15 = 5. At the centre k1 is 0, so the smaller radius is
    // used instead.
    const double distance = k1 > 1e-9 ? k0 * (k0 - 1) / k1 : -std::min(e.RadiusX, e.RadiusY);
    return {distance, {q.X * cs - q.Y * sn, q.X * sn + q.Y * cs}};
}

ShapeSample SamplePolygon(const Polygon& poly, Vec2 p) {
    const auto& v = poly.Points;
    double best = 1e18;
    Vec2 towardEdge{};
    bool inside = false;
    // Each pass takes the edge from point j to point i; j starts at the last point, so the outline
    // closes.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9));
        const double d2 = Dot(b, b);
        if (d2 < best) {
            best = d2;
            towardEdge = b * -1.0;
        }
        const bool c1 = p.Y >= v[i].Y, c2 = p.Y<v[j].Y, c3 = e.X * w.Y> e.Y * w.X;
        // Even-odd test: an edge that spans the point's height flips inside when the cross product
        // puts the point on the matching side.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    const double distance = std::sqrt(best) * (inside ? -1 : 1);
    const double len = std::max(std::sqrt(best), 1e-9);
    // The rim factor is 1 on and outside the edge and falls to 0 at Bevel inside. With Bevel 4, a
    // point 2 inside gets 0.5, so the middle of a polygon shades flat.
    const double rim = 1 - Clamp01(-distance / poly.Bevel);
    return {distance, towardEdge * (rim / len)};
}

struct Box {
    int X0, Y0, X1, Y1;
};

Box BoundsOf(const Shape& shape, double grow) {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    auto add = [&](Vec2 p, double r) {
        x0 = std::min(x0, p.X - r);
        y0 = std::min(y0, p.Y - r);
        x1 = std::max(x1, p.X + r);
        y1 = std::max(y1, p.Y + r);
    };
    if (const auto* c = std::get_if<Capsule>(&shape)) {
        add(c->A, c->RadiusA);
        add(c->B, c->RadiusB);
    } else if (const auto* e = std::get_if<Ellipse>(&shape)) {
        // Uses the larger radius on both axes, so the box holds the ellipse at any angle.
        add(e->Centre, std::max(e->RadiusX, e->RadiusY));
    } else {
        for (Vec2 p : std::get<Polygon>(shape).Points) add(p, 0);
    }
    // The extra 2 pixels keep the anti-aliased fringe, half a pixel beyond the grown edge, inside
    // the box.
    const double pad = grow + 2;
    return {static_cast<int>(std::floor(x0 - pad)), static_cast<int>(std::floor(y0 - pad)),
            static_cast<int>(std::ceil(x1 + pad)), static_cast<int>(std::ceil(y1 + pad))};
}

// Light from the upper left and in front of the picture.
const double LightX = -0.45, LightY = -0.65, LightZ = 0.62;

Rgb Shade(const Paint& paint, Vec2 normal) {
    if (!paint.Lit) return paint.Colour;
    const double n2 = std::min(Dot(normal, normal), 1.0);
    // The missing depth is filled in so the normal has unit length; at the rim the normal lies
    // flat and only the sideways light counts.
    const double nz = std::sqrt(1 - n2);
    const double diffuse = std::max(0.0, normal.X * LightX + normal.Y * LightY + nz * LightZ);
    // Half vector between the light and the viewer, for a small highlight.
    const double hx = LightX, hy = LightY, hz = LightZ + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    double spec = std::pow(std::max(0.0, (normal.X * hx + normal.Y * hy + nz * hz) / hl), 24);
    // Smooth shading runs k from 0.5 in shadow to 1.12 facing the light.
    double k = 0.5 + 0.62 * diffuse;
    if (paint.Cel) {
        auto step = [diffuse](double edge) { return Clamp01((diffuse - edge) / 0.08 + 0.5); };
        // Two soft steps, each 0.08 wide, give three bands from 0.64 to 1.04: diffuse 0.5 passes
        // only the first step, so k is 0.9.
        k = 0.64 + 0.26 * step(0.36) + 0.14 * step(0.84);
        // Only glossy things (metal, jewels) keep a highlight, and it is hard-edged.
        spec = paint.Gloss >= 0.3 ? Clamp01((spec - 0.55) / 0.1) : 0;
    }
    // A cel highlight moves part of the way to white and keeps the colour's hue.
    auto channel = [&](uint8_t c) {
        const double lit = std::min(c * k, 255.0);
        const double v = paint.Cel ? lit + (255 - lit) * paint.Gloss * spec : c * k + 255 * paint.Gloss * spec;
        return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    };
    return {channel(paint.Colour.R), channel(paint.Colour.G), channel(paint.Colour.B)};
}
}  // namespace

double Dot(Vec2 a, Vec2 b) {
    return a.X * b.X + a.Y * b.Y;
}
double Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}
Vec2 Lerp(Vec2 a, Vec2 b, double t) {
    return a + (b - a) * t;
}
Vec2 Direction(double degrees) {
    const double a = degrees * Pi / 180;
    // Angle 0 points down the picture (+Y) and 90 points to +X; AngleOf is the inverse.
    return {std::sin(a), std::cos(a)};
}
double AngleOf(Vec2 v) {
    return std::atan2(v.X, v.Y) * 180 / Pi;
}

ShapeSample Sample(const Shape& shape, Vec2 p) {
    if (const auto* c = std::get_if<Capsule>(&shape)) return SampleCapsule(*c, p);
    if (const auto* e = std::get_if<Ellipse>(&shape)) return SampleEllipse(*e, p);
    return SamplePolygon(std::get<Polygon>(shape), p);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::Over(int x, int y, double r, double g, double b, double a) {
    float* px = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const double keep = 1 - a;
    // Colour is stored premultiplied by coverage, so painting over keeps a share 1 - a of what was
    // there.
    px[0] = static_cast<float>(px[0] * keep + r * a);
    px[1] = static_cast<float>(px[1] * keep + g * a);
    px[2] = static_cast<float>(px[2] * keep + b * a);
    px[3] = static_cast<float>(px[3] * keep + a);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, double grow, double opacity) {
    const Box box = BoundsOf(shape, grow);
    for (int y = std::max(0, box.Y0); y <= std::min(height_ - 1, box.Y1); ++y) {
        for (int x = std::max(0, box.X0); x <= std::min(width_ - 1, box.X1); ++x) {
            const ShapeSample s = Sample(shape, {x + 0.5, y + 0.5});
            // A pixel centre on the grown edge gets coverage 0.5 and one a pixel inside gets 1;
            // grow widens the shape, as FillPart does for outlines.
            const double cover = Clamp01(0.5 - (s.Distance - grow)) * opacity;
            if (cover <= 0) continue;
            const Rgb c = Shade(paint, s.Normal);
            Over(x, y, c.R, c.G, c.B, cover);
        }
    }
}

void Canvas::Glow(Vec2 centre, double radius, Rgb colour, double strength) {
    for (int y = std::max(0, static_cast<int>(centre.Y - radius));
         y <= std::min(height_ - 1, static_cast<int>(centre.Y + radius)); ++y) {
        for (int x = std::max(0, static_cast<int>(centre.X - radius));
             x <= std::min(width_ - 1, static_cast<int>(centre.X + radius)); ++x) {
            const double d = Length(Vec2{x + 0.5, y + 0.5} - centre) / radius;
            if (d >= 1) continue;
            // Falls off with the square of the distance: halfway out at strength 1 gives 0.25.
            const double a = strength * (1 - d) * (1 - d);
            Over(x, y, colour.R, colour.G, colour.B, Clamp01(a));
        }
    }
}

Image Canvas::Flatten() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float* px = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
            // Pixels under half coverage stay black, the game's transparent colour.
            if (px[3] < 0.5f) continue;
            auto channel = [&](float v) {
                // Dividing by alpha undoes the premultiplication.
                return static_cast<uint8_t>(std::clamp(v / px[3] + 0.5f, 0.0f, 255.0f));
            };
            Rgb c{channel(px[0]), channel(px[1]), channel(px[2])};
            // Near-black colours are lifted so a drawn pixel never turns into transparency.
            if (c.R < 8 && c.G < 4 && c.B < 8) c = {8, 6, 8};
            out.At(x, y) = c;
        }
    }
    return out;
}

void Canvas::CompositeOnto(Image& image, int x0, int y0) const {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float* px = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
            if (px[3] <= 0.f || !image.Inside(x0 + x, y0 + y)) continue;
            Rgb& under = image.At(x0 + x, y0 + y);
            if (under == Rgb{}) {
                // Over a hole only a half-covered pixel counts, so the colour key cuts a clean edge.
                if (px[3] >= 0.5f)
                    under = {static_cast<uint8_t>(std::min(px[0] / px[3], 255.f)),
                             static_cast<uint8_t>(std::min(px[1] / px[3], 255.f)),
                             static_cast<uint8_t>(std::min(px[2] / px[3], 255.f))};
                continue;
            }
            const float keep = 1 - std::min(px[3], 1.0f);
            // Premultiplied over: the canvas colour plus what shows through its remaining share.
            under = {static_cast<uint8_t>(std::clamp(px[0] + under.R * keep, 0.f, 255.f)),
                     static_cast<uint8_t>(std::clamp(px[1] + under.G * keep, 0.f, 255.f)),
                     static_cast<uint8_t>(std::clamp(px[2] + under.B * keep, 0.f, 255.f))};
        }
    }
}

void FillPart(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth) {
    // All outlines go first, so one piece's outline never covers a neighbouring piece's fill;
    // outlines are unlit.
    for (const Piece& piece : pieces) canvas.Fill(piece.Form, {outline, false}, outlineWidth);
    for (const Piece& piece : pieces) canvas.Fill(piece.Form, piece.Look);
}

Rgb MixRgb(Rgb a, Rgb b, double t) {
    auto mix = [t](uint8_t u, uint8_t v) {
        // Rounds to nearest and clamps the result to 0 to 255.
        return static_cast<uint8_t>(std::clamp(u + (v - u) * t + 0.5, 0.0, 255.0));
    };
    return {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B)};
}

Rgb ScaleRgb(Rgb c, double factor) {
    auto scale = [factor](uint8_t v) {
        return static_cast<uint8_t>(std::clamp(v * factor + 0.5, 0.0, 255.0));
    };
    return {scale(c.R), scale(c.G), scale(c.B)};
}

}  // namespace assetgen
