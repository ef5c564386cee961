/*
 * Maps a virtual-key code to the character its key press produces: letters become lower case,
 * digit and keypad keys become digit characters, a few control keys keep their own code, and any
 * other key gives 0.
 */
#include "platform/keys.h"

namespace talvara::platform::vk {
int CharacterOf(int code) {
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    if (code >= '0' && code <= '9') return code;
    // For example, Numpad0 + 7 (103) gives '7'.
    if (code >= Numpad0 && code <= Numpad0 + 9) return '0' + (code - Numpad0);
    switch (code) {
        case Comma:
            return ',';
        case Period:
        case Decimal:
            return '.';
        case Backspace:
        case Tab:
        case Enter:
        case Escape:
        case Space:
            return code;
        default:
            return 0;
    }
}
}  // namespace talvara::platform::vk
