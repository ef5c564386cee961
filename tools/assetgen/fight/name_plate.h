#pragma once
#include "common/image.h"
#include "fight/fighter_looks.h"

namespace assetgen::fight {
// The 152 x 44 plate with the fighter's name for the top of the fight screen.
Image PaintNamePlate(const FighterLook& look, const char* displayName);
}  // namespace assetgen::fight
