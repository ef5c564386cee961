/*
 * Maps a script event to backend input: keys through the keypad mapping under the current Num
 * Lock, commands with their line and words, and the end as a quit.
 */
#include "platform/script_input.h"

namespace talvara::platform {

std::optional<InputEvent> RealTimeInputOf(const ScriptEvent& event, bool numLock) {
    switch (event.Type) {
        case ScriptEvent::Kind::KeyDown:
            return InputEvent{InputEvent::Kind::KeyDown, KeypadCode(event.Code, numLock)};
        case ScriptEvent::Kind::KeyUp:
            return InputEvent{InputEvent::Kind::KeyUp, KeypadCode(event.Code, numLock)};
        case ScriptEvent::Kind::Command:
            return InputEvent{InputEvent::Kind::Command, event.Line, event.File};
        case ScriptEvent::Kind::End:
            return InputEvent{InputEvent::Kind::Quit, 0};
        // NumLock, Joy, JoyUnplug, Shot and Pad events give no input here.
        default:
            return std::nullopt;
    }
}

}  // namespace talvara::platform
