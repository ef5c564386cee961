#pragma once
#include <string>
#include <vector>

// Fighter cells whose drawing runs into the cell's border, where the game's blit cuts it off.
namespace talvara::asset_report {

// The ground line is a cell's lowest pixel row: feet stand on it, and a crouch may add a knee or a
// hem, so a cell may touch it with at most FootRuns runs of opaque pixels, each at most FootWidth
// pixels wide. Any other contact (top row, left or right column, or a wider contact with the
// lowest row, such as a body lying along it) counts.
constexpr int FootRuns = 3;
constexpr int FootWidth = 60;

struct CellContact {
    std::string Sheet;  // e.g. "n-kstand.bmp"
    int Row = 0;        // 0 faces right, 1 faces left
    int Cell = 0;
    std::string Edges;  // any of "top", "left", "right", "bottom", comma-separated
};

// Every cell of every sheet of the fighter `code` in the program folder `dir`.
std::vector<CellContact> CellsTouchingEdges(const std::string& dir, char code);

}  // namespace talvara::asset_report
