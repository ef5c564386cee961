#pragma once
#include <optional>
#include <string>

namespace talvara::settings {

// Names for the virtual-key codes a control may be bound to, as the settings file writes them:
// letters and digits as themselves, "Left", "Numpad0", "Comma" and so on.
std::string KeyName(int code);
// A name or a plain code from 1 to 254; nothing for anything else.
std::optional<int> KeyCode(const std::string& name);

}  // namespace talvara::settings
