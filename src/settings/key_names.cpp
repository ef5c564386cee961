/*
 * Turns virtual-key codes into the names the settings file stores, and names back into codes.
 * KeyName tries letters and digits, then keypad digits, then the Named table, and falls back to
 * the decimal code; KeyCode inverts it by searching codes 1 to 254.
 */
#include "settings/key_names.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/keys.h"

namespace talvara::settings {
namespace vk = platform::vk;
namespace {
constexpr std::array<std::pair<int, const char*>, 27> Named{{
    {vk::Backspace, "Backspace"},
    {vk::Tab, "Tab"},
    {vk::Clear, "Clear"},
    {vk::Enter, "Enter"},
    {16, "Shift"},
    {17, "Control"},
    {18, "Alt"},
    {vk::Escape, "Esc"},
    {vk::Space, "Space"},
    {vk::PageUp, "PageUp"},
    {vk::PageDown, "PageDown"},
    {vk::End, "End"},
    {vk::Home, "Home"},
    {vk::Left, "Left"},
    {vk::Up, "Up"},
    {vk::Right, "Right"},
    {vk::Down, "Down"},
    {vk::Insert, "Insert"},
    {vk::Delete, "Delete"},
    {106, "Multiply"},
    {107, "Add"},
    {109, "Subtract"},
    {vk::Decimal, "Decimal"},
    {111, "Divide"},
    {vk::Comma, "Comma"},
    {vk::Period, "Period"},
    {189, "Minus"},
}};
}  // namespace

std::string KeyName(int code) {
    // Letter and digit codes equal their characters, so the code of 'A' is named "A".
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, char(code));
    if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9) return "Numpad" + std::to_string(code - vk::Numpad0);
    for (const auto& [named, name] : Named)
        if (named == code) return name;
    return std::to_string(code);
}

std::optional<int> KeyCode(const std::string& name) {
    // Names are searched first, so any name KeyName produces maps back; the first matching code
    // from 1 upward wins.
    for (int code = 1; code <= 254; ++code)
        if (KeyName(code) == name) return code;
    int code = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), code);
    // Only a whole numeral in range counts: "12x" and " 12" fail.
    if (error == std::errc{} && end == name.data() + name.size() && code >= 1 && code <= 254) return code;
    return std::nullopt;
}

}  // namespace talvara::settings
