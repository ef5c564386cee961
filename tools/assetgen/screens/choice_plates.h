#pragma once
#include <string>

#include "common/image.h"

namespace assetgen::screens {

// A choice of the option and continue screens: lit on light wood, or dimmed on dark wood.
Image WordChoice(const std::string& word, bool lit, uint32_t seed);
Image KeyboardChoice(bool lit);  // 130 x 43
Image JoystickChoice(bool lit);  // 132 x 60

}  // namespace assetgen::screens
