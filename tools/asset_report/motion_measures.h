#pragma once
#include "fight_measures.h"

// Figures of how a fighter's cells follow each other: what a player can read of a move in the few
// passes each cell is on screen.
namespace talvara::asset_report {

// The share of the pixels either cell covers that only one of them covers: 0 for copies.
double SilhouetteChange(const CellRef& a, const CellRef& b);

// The rightmost opaque column of a cell (row 0 faces right): how far forward the figure reaches.
int FrontOf(const CellRef& cell);

// Rows from the figure's top to its bottom.
int InkHeight(const CellRef& cell);

// The pale streak a strike leaves: how many pixels it has, how long it is end to end, and how far
// its middle stands off the straight line between its ends (0 for a flat wedge).
struct Streak {
    int Pixels = 0;
    double Length = 0, Bow = 0;
};
Streak StreakOf(const CellRef& cell);

}  // namespace talvara::asset_report
