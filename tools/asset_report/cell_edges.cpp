/*
 * Finds the cells of one fighter's sheets whose opaque pixels reach the cell's border.
 * CellsTouchingEdges loads each listed sheet, cuts it into two rows of fixed-width cells and asks
 * Touches which borders carry ink. Touches lets StandsOnGround excuse a lowest row that shows only
 * narrow foot contacts. A pixel value of 0 counts as transparent throughout.
 */
#include "cell_edges.h"

#include "platform/bmp_reader.h"

namespace talvara::asset_report {
namespace {
// Every fighter sheet but the name plate; the projectile's sheet is drawn by the fighter too.
const char* const Sheets[] = {"-stand.bmp", "-walk.bmp",   "-sit.bmp",    "-jump.bmp",   "-kjump.bmp",
                              "-sp.bmp",    "-sp1.bmp",    "-pstand.bmp", "-kstand.bmp", "-ksit.bmp",
                              "-psit.bmp",  "-apunch.bmp", "-punch.bmp",  "-winner.bmp", "-loss.bmp",
                              "-block.bmp", "-tloss.bmp"};

int CellWidth(const std::string& suffix) {
    if (suffix == "-loss.bmp") return 180;
    if (suffix == "-sp1.bmp") return 100;
    return 140;
}

// Walks the lowest row as runs of nonzero pixels. For example, runs of 20 and 15 pixels pass,
// while one run of 70 fails. The run counter only rises for runs that are narrow enough, because
// the width test short-circuits first.
bool StandsOnGround(const platform::Surface& sheet, int left, int width, int bottom) {
    const uint16_t* row = sheet.Row(bottom);
    int runs = 0;
    for (int x = left; x < left + width;) {
        if (!row[x]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < left + width && row[x]) ++x;
        if (x - start > FootWidth || ++runs > FootRuns) return false;
    }
    return true;
}

std::string Touches(const platform::Surface& sheet, int left, int top, int width, int height) {
    bool up = false, down = false, leftSide = false, rightSide = false;
    for (int x = left; x < left + width; ++x) {
        up |= sheet.Row(top)[x] != 0;
        down |= sheet.Row(top + height - 1)[x] != 0;
    }
    for (int y = top; y < top + height; ++y) {
        leftSide |= sheet.Row(y)[left] != 0;
        rightSide |= sheet.Row(y)[left + width - 1] != 0;
    }
    // Bottom contact is dropped only when the whole lowest row passes the foot test; a single wide
    // run keeps it.
    if (down && StandsOnGround(sheet, left, width, top + height - 1)) down = false;
    std::string edges;
    // Names are joined in the fixed order top, left, right, bottom, for example "left,bottom".
    for (const auto& [touched, name] :
         {std::pair{up, "top"}, {leftSide, "left"}, {rightSide, "right"}, {down, "bottom"}})
        if (touched) edges += (edges.empty() ? "" : ",") + std::string(name);
    return edges;
}
}  // namespace

std::vector<CellContact> CellsTouchingEdges(const std::string& dir, char code) {
    std::vector<CellContact> contacts;
    for (const char* suffix : Sheets) {
        const std::string name = std::string(1, code) + suffix;
        // The fighter's code is also the sub-folder, for example dir/n/n-stand.bmp.
        const platform::Surface sheet = platform::LoadBmpFile(dir + "/" + code + "/" + name);
        // Each sheet holds two rows of equal height. A cell counts only while it fits whole, so a
        // sheet 710 pixels wide with 140-pixel cells gives 5 cells, and its last 10 columns are
        // never checked.
        const int width = CellWidth(suffix), height = sheet.Height() / 2;
        for (int row = 0; row < 2; ++row)
            for (int cell = 0; cell * width + width <= sheet.Width(); ++cell) {
                const std::string edges = Touches(sheet, cell * width, row * height, width, height);
                if (!edges.empty()) contacts.push_back({name, row, cell, edges});
            }
    }
    return contacts;
}

}  // namespace talvara::asset_report
