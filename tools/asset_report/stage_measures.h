#pragma once
#include <string>

#include "platform/surface.h"

// Figures of the stage layers as the fight composes them.
namespace talvara::asset_report {

// Share of a picture's pixels whose colour is plainly green (green above red and blue).
double GreenShare(const platform::Surface& picture);

// The fight's background as the first pass draws it: the sky at y 0, the backdrop at y 90 and the
// ground at y 330, scrolled as a fight starts. 640 x 480; the bar and fighters are left out.
platform::Surface ComposeStage(const std::string& dir, const std::string& ground, const std::string& backdrop);

// The largest jump of a row's mean colour (sum of the three channels, 0 to 765) between
// neighbouring rows from `top` to `bottom`: a hard horizontal seam shows as a large jump.
double LargestRowStep(const platform::Surface& frame, int top, int bottom);

// The two most alike windows, 48 columns wide, of the rows `top` to `bottom`, at least one window
// apart: the correlation of their brightness (1 for the same drawing) and their left columns. One
// tree drawn again and again shows as a pair near 1; windows with too little contrast to hold a
// tree (flat sky, flat ground) are left out.
struct RepeatedWindows {
    double Likeness = 0;
    int Left = 0, Right = 0;
};
RepeatedWindows MostAlikeWindows(const platform::Surface& frame, int top, int bottom);

// How well a figure reads against the stage behind it. The figure's first stand cell (facing right)
// is set on `stage` at several places along the fighters' line (y 210); at every pixel of its
// outline (drawn, with an undrawn neighbour) the figure's lightness (CIE L*) is compared with the
// stage's just outside. An edge that differs by less than `LostEdge` melts into the backdrop.
struct FigureContrast {
    double LostShare = 0;    // outline pixels that melt into the stage, 0 to 1
    double MedianStep = 0;   // median lightness step across the outline, in L*
};
constexpr double LostEdge = 12;
FigureContrast ContrastAgainst(const platform::Surface& stage, const platform::Surface& standSheet);

}  // namespace talvara::asset_report
