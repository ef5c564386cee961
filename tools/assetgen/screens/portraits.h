#pragma once
#include "common/fighter_looks.h"
#include "common/image.h"

namespace assetgen::screens {

// The selection grid's 100 x 100 portrait, in colour, and its dimmed grey twin.
Image SelectPortrait(const FighterLook& look);
Image GreyPortrait(const FighterLook& look);
// The fight's loading view, 169 x 250: the fighter on a card with the display name beneath;
// player 2's faces left, towards player 1.
Image LoadingPortrait(const FighterLook& look, bool facingLeft);

}  // namespace assetgen::screens
