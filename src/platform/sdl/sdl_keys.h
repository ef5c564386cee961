#pragma once
#include <SDL.h>

namespace talvara::platform {
// The virtual-key code of an SDL key event, or 0 for keys the game never sees.
int VirtualKeyOf(const SDL_Keysym& key);
}  // namespace talvara::platform
