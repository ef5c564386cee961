#pragma once
// The text colours of the online screens' panels: the choice under the cursor, the others, plain
// lines, and problems.
#include <cstdint>

#include "platform/surface.h"

namespace talvara::panel_colours {
inline const uint16_t Gold = platform::Rgb565(255, 215, 64);
inline const uint16_t Grey = platform::Rgb565(128, 128, 128);
inline const uint16_t White = platform::Rgb565(255, 255, 255);
inline const uint16_t Red = platform::Rgb565(255, 96, 96);
}  // namespace talvara::panel_colours
