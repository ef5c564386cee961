/*
 * Holds both players' flags for the next pass and applies key, joystick and pad events to them by
 * device and play state; StartFrom reseeds them from the fight after each pass, and Next hands
 * them to the pass.
 */
#include "fight/fight_input.h"

#include "media/joystick_input.h"

namespace talvara {

bool* FightInput::Flag(int player, ControlFlags& f, int code) const {
    // player is 1 or 2; the six flags follow the first six entries of that player's keys.
    const auto& keys = controls_[player - 1].Keys;
    bool* const flags[] = {&f.Left, &f.Right, &f.Up, &f.Down, &f.Punch, &f.Kick};
    for (int i = 0; i < 6; ++i)
        if (keys[i] == code) return flags[i];
    return nullptr;
}

bool FightInput::IsGameKey(int code) const {
    ControlFlags any;
    return Flag(1, any, code) || Flag(2, any, code);
}

bool FightInput::IsPauseKey(int code) const {
    const int pause = int(settings::Control::Pause);
    return controls_[0].Keys[pause] == code || controls_[1].Keys[pause] == code;
}

void FightInput::UseControls(const settings::UserSettings& settings) {
    controls_ = {settings.Player1, settings.Player2};
    pad_ = {settings.Player1.Pad, settings.Player2.Pad};
}

void FightInput::StartFrom(const FightState& fight) {
    next_ = {fight.Player1Flags, fight.Player2Flags, false};
}

void FightInput::KeyDown(int code, const FightState& fight) {
    // Looked up before the play test; a key bound for both players sets both flags.
    bool* flag1 = Flag(1, next_.Player1, code);
    bool* flag2 = Flag(2, next_.Player2, code);
    // Out of play any key, game key or not, clears both players' flags.
    if (!fight.FightActive) {
        next_.Player1.Clear();
        next_.Player2.Clear();
        return;
    }
    if (fight.Player1Device == InputDevice::Keyboard && !pad_[0] && flag1) *flag1 = true;
    if (fight.Player2Device == InputDevice::Keyboard && !pad_[1] && flag2) *flag2 = true;
}

void FightInput::KeyUp(int code) {
    // Cleared for both players whatever their device.
    if (bool* flag = Flag(1, next_.Player1, code)) *flag = false;
    if (bool* flag = Flag(2, next_.Player2, code)) *flag = false;
}

void FightInput::Joystick(const platform::JoystickState& state, const FightState& fight) {
    if (fight.Player1Device == InputDevice::Joystick && fight.FightActive)
        basDInput::MapToFlags(state, next_.Player1);
}

void FightInput::Pad(int player, const ControlFlags& read, const FightState& fight) {
    const InputDevice device = player == 1 ? fight.Player1Device : fight.Player2Device;
    // The pad's read replaces the player's whole flag set.
    if (pad_[player - 1] && device == InputDevice::Keyboard && fight.FightActive)
        (player == 1 ? next_.Player1 : next_.Player2) = read;
}

}  // namespace talvara
