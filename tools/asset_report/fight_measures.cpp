/*
 * Measures how two fighters' cells meet and how a walk's feet behave. A CellRef from StandardCell
 * marks the rectangle inside a sheet. OverlapShare and ContactReach compare player 1's cell with
 * player 2's shifted right by a reach. SparkPixels and SparkCentre find the two flat spark
 * colours. PlantedFootSlip finds the inked soles of each walk cell and matches them with the next
 * cell's to see how far a grounded foot moves.
 */
#include "fight_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talvara::asset_report {

CellRef StandardCell(const platform::Surface& sheet, int cell, int row) {
    const int height = sheet.Height() / 2;
    // Cells are 140 pixels wide, and each of the two rows takes half the sheet's height.
    return {&sheet, cell * 140, row * height, 140, height};
}

double OverlapShare(const CellRef& player1, const CellRef& player2, int reach) {
    int first = 0, second = 0, both = 0;
    // Only the rows both cells share are compared. Player 1's column x meets player 2's column x -
    // reach. For example, with both cells 140 wide and a reach of 140, no column meets and the
    // share is 0.
    for (int y = 0; y < std::min(player1.Height, player2.Height); ++y)
        for (int x = 0; x < player1.Width; ++x) {
            const bool a = player1.Opaque(x, y);
            first += a;
            if (x - reach >= 0 && x - reach < player2.Width) both += a && player2.Opaque(x - reach, y);
        }
    // Player 2's count covers all of its rows, while player 1's covers only the shared rows. The
    // result is 0 when either figure has no ink.
    for (int y = 0; y < player2.Height; ++y)
        for (int x = 0; x < player2.Width; ++x) second += player2.Opaque(x, y);
    const int smaller = std::min(first, second);
    return smaller ? static_cast<double>(both) / smaller : 0;
}

int ContactReach(const CellRef& player1, const CellRef& player2) {
    int reach = std::numeric_limits<int>::min();
    for (int y = 0; y < std::min(player1.Height, player2.Height); ++y) {
        int front = -1, back = -1;
        for (int x = player1.Width - 1; x >= 0 && front < 0; --x)
            if (player1.Opaque(x, y)) front = x;
        for (int x = 0; x < player2.Width && back < 0; ++x)
            if (player2.Opaque(x, y)) back = x;
        // In each row, front is player 1's rightmost ink and back is player 2's leftmost. At reach
        // front - back + 1, the two sit in neighbouring columns. For example, front 100 and back
        // 20 give 81. If no row has ink in both, the result stays INT_MIN.
        if (front >= 0 && back >= 0) reach = std::max(reach, front - back + 1);
    }
    return reach;
}

bool IsSpark(uint16_t pixel) {
    return pixel == platform::Rgb565(255, 248, 200) || pixel == platform::Rgb565(255, 176, 40);
}

int SparkPixels(const CellRef& cell) {
    int n = 0;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x) n += IsSpark(cell.Sheet->Row(cell.Top + y)[cell.Left + x]);
    return n;
}

Point SparkCentre(const CellRef& cell) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (IsSpark(cell.Sheet->Row(cell.Top + y)[cell.Left + x])) {
                sx += x;
                sy += y;
                ++n;
            }
    // The centre is in the cell's own coordinates, not the sheet's.
    return n ? Point{sx / n, sy / n} : Point{};
}

namespace {
struct Span {
    int From, To;  // columns, inclusive
};

// Where a cell's figure meets the floor: runs of columns with ink in the soles' band, just above
// the floor line.
std::vector<Span> Soles(const CellRef& cell) {
    // The band checks rows 183 to 188 of the cell, so the cell must be at least 189 rows tall.
    constexpr int FloorRow = 187, Band = 4;
    std::vector<Span> spans;
    for (int x = 0; x < cell.Width; ++x) {
        bool ink = false;
        for (int y = FloorRow - Band; y <= FloorRow + 1 && !ink; ++y) ink = cell.Opaque(x, y);
        if (!ink) continue;
        // A column joins the last span only when it directly follows it; any gap starts a new
        // sole.
        if (!spans.empty() && spans.back().To == x - 1)
            spans.back().To = x;
        else
            spans.push_back({x, x});
    }
    return spans;
}
}  // namespace

double WalkFeet::Mean() const {
    double sum = 0;
    for (double s : Slip) sum += s;
    // An empty walk gives 0 for both Mean and Max.
    return Slip.empty() ? 0 : sum / Slip.size();
}

double WalkFeet::Max() const {
    return Slip.empty() ? 0 : *std::max_element(Slip.begin(), Slip.end());
}

WalkFeet PlantedFootSlip(const platform::Surface& walk, int cells, double advance) {
    WalkFeet feet;
    std::vector<std::vector<Span>> soles;
    for (int c = 0; c < cells; ++c) soles.push_back(Soles(StandardCell(walk, c, 0)));
    for (int c = 0; c < cells; ++c) {
        const std::vector<Span>& now = soles[c];
        // The last cell is paired with cell 0, so there are as many steps as cells.
        const std::vector<Span>& next = soles[(c + 1) % cells];
        // The same foot on the ground in both cells is the pair of soles that share the most
        // columns once the fighter's advance is allowed for; its slip is the smaller of its heel's
        // and its toe's motion, since a foot rolls over one of them.
        double slip = std::numeric_limits<double>::infinity();
        int bestShared = -1;
        for (const Span& a : now)
            for (const Span& b : next) {
                const int shared = std::min(a.To, b.To) - std::max(a.From, b.From) + 1;
                if (shared <= 0 || shared < bestShared) continue;
                // Motion in the world is the shift within the cell plus the fighter's advance. For
                // example, a heel at column 50 that is at 40 in the next cell, with an advance of
                // 10, has not moved. Overlap is measured on the cells' own columns.
                const double s = std::min(std::abs(b.From - a.From + advance), std::abs(b.To - a.To + advance));
                // The pair with the most shared columns wins; among equal pairs, the smaller slip
                // is kept.
                if (shared > bestShared || s < slip) slip = s;
                bestShared = shared;
            }
        // When no sole overlaps any sole of the next cell, the whole advance counts as slip.
        feet.Slip.push_back(std::isfinite(slip) ? slip : advance);
        // The midpoint runs from the first sole's left end to the last sole's right end, or is -1
        // with no soles.
        feet.GroundX.push_back(now.empty() ? -1 : (now.front().From + now.back().To) / 2.0);
    }
    return feet;
}

}  // namespace talvara::asset_report
