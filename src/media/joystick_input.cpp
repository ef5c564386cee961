/*
 * Keeps one joystick device for the whole program in a function-local static. DetectJoystick and
 * FightSetUp replace it only when the backend opens one, ReadState polls it, and Release drops it.
 */
#include "media/joystick_input.h"

#include <memory>

#include "platform/forms.h"

namespace talvara::basDInput {
namespace {
std::unique_ptr<platform::Joystick>& JoystickDevice() {
    static std::unique_ptr<platform::Joystick> device;
    return device;
}
}  // namespace

bool DetectJoystick() {
    if (auto found = platform::Application::Get().GetBackend().OpenJoystick())
        JoystickDevice() = std::move(found);
    return JoystickDevice() != nullptr;
}

void FightSetUp() {
    if (auto found = platform::Application::Get().GetBackend().OpenJoystick())
        JoystickDevice() = std::move(found);
    if (JoystickDevice()) JoystickDevice()->Acquire();
}

void ReadState(platform::JoystickState& state) {
    auto& device = JoystickDevice();
    if (!device) return;
    // A failed read re-acquires the device, so the next pass can read again.
    if (!device->Read(state)) device->Acquire();
}

void MapToFlags(const platform::JoystickState& state, ControlFlags& flags) {
    // Values from 1000 to 40000 set neither direction; for example, X at 20000 sets neither Left
    // nor Right.
    flags.Left = state.X < 1000;
    flags.Right = state.X >= 40001;
    flags.Up = state.Y < 1000;
    flags.Down = state.Y >= 40001;
    flags.Kick = state.Button0 != 0;
    flags.Punch = state.Button1 != 0;
}

bool HasDevice() {
    return JoystickDevice() != nullptr;
}

void Release() {
    JoystickDevice().reset();
}

}  // namespace talvara::basDInput
