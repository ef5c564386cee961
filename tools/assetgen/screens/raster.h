#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "common/image.h"

namespace assetgen::screens {

struct Pt {
    double X = 0, Y = 0;
};

// The colour of a filled shape at a point; lets one call draw gradients, grain and shading.
using Shader = std::function<Rgb(double x, double y)>;

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double factor);  // darker below 1, lighter above, clamped
Rgb Grey(Rgb c);                  // same brightness, no colour

// Anti-aliased fills (coverage from four sub-rows per pixel and exact spans across). Polygons use
// the even-odd rule, so a hole is a second ring in the same list.
void FillPolygon(Image& image, const std::vector<std::vector<Pt>>& rings, const Shader& shader);
void FillPolygon(Image& image, const std::vector<std::vector<Pt>>& rings, Rgb colour);
void FillPolygon(Image& image, const std::vector<Pt>& ring, const Shader& shader);
void FillPolygon(Image& image, const std::vector<Pt>& ring, Rgb colour);
void FillEllipse(Image& image, double cx, double cy, double rx, double ry, const Shader& shader);
void FillEllipse(Image& image, double cx, double cy, double rx, double ry, Rgb colour);
void StrokeLine(Image& image, Pt a, Pt b, double width, Rgb colour);
// A polyline of round-jointed thick segments.
void StrokePath(Image& image, const std::vector<Pt>& path, double width, Rgb colour);

std::vector<Pt> EllipseRing(double cx, double cy, double rx, double ry, int steps = 72);
std::vector<Pt> RoundedRect(double x, double y, double w, double h, double radius);
// Cubic curve from p0 to p3, p0 excluded so that curves chain.
void AppendCurve(std::vector<Pt>& path, Pt p1, Pt p2, Pt p3, int steps = 16);

Shader Solid(Rgb c);
Shader VerticalGradient(double y0, Rgb top, double y1, Rgb bottom);
Shader RadialGradient(double cx, double cy, double radius, Rgb centre, Rgb edge);

// Deterministic value noise in [0, 1] on a lattice of the given cell size.
double Noise(double x, double y, double cell, uint32_t seed);
// Noise summed over a few octaves, in [0, 1].
double Turbulence(double x, double y, double cell, uint32_t seed, int octaves = 4);

// Lifts every pixel that would read as 0 in RGB565 (the game's transparent colour) to the
// darkest opaque grey, for pictures that are drawn without a hole.
void MakeOpaque(Image& image);

}  // namespace assetgen::screens
