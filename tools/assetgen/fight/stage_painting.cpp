/*
 * Builds picture layers in which pure black is a hole: Cover and FillBelow add antialiased shapes
 * without fringing into holes, MakeSolid fills every hole, and Dither16 rounds gradients to 16-bit
 * colour.
 */
#include "fight/stage_painting.h"

#include <algorithm>
#include <cmath>

namespace assetgen::fight {

void Cover(Image& image, int x, int y, Rgb colour, double coverage) {
    if (!image.Inside(x, y) || coverage <= 0) return;
    Rgb& p = image.At(x, y);
    if (p == Rgb{}) {
        if (coverage >= 0.5) p = colour;
    } else {
        image.Blend(x, y, colour, coverage);
    }
    // Blending can land near black, which the colour key would drop as a hole, so any set pixel
    // that dark is lifted to {8, 6, 8}.
    if (!(p == Rgb{}) && p.R < 8 && p.G < 4 && p.B < 8) p = {8, 6, 8};
}

void FillBelow(Image& image, const std::function<double(int)>& ridge,
               const std::function<Rgb(int, int, double)>& colour) {
    for (int x = 0; x < image.Width(); ++x) {
        const double top = ridge(x);
        // Coverage is the part of each row below the ridge: with top 10.3, row 10 gets 0.7 and
        // rows 11 and below get 1.
        for (int y = std::max(0, static_cast<int>(std::floor(top))); y < image.Height(); ++y)
            Cover(image, x, y, colour(x, y, y - top), std::clamp(y + 1 - top, 0.0, 1.0));
    }
}

void MakeSolid(Image& image) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Rgb& p = image.At(x, y);
            if (p.R < 8 && p.G < 4 && p.B < 8) p = {8, 6, 8};
        }
}

double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Rgb Dither16(double r, double g, double b, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // t runs from -0.47 to 0.47, so each channel moves by less than one 16-bit step: 8 for red and
    // blue, 4 for green.
    const double t = (bayer[y % 4][x % 4] + 0.5) / 16 - 0.5;
    auto channel = [t](double v, double step) { return static_cast<uint8_t>(std::clamp(v + t * step, 0.0, 255.0)); };
    return {channel(r, 8), channel(g, 4), channel(b, 8)};
}

}  // namespace assetgen::fight
