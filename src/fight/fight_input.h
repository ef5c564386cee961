#pragma once
#include "core/advance.h"
#include "platform/devices.h"
#include "settings/user_settings.h"

namespace talvara {

// Builds the next pass's input between two passes. Each player's flags start from what the last
// pass left them (the keyboard holds them; the computer's are its own rebuild), the joystick's
// read replaces player 1's while the round is in play, and the fight screen's keys change them by
// its rules: a key down sets its flag only in play and only for a keyboard player, and out of play
// clears all twelve; a key up clears its flag whoever plays. The keys are the players' own (today's
// unless the settings file remaps them); a keyboard player who chose a pad takes the pad's read instead.
class FightInput {
public:
    // At the fight's set-up, and after every pass.
    void StartFrom(const FightState& fight);
    // At the fight's set-up: the players' keys and which of them play on a pad.
    void UseControls(const settings::UserSettings& settings);
    void KeyDown(int code, const FightState& fight);
    void KeyUp(int code);
    // Player 1's flags from a joystick read.
    void Joystick(const platform::JoystickState& state, const FightState& fight);
    // A pad player's flags from their pad, while the round is in play.
    void Pad(int player, const ControlFlags& read, const FightState& fight);
    bool PlaysOnPad(int player) const { return pad_[player - 1]; }
    void Resumed() { next_.Resumed = true; }
    const PassInput& Next() const { return next_; }

    // Whether a key is one of the twelve game keys, or a pause key.
    bool IsGameKey(int code) const;
    bool IsPauseKey(int code) const;

private:
    // The flag a key holds for a player, or nullptr.
    bool* Flag(int player, ControlFlags& flags, int code) const;

    PassInput next_;
    std::array<settings::PlayerControls, 2> controls_{settings::UserSettings::DefaultControls(1),
                                                      settings::UserSettings::DefaultControls(2)};
    std::array<bool, 2> pad_{};
};

}  // namespace talvara
