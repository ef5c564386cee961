/*
 * Converts between three things: the screens' PlayerDevice, its setting words, and the fight's
 * InputDevice. Words is indexed by PlayerDevice. The static_assert lets PlayerDeviceOf cast an
 * InputDevice straight across, because their first three values line up. Network has a word but no
 * InputDevice of its own, so FightDevice folds it into Keyboard.
 */
#include "fighters/player_device.h"

#include <array>

namespace talvara {
namespace {
constexpr std::array<const char*, 4> Words = {"Keyboard", "Joystick", "Computer", "Network"};
static_assert(int(PlayerDevice::Keyboard) == int(InputDevice::Keyboard) &&
              int(PlayerDevice::Joystick) == int(InputDevice::Joystick) &&
              int(PlayerDevice::Computer) == int(InputDevice::Computer));
}  // namespace

const char* DeviceWord(PlayerDevice device) {
    // at() throws std::out_of_range for a value past the four words.
    return Words.at(static_cast<size_t>(device));
}

const char* DeviceWord(InputDevice device) {
    return DeviceWord(PlayerDeviceOf(device));
}

const char* DeviceWord(std::optional<PlayerDevice> device) {
    return device ? DeviceWord(*device) : "";
}

std::optional<PlayerDevice> ParseDevice(std::string_view word) {
    // Matching is exact and case-sensitive; the matching index becomes the enum value.
    for (size_t i = 0; i < Words.size(); ++i)
        if (word == Words[i]) return static_cast<PlayerDevice>(i);
    return std::nullopt;
}

InputDevice FightDevice(PlayerDevice device) {
    switch (device) {
        case PlayerDevice::Joystick:
            return InputDevice::Joystick;
        case PlayerDevice::Computer:
            return InputDevice::Computer;
        case PlayerDevice::Keyboard:
        case PlayerDevice::Network:
            return InputDevice::Keyboard;
    }
    // Reached only with a value outside the enum.
    return InputDevice::Keyboard;
}

PlayerDevice PlayerDeviceOf(InputDevice device) {
    return static_cast<PlayerDevice>(device);
}

}  // namespace talvara
