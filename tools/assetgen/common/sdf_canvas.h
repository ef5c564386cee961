#pragma once
#include <variant>
#include <vector>

#include "common/image.h"

namespace assetgen {

struct Vec2 {
    double X = 0, Y = 0;
    Vec2 operator+(Vec2 o) const { return {X + o.X, Y + o.Y}; }
    Vec2 operator-(Vec2 o) const { return {X - o.X, Y - o.Y}; }
    Vec2 operator*(double k) const { return {X * k, Y * k}; }
};
double Dot(Vec2 a, Vec2 b);
double Length(Vec2 v);
Vec2 Lerp(Vec2 a, Vec2 b, double t);
// The unit vector at `degrees` from straight down, turning towards +x: 0 is down, 90 is +x, 180 is up.
Vec2 Direction(double degrees);
// The angle that Direction() would turn into `v`.
double AngleOf(Vec2 v);

// A round-ended stroke from A to B whose radius changes linearly from RadiusA to RadiusB.
struct Capsule {
    Vec2 A, B;
    double RadiusA, RadiusB;
};
// An ellipse turned by Angle degrees (counter to the screen's clock).
struct Ellipse {
    Vec2 Centre;
    double RadiusX, RadiusY, Angle = 0;
};
// A simple polygon, any winding; Bevel is how far in from the edge its shading rounds off.
struct Polygon {
    std::vector<Vec2> Points;
    double Bevel = 5;
};
using Shape = std::variant<Capsule, Ellipse, Polygon>;

// Signed distance (negative inside) and the in-picture part of the surface normal, whose length
// runs from 0 in the middle to 1 at the rim, as if the shape were a rounded solid.
struct ShapeSample {
    double Distance;
    Vec2 Normal;
};
ShapeSample Sample(const Shape& shape, Vec2 p);

// How a filled shape is coloured: lit as a rounded solid (light from the upper left and front) or flat.
// Cel-shaded paint keeps three flat tones (light, middle, shade) with a narrow soft step between
// them and a hard highlight, so that a small figure reads like the drawn portraits, not like plastic.
struct Paint {
    Rgb Colour;
    bool Lit = true;
    double Gloss = 0.15;
    bool Cel = false;
};

// A picture with coverage, built by painting shapes over each other with anti-aliased edges; turned
// into an Image for the game at the end, where uncovered pixels become exactly black.
class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Paints `shape`, grown outward by `grow` pixels, over what is there.
    void Fill(const Shape& shape, const Paint& paint, double grow = 0, double opacity = 1);
    // A soft round glow: full `colour` at the centre fading to nothing at `radius`.
    void Glow(Vec2 centre, double radius, Rgb colour, double strength);
    // Pixels covered at least half become their colour; the rest exactly black. Figure colours
    // that 16-bit truncation would turn into the colour key are lifted just above it.
    Image Flatten() const;
    // Draws the covered pixels over `image` at (x, y), blending by coverage; over black (a hole in
    // a layer) only pixels covered at least half are set.
    void CompositeOnto(Image& image, int x, int y) const;

private:
    void Over(int x, int y, double r, double g, double b, double a);
    int width_, height_;
    std::vector<float> pixels_;  // premultiplied r, g, b and coverage
};

// Draws pieces as one part: first all outlines, then all fills, so that the pieces join seamlessly
// and the part as a whole gets one dark edge.
struct Piece {
    Shape Form;
    Paint Look;
};
void FillPart(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth);

Rgb MixRgb(Rgb a, Rgb b, double t);
Rgb ScaleRgb(Rgb c, double factor);  // clamped to 255

}  // namespace assetgen
