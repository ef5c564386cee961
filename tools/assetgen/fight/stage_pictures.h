#pragma once
#include "common/image.h"

namespace assetgen::fight {
Image PaintSky();  // 640 x 270, its left and right edges meet
// The three ground layers, 800 x 150 each, solid, seen in perspective.
Image PaintForestGround();
Image PaintSandGround();
Image PaintFlagstoneGround();
}  // namespace assetgen::fight
