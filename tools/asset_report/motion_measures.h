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

// The streak's outline, its largest connected piece taken with its white-hot middle: how solid it
// is (its pixels over the area of its convex hull, which a hook or a comma's curled tail leaves
// hollow), how it tapers (its pixels in the third of its length
// at its front, the end nearer the blow's tip, over those in the third it starts from), and how many
// pieces of at least 6 pixels it falls into (a limb drawn across it may cut it in two). The blow's
// tip is the figure's foremost column: the right one, or the left in a cell facing left (row 1).
struct StreakShape {
    int Pixels = 0, Pieces = 0;
    double Solidity = 0, Taper = 0;
};
StreakShape StreakShapeOf(const CellRef& cell, bool facingLeft);

}  // namespace talvara::asset_report
