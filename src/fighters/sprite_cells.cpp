/*
 * Maps a cell number and player to a source rectangle. Cells sit side by side, 140 or 180 pixels
 * wide, and player 2's row lies below player 1's. For example, StandardCell(2, 2) is {280, 190,
 * 420, 380}.
 */
#include "fighters/sprite_cells.h"

namespace talvara {

platform::Rect StandardCell(int16_t cell, int player) {
    const int top = player == 1 ? 0 : 190;
    return {140 * cell, top, 140 * cell + 140, top + 190};
}

platform::Rect TallCell(int16_t cell, int player) {
    if (player == 1) return {140 * cell, 0, 140 * cell + 140, 319};
    return {140 * cell, 320, 140 * cell + 140, 640};
}

platform::Rect WideCell(int16_t cell, int player) {
    const int top = player == 1 ? 0 : 190;
    return {180 * cell, top, 180 * cell + 180, top + 190};
}

}  // namespace talvara
