#pragma once
#include "common/image.h"

namespace assetgen::fight {
Image PaintTopBar();       // "barra.bmp", 640 x 49: frames of both power bars and the clock
Image PaintClockDigits();  // "time1.bmp", 270 x 24: digits 0 to 9, 27 pixels apart
Image PaintDamageStrip();  // "Power.bmp", 274 x 15
Image PaintPauseBanner();  // "pause.bmp", 120 x 34
Image PaintShadow();       // "shadow.bmp", 69 x 18
}  // namespace assetgen::fight
