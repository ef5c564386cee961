#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"

// Figures of how the fighters' cells meet on screen: bodies against bodies at the fight's
// distances, the hit spark, and the walk's planted foot.
namespace talvara::asset_report {

// One cell of a sheet: the rectangle the game blits from it.
struct CellRef {
    const platform::Surface* Sheet = nullptr;
    int Left = 0, Top = 0, Width = 140, Height = 190;
    bool Opaque(int x, int y) const { return Sheet->Row(Top + y)[Left + x] != 0; }
};
CellRef StandardCell(const platform::Surface& sheet, int cell, int row);

// Player 1's cell drawn at x 0 and player 2's at `reach` (the distance of the left edges): the
// opaque pixels both cover, as a share of the smaller figure.
double OverlapShare(const CellRef& player1, const CellRef& player2, int reach);

// The largest distance of the left edges at which player 1's figure still touches player 2's in
// some row: a stance that stays clear of the opponent at the closest walk (10) has at most 10; a
// strike reaches the body at every distance its hit lands within when it has at least the range
// minus one.
int ContactReach(const CellRef& player1, const CellRef& player2);

// The burst drawn where a blow lands, painted flat in two colours no shaded figure uses.
bool IsSpark(uint16_t pixel);
int SparkPixels(const CellRef& cell);
// Middle of the spark's pixels; {-1, -1} when there are none.
struct Point {
    double X = -1, Y = -1;
};
Point SparkCentre(const CellRef& cell);

// The walk of row 0, cell to cell: how far the foot that stays on the ground moves in the world,
// given that the fighter advances `advance` pixels a cell. 0 means it is planted.
struct WalkFeet {
    std::vector<double> Slip;            // per step from cell c to c + 1 (wrapping)
    std::vector<double> GroundX;         // per cell, the planted foot's middle in the cell
    double Mean() const;
    double Max() const;
};
WalkFeet PlantedFootSlip(const platform::Surface& walk, int cells, double advance);

}  // namespace talvara::asset_report
