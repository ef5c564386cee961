#pragma once
#include <vector>

#include "fight_measures.h"
#include "platform/surface.h"

// How a fight figure agrees with its portrait: the costume's colours, and a face that reads.
namespace talvara::asset_report {

struct Swatch {
    double R = 0, G = 0, B = 0;
    double Share = 0;  // of the pixels counted
};

// The `count` most common colours of a rectangle's opaque pixels, each the mean of its pixels
// grouped by the top three bits of each channel; outline-dark pixels are left out.
std::vector<Swatch> DominantColours(const platform::Surface& picture, int left, int top, int width, int height,
                                    int count);

// Distance of two colours in CIE L*a*b* (1976): about 2.3 is a just visible difference, over 25
// a plainly different colour.
double LabDistance(const Swatch& a, const Swatch& b);

// How far two palettes are apart: each colour's distance to the nearest colour of the other,
// weighted by its share, averaged over both directions, so that a colour either one wears and
// the other lacks counts.
double PaletteDistance(const std::vector<Swatch>& a, const std::vector<Swatch>& b);

// The portrait's costume: the colours of the bust's chest and shoulders along its bottom.
std::vector<Swatch> PortraitCostume(const platform::Surface& portrait);
// The fight figure's own where the portrait shows it: the colours of the figure's upper 45%,
// head, chest and arms.
std::vector<Swatch> FigureColours(const CellRef& cell);

// The portrait's skin, from the cheek.
Swatch PortraitSkin(const platform::Surface& portrait);

// Marks drawn on the skin of the head: pixels in the `rows` rows below the figure's top that are
// not skin but have skin within 3 pixels on both sides, across or up and down (eyes, brows, lids,
// mouth, the creases of a hand held before the face). A blank head has next to none.
int FaceMarks(const CellRef& cell, const Swatch& skin, int rows);
// How large the face shows: the skin pixels in the same rows (the face and neck, and a hand held
// before them).
int FaceSkin(const CellRef& cell, const Swatch& skin, int rows);
// How dark the face's darkest marks are against its skin: the portrait skin's L* less that of the
// darkest tenth of the marks. An eye with a clear dark mark in it stands far below the skin.
double FaceContrast(const CellRef& cell, const Swatch& skin, int rows);

}  // namespace talvara::asset_report
