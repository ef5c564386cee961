#pragma once
#include "common/fighter_looks.h"
#include "common/image.h"

namespace assetgen::fight {
// The fighter's projectile flying right, 100 x 30, on black.
Image PaintProjectile(const FighterLook& look);
}  // namespace assetgen::fight
