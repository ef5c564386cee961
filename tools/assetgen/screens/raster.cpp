/*
 * Software rasteriser for the screen pictures: colour arithmetic, anti-aliased polygon filling,
 * builders that turn ellipses, rounded rectangles, strokes and cubic curves into point rings,
 * per-pixel colour shaders and lattice value noise. Every shape ends in the ring-list FillPolygon,
 * which samples four sub-rows per pixel row, pairs edge crossings into even-odd spans, accumulates
 * fractional coverage and blends the shader's colour at each pixel centre. Shaders capture their
 * arguments by value in lambdas. Noise and Turbulence depend only on position, cell and seed, so
 * the same call gives the same value.
 */
#include "screens/raster.h"

#include <algorithm>
#include <cmath>

namespace assetgen::screens {
namespace {

// Adding 0.5 before the truncating cast rounds to nearest, so 127.6 becomes 128; clamping first
// keeps out-of-range results from wrapping.
uint8_t Clamp8(double v) {
    return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

// Relies on uint32_t arithmetic wrapping modulo 2^32, which is defined for unsigned types.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Coverage from each sub-row is divided by this count, so a pixel covered on every sub-row sums to
// 1.
constexpr int SubRows = 4;

}  // namespace

Rgb Mix(Rgb a, Rgb b, double t) {
    // Clamping lets callers pass unbounded ratios such as distance over radius.
    t = std::clamp(t, 0.0, 1.0);
    return {Clamp8(a.R + (b.R - a.R) * t), Clamp8(a.G + (b.G - a.G) * t), Clamp8(a.B + (b.B - a.B) * t)};
}

Rgb Scale(Rgb c, double factor) {
    // At or below 1 each channel is multiplied. Above 1 the colour moves toward white by factor -
    // 1, so 1.25 goes a quarter of the way and 2 or more gives white.
    if (factor <= 1) return {Clamp8(c.R * factor), Clamp8(c.G * factor), Clamp8(c.B * factor)};
    const double t = std::min(factor - 1, 1.0);
    return Mix(c, {255, 255, 255}, t);
}

Rgb Grey(Rgb c) {
    // Weighted channel sum; pure red {255, 0, 0} gives 76.5, which rounds to 77.
    const uint8_t v = Clamp8(0.3 * c.R + 0.59 * c.G + 0.11 * c.B);
    return {v, v, v};
}

void FillPolygon(Image& image, const std::vector<std::vector<Pt>>& rings, const Shader& shader) {
    // With no points at all, top stays above bottom, the row range is empty and nothing is drawn.
    double top = 1e9, bottom = -1e9;
    for (const auto& ring : rings)
        for (const Pt& p : ring) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(image.Height() - 1, static_cast<int>(std::ceil(bottom)));
    const int w = image.Width();
    std::vector<double> coverage(w + 1);
    std::vector<double> crossings;
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0);
        // minX and maxX bound the pixels touched on this row; if no span lands, maxX stays below
        // minX and the blend loop is skipped.
        int minX = w, maxX = -1;
        for (int s = 0; s < SubRows; ++s) {
            // Samples sit at sub-row centres; row 10 is sampled at 10.125, 10.375, 10.625 and
            // 10.875.
            const double sy = y + (s + 0.5) / SubRows;
            crossings.clear();
            for (const auto& ring : rings)
                for (size_t i = 0; i < ring.size(); ++i) {
                    const Pt& a = ring[i];
                    const Pt& b = ring[(i + 1) % ring.size()];
                    // An edge counts only if its ends lie on opposite sides of sy. This skips
                    // horizontal edges, counts a vertex lying on sy once, and keeps b.Y - a.Y
                    // nonzero for the division.
                    if ((a.Y <= sy) == (b.Y <= sy)) continue;
                    crossings.push_back(a.X + (sy - a.Y) / (b.Y - a.Y) * (b.X - a.X));
                }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double xa = std::clamp(crossings[i], 0.0, static_cast<double>(w));
                const double xb = std::clamp(crossings[i + 1], 0.0, static_cast<double>(w));
                if (xb <= xa) continue;
                // pb is capped at w - 1 because a span ending exactly at w would otherwise index
                // one past the last pixel.
                const int pa = static_cast<int>(xa), pb = std::min(static_cast<int>(xb), w - 1);
                minX = std::min(minX, pa), maxX = std::max(maxX, pb);
                for (int px = pa; px <= pb; ++px) {
                    // Exact horizontal overlap of the span with pixel [px, px + 1). A span from
                    // 2.3 to 4.5 gives pixel 2 0.7, pixel 3 1.0 and pixel 4 0.5, each divided by
                    // SubRows.
                    const double overlap = std::min(xb, px + 1.0) - std::max(xa, static_cast<double>(px));
                    if (overlap > 0) coverage[px] += overlap / SubRows;
                }
            }
        }
        for (int x = minX; x <= maxX; ++x)
            if (coverage[x] > 0.001) image.Blend(x, y, shader(x + 0.5, y + 0.5), coverage[x]);
    }
}

void FillPolygon(Image& image, const std::vector<Pt>& ring, const Shader& shader) {
    FillPolygon(image, std::vector<std::vector<Pt>>{ring}, shader);
}

void FillPolygon(Image& image, const std::vector<std::vector<Pt>>& rings, Rgb colour) {
    FillPolygon(image, rings, Solid(colour));
}

void FillPolygon(Image& image, const std::vector<Pt>& ring, Rgb colour) {
    FillPolygon(image, ring, Solid(colour));
}

// The ring is left open because FillPolygon joins the last point back to the first.
std::vector<Pt> EllipseRing(double cx, double cy, double rx, double ry, int steps) {
    std::vector<Pt> ring;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        ring.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return ring;
}

void FillEllipse(Image& image, double cx, double cy, double rx, double ry, const Shader& shader) {
    // Gives about two points per pixel of the larger radius, kept within 24 to 360; a radius of 5
    // gives 10, which is raised to 24.
    const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * 2), 24, 360);
    FillPolygon(image, EllipseRing(cx, cy, rx, ry, steps), shader);
}

void FillEllipse(Image& image, double cx, double cy, double rx, double ry, Rgb colour) {
    FillEllipse(image, cx, cy, rx, ry, Solid(colour));
}

void StrokeLine(Image& image, Pt a, Pt b, double width, Rgb colour) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length = std::hypot(dx, dy);
    const double r = width / 2;
    if (length > 0) {
        // (nx, ny) is the segment's unit normal scaled to half the width. A zero-length segment
        // draws no quad, only its caps.
        const double nx = -dy / length * r, ny = dx / length * r;
        FillPolygon(image,
                    {{a.X + nx, a.Y + ny}, {b.X + nx, b.Y + ny}, {b.X - nx, b.Y - ny}, {a.X - nx, a.Y - ny}},
                    colour);
    }
    // Round caps at both ends also round the joints in StrokePath, because consecutive segments
    // share endpoints.
    if (width >= 2) {
        FillEllipse(image, a.X, a.Y, r, r, colour);
        FillEllipse(image, b.X, b.Y, r, r, colour);
    }
}

void StrokePath(Image& image, const std::vector<Pt>& path, double width, Rgb colour) {
    for (size_t i = 0; i + 1 < path.size(); ++i) StrokeLine(image, path[i], path[i + 1], width, colour);
}

std::vector<Pt> RoundedRect(double x, double y, double w, double h, double radius) {
    std::vector<Pt> ring;
    // The radius is limited to half the shorter side; a 32 x 17 rectangle with radius 10 uses 8.5.
    const double r = std::min({radius, w / 2, h / 2});
    const Pt corners[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    // Four quarter-arcs of nine points each, 36 in all, running top-right, bottom-right,
    // bottom-left, top-left.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 8; ++i) {
            const double a = M_PI / 2 * (c - 1) + M_PI / 2 * i / 8;
            ring.push_back({corners[c].X + r * std::cos(a), corners[c].Y + r * std::sin(a)});
        }
    return ring;
}

void AppendCurve(std::vector<Pt>& path, Pt p1, Pt p2, Pt p3, int steps) {
    // An empty path starts at p1. Starting i at 1 leaves p0 out, so a point is never repeated.
    const Pt p0 = path.empty() ? p1 : path.back();
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        path.push_back(
            {a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y});
    }
}

Shader Solid(Rgb c) {
    return [c](double, double) { return c; };
}

Shader VerticalGradient(double y0, Rgb top, double y1, Rgb bottom) {
    // Outside [y0, y1] the ratio leaves [0, 1] and Mix clamps it to the end colours.
    return [=](double, double y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Shader RadialGradient(double cx, double cy, double radius, Rgb centre, Rgb edge) {
    // Points at or beyond radius get the edge colour.
    return [=](double x, double y) { return Mix(centre, edge, std::hypot(x - cx, y - cy) / radius); };
}

double Noise(double x, double y, double cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // Smoothstep weights 3t² - 2t³ flatten the blend at cell borders, so neighbouring cells join
    // without creases.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // The low 16 bits of the corner's hash, scaled into [0, 1].
    auto v = [&](int dx, int dy) { return (Hash(ix + dx, iy + dy, seed) & 0xFFFF) / 65535.0; };
    const double top = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
    const double bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

double Turbulence(double x, double y, double cell, uint32_t seed, int octaves) {
    double sum = 0, weight = 0, amplitude = 1;
    // Each octave halves both cell and amplitude and uses its own seed. Dividing by the total
    // weight keeps the result in [0, 1]; four octaves weigh 1, 0.5, 0.25 and 0.125, for a total of
    // 1.875.
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(x, y, cell, seed + o);
        weight += amplitude;
        amplitude /= 2;
        cell /= 2;
    }
    return sum / weight;
}

void MakeOpaque(Image& image) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Rgb& p = image.At(x, y);
            // RGB565 keeps the top 5 bits of red and blue and the top 6 of green, so exactly these
            // ranges pack to 0.
            if (p.R < 8 && p.G < 4 && p.B < 8) p = {8, 8, 8};
        }
}

}  // namespace assetgen::screens
