#pragma once
#include "common/image.h"
#include "fight/fighter_looks.h"

namespace assetgen::fight {
// The fighter's projectile flying right, 100 x 30, on black.
Image PaintProjectile(const FighterLook& look);
}  // namespace assetgen::fight
