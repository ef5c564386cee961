#pragma once
#include <cstdint>

#include "common/image.h"
#include "screens/raster.h"

namespace assetgen::screens {

enum class Wood { Light, Dark };

// Long grain running across, with rings and knots from noise; the seed varies the boards.
Shader WoodGrain(Wood tone, uint32_t seed);

// A bevelled wooden plate filling the picture: raised, or pushed in (shadow at the top left).
Image WoodPlate(int width, int height, Wood tone, bool pushedIn, uint32_t seed);

}  // namespace assetgen::screens
