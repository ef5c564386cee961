/*
 * Translates an SDL key event into the game's virtual-key code, going by scancode, the key's
 * physical place, so the keyboard layout does not change the result. Letters, digits and function
 * keys are computed as ranges; the keypad goes through KeypadCode together with the NumLock state,
 * and the rest come from a fixed table. Any key not listed yields 0.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/keys.h"
#include "platform/script.h"

namespace talvara::platform {

int VirtualKeyOf(const SDL_Keysym& key) {
    const SDL_Scancode sc = key.scancode;
    // Example: SDL_SCANCODE_C is two past A, giving 'A' + 2 = 'C'.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    // Example: F5 is four past F1, giving 112 + 4 = 116.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    // Keypad 1 gives vk::Numpad0 + 1 before KeypadCode picks the final code according to NumLock.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return KeypadCode(vk::Numpad0 + 1 + (sc - SDL_SCANCODE_KP_1), numLock);
    switch (sc) {
        // Handled on its own because SDL puts the 0 scancode after 9, outside the 1 to 9 range
        // above.
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return vk::Enter;
        case SDL_SCANCODE_ESCAPE:
            return vk::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return vk::Backspace;
        case SDL_SCANCODE_TAB:
            return vk::Tab;
        case SDL_SCANCODE_SPACE:
            return vk::Space;
        case SDL_SCANCODE_LEFT:
            return vk::Left;
        case SDL_SCANCODE_UP:
            return vk::Up;
        case SDL_SCANCODE_RIGHT:
            return vk::Right;
        case SDL_SCANCODE_DOWN:
            return vk::Down;
        case SDL_SCANCODE_INSERT:
            return vk::Insert;
        case SDL_SCANCODE_DELETE:
            return vk::Delete;
        case SDL_SCANCODE_SEMICOLON:
            return vk::Semicolon;
        case SDL_SCANCODE_COMMA:
            return vk::Comma;
        case SDL_SCANCODE_PERIOD:
            return vk::Period;
        case SDL_SCANCODE_KP_0:
            return KeypadCode(vk::Numpad0, numLock);
        case SDL_SCANCODE_KP_PERIOD:
            return KeypadCode(vk::Decimal, numLock);
        // Left and right keys of a pair map to the same code, so the game cannot tell the sides
        // apart.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return 16;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return 17;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return 18;
        default:
            return 0;
    }
}

}  // namespace talvara::platform
