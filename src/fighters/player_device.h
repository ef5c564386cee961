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

// The device the fight itself plays by. Online each machine's player plays with its own keys, pads
// or joystick, and the other player's controls arrive as the keyboard's would.
InputDevice FightDevice(PlayerDevice device);

}  // namespace talvara
