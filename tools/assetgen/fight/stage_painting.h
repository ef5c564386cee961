#pragma once
#include <functional>

#include "common/image.h"
#include "common/sdf_canvas.h"

namespace assetgen::fight {

// Sets a pixel of a layer that may have holes: over a hole (black) only a pixel at least half
// covered is set, so edges stay clean for the colour key; elsewhere it blends by coverage.
void Cover(Image& image, int x, int y, Rgb colour, double coverage);

// Fills everything below the line y = ridge(x) with colour(x, y, rows below the ridge).
void FillBelow(Image& image, const std::function<double(int)>& ridge,
               const std::function<Rgb(int, int, double)>& colour);

// A picture without holes: colours that the 16-bit colour key would drop are lifted above it.
void MakeSolid(Image& image);

double Smooth(double edge0, double edge1, double x);

// A colour with an ordered dither of one 16-bit step, so that soft gradients do not fall into
// bands when the game rounds them to its 16-bit display.
Rgb Dither16(double r, double g, double b, int x, int y);

}  // namespace assetgen::fight
