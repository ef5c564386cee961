#pragma once
#include <optional>
#include <string_view>

#include "fighters/fight_state.h"

namespace talvara {

// What drives a player as the screens choose it. The words are the settings' own, in the trace and
// in records; they are read and written here alone.
enum class PlayerDevice : uint8_t { Keyboard, Joystick, Computer, Network };

const char* DeviceWord(PlayerDevice device);
const char* DeviceWord(InputDevice device);
// The empty word while none is chosen.
const char* DeviceWord(std::optional<PlayerDevice> device);
// Nothing for a word that names no device.
std::optional<PlayerDevice> ParseDevice(std::string_view word);

// The device the fight itself plays by. The fight runs a network player's controls as held flags,
// as a keyboard player's, so that both machines of an online fight hold the same state; which
// control source drives the side is the fight screen's choice (fight/control_source.h).
InputDevice FightDevice(PlayerDevice device);
// The device by which a fight plays a side, as the screens name it.
PlayerDevice PlayerDeviceOf(InputDevice device);

}  // namespace talvara
