#pragma once
#include <optional>

#include "platform/backend.h"
#include "platform/script.h"

namespace talvara::platform {

// What a script event gives the program where a real backend plays the script against its clock:
// keys (the keypad's with `numLock`), commands, and the end as a quit; nothing for the rest.
std::optional<InputEvent> RealTimeInputOf(const ScriptEvent& event, bool numLock);

}  // namespace talvara::platform
