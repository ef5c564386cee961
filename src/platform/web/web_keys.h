#pragma once
#include <string_view>

namespace talvara::platform::web {

// The game's virtual-key code for a browser key event's `code` (the key's place on the keyboard)
// and `key` (what it types, which tells the keypad's Num Lock state); 0 for keys the game ignores.
int VirtualKeyOf(std::string_view code, std::string_view key);

}  // namespace talvara::platform::web
