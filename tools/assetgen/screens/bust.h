#pragma once
#include "common/fighter_looks.h"
#include "common/image.h"

namespace assetgen::screens {

// Where a bust goes: the centre of the head and half the head's width, in pixels.
struct BustFrame {
    double CentreX = 0, CentreY = 0, Unit = 10;
    Rgb Rim{150, 200, 255};  // the light from behind that edges the far side of the figure
};

// A fighter from the chest up, turned three quarters to the right, lit from the upper right.
void DrawBust(Image& image, const FighterLook& look, BustFrame frame);

}  // namespace assetgen::screens
