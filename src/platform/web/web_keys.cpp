/*
 * Maps a browser key event to the game's virtual-key code. Letters and digits map by their code's
 * last character, F1 to F12 by number, and keypad digits and the decimal point through KeypadCode,
 * with Num Lock read from the typed key. The rest go through the Named table; anything else gives
 * 0.
 */
#include "platform/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/keys.h"
#include "platform/script.h"

namespace talvara::platform::web {
namespace {

// Left and right Shift, Control and Alt each share one code: 16, 17 and 18.
constexpr std::array<std::pair<std::string_view, int>, 21> Named{{
    {"Enter", vk::Enter},         {"NumpadEnter", vk::Enter},     {"Escape", vk::Escape},
    {"Backspace", vk::Backspace}, {"Tab", vk::Tab},               {"Space", vk::Space},
    {"ArrowLeft", vk::Left},      {"ArrowUp", vk::Up},            {"ArrowRight", vk::Right},
    {"ArrowDown", vk::Down},      {"Insert", vk::Insert},         {"Delete", vk::Delete},
    {"Semicolon", vk::Semicolon}, {"Comma", vk::Comma},           {"Period", vk::Period},
    {"ShiftLeft", 16},            {"ShiftRight", 16},             {"ControlLeft", 17},
    {"ControlRight", 17},         {"AltLeft", 18},                {"AltRight", 18},
}};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

int VirtualKeyOf(std::string_view code, std::string_view key) {
    if (code.size() == 4 && StartsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    if (code.size() == 6 && StartsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
    if (StartsWith(code, "F") && code.size() <= 3) {
        int n = 0;
        // Any non-digit sets n to -1 and later digits build on that, but only 1 to 12 pass. So
        // "F5" gives vk::F1 + 4, while "F", "Fx" or "F13" fall through.
        for (char c : code.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -1;
        if (n >= 1 && n <= 12) return vk::F1 + n - 1;
    }
    // The keypad types digits and the decimal point with Num Lock on, and moves without it.
    const bool numLock = key.size() == 1;
    if (code.size() == 7 && StartsWith(code, "Numpad") && code[6] >= '0' && code[6] <= '9')
        return KeypadCode(vk::Numpad0 + (code[6] - '0'), numLock);
    if (code == "NumpadDecimal") return KeypadCode(vk::Decimal, numLock);
    for (const auto& [name, vk] : Named)
        if (name == code) return vk;
    return 0;
}

}  // namespace talvara::platform::web
