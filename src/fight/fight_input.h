#pragma once
#include "fight/advance.h"
#include "platform/devices.h"

namespace talvara {

// Builds the next pass's input between two passes. Each player's flags start from what the last
// pass left them (the keyboard holds them; the computer's are its own rebuild), the joystick's
// read replaces player 1's while the round is in play, and the fight screen's keys change them by
// its rules: a key down sets its flag only in play and only for a keyboard player, and out of play
// clears all twelve; a key up clears its flag whoever plays.
class FightInput {
public:
    // At the fight's set-up, and after every pass.
    void StartFrom(const FightState& fight);
    void KeyDown(int code, const FightState& fight);
    void KeyUp(int code);
    // Player 1's flags from a joystick read.
    void Joystick(const platform::JoystickState& state, const FightState& fight);
    void Resumed() { next_.Resumed = true; }
    const PassInput& Next() const { return next_; }

    // Whether a key is one of the twelve game keys.
    static bool IsGameKey(int code);

private:
    PassInput next_;
};

}  // namespace talvara
