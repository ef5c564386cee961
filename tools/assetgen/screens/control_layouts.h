#pragma once
#include "common/image.h"

namespace assetgen::screens {
// Both players' keys, 373 x 215.
Image KeysLayout();
// The joystick's stick and buttons, for player 1 only, 321 x 206.
Image JoystickLayout();
}  // namespace assetgen::screens
