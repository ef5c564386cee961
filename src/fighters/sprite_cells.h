#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace talvara {

// Source rectangles of one cell; row 0 of a sheet faces right (player 1), row 1 faces left.
platform::Rect StandardCell(int16_t cell, int player);
// "-jump.bmp": player 1's rectangle stops one row short of its 320-row cell.
platform::Rect TallCell(int16_t cell, int player);
// "-loss.bmp".
platform::Rect WideCell(int16_t cell, int player);

// Tall cells are drawn this far above Y, so they share their bottom with a standing cell.
constexpr int TallCellRise = 130;

}  // namespace talvara
