#include "fight/fight_input.h"

#include "media/joystick_input.h"
#include "platform/keys.h"

namespace talvara {
namespace vk = platform::vk;

namespace {
// The flag a key holds for player 1 or player 2, or nullptr.
bool* Player1Flag(ControlFlags& f, int code) {
    switch (code) {
        case vk::A:
            return &f.Left;
        case vk::D:
            return &f.Right;
        case vk::W:
            return &f.Up;
        case vk::S:
            return &f.Down;
        case vk::Comma:
            return &f.Punch;
        case vk::Period:
            return &f.Kick;
        default:
            return nullptr;
    }
}
bool* Player2Flag(ControlFlags& f, int code) {
    switch (code) {
        case vk::Left:
            return &f.Left;
        case vk::Up:
            return &f.Up;
        case vk::Right:
            return &f.Right;
        case vk::Down:
            return &f.Down;
        case vk::Numpad0:
            return &f.Punch;
        case vk::Decimal:
            return &f.Kick;
        default:
            return nullptr;
    }
}
}  // namespace

bool FightInput::IsGameKey(int code) {
    ControlFlags any;
    return Player1Flag(any, code) || Player2Flag(any, code);
}

void FightInput::StartFrom(const FightState& fight) {
    next_ = {fight.Player1Flags, fight.Player2Flags, false};
}

void FightInput::KeyDown(int code, const FightState& fight) {
    bool* flag1 = Player1Flag(next_.Player1, code);
    bool* flag2 = Player2Flag(next_.Player2, code);
    if (!fight.FightActive) {
        next_.Player1.Clear();
        next_.Player2.Clear();
        return;
    }
    if (fight.Player1Device == InputDevice::Keyboard && flag1) *flag1 = true;
    if (fight.Player2Device == InputDevice::Keyboard && flag2) *flag2 = true;
}

void FightInput::KeyUp(int code) {
    if (bool* flag = Player1Flag(next_.Player1, code)) *flag = false;
    if (bool* flag = Player2Flag(next_.Player2, code)) *flag = false;
}

void FightInput::Joystick(const platform::JoystickState& state, const FightState& fight) {
    if (fight.Player1Device == InputDevice::Joystick && fight.FightActive)
        basDInput::MapToFlags(state, next_.Player1);
}

}  // namespace talvara
