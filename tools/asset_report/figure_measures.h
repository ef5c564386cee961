#pragma once
#include "fight_measures.h"

// How a fighter's figure stands off the stage behind it.
namespace talvara::asset_report {

// The spread of the figure's values inside its ink: luma at the 90th less luma at the 10th
// percentile of the pixels that are not outline. A figure of one flat value reads as a blot on a
// stage of the same value; light parts against dark ones read on any.
double ValueSpread(const CellRef& cell);

}  // namespace talvara::asset_report
