#pragma once
#include "common/fighter_looks.h"
#include "common/image.h"

namespace assetgen::fight {
// The 152 x 44 plate with the fighter's name for the top of the fight screen.
Image PaintNamePlate(const FighterLook& look, const char* displayName);
}  // namespace assetgen::fight
