#pragma once
#include "fight_measures.h"

// How a fighter's figure stands off the stage behind it.
namespace talvara::asset_report {

// The spread of the figure's values inside its ink: luma at the 90th less luma at the 10th
// percentile of the pixels that are not outline. A figure of one flat value reads as a blot on a
// stage of the same value; light parts against dark ones read on any.
double ValueSpread(const CellRef& cell);

// The back light: the share of the figure's rows whose right edge, the side away from the light,
// is lit, its first pixel inside the ink at least 12 luma lighter than the pixel 3 further in. A
// rim of light there parts a dark costume from a dark stage; a shade band there has none.
double RimLightShare(const CellRef& cell);

}  // namespace talvara::asset_report
