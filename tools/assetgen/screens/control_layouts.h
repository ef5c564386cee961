#pragma once
#include "common/image.h"

namespace assetgen::screens {
// Both players' keys, 373 x 215, on the part of the control screen's `panel` it covers.
Image KeysLayout(const Image& panel);
// The joystick's stick and buttons, for player 1 only, 321 x 206, likewise.
Image JoystickLayout(const Image& panel);
}  // namespace assetgen::screens
