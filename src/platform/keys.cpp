#include "platform/keys.h"

namespace talvara::platform::vk {
int CharacterOf(int code) {
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    if (code >= '0' && code <= '9') return code;
    switch (code) {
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
