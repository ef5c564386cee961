#pragma once
#include "common/image.h"

namespace assetgen::screens {

// The title artwork without the name: dusk over the mountains, three of the fighters.
Image TitleScene();
// The game's name on black, the colour that blits leave out.
Image TitleName();
// Where the name sits on the scene.
inline constexpr int TitleNameX = 0, TitleNameY = 18;
// The scene with the name: the main menu's background.
Image TitleArtwork();

}  // namespace assetgen::screens
