#pragma once
#include <memory>

#include "fighters/fight_state.h"
#include "media/pad_seats.h"
#include "settings/user_settings.h"

namespace talvara {

// One side's controls for the next pass. They start from what the last pass left the side, and the
// side's device changes them between passes: keys count only while the round is in play (out of
// play a game key clears them), a key up clears its flag whatever drives the side, and a device's
// read replaces them while the round is in play.
class ControlSource {
public:
    // What drives the side: its player's keys, a joystick, a pad, the pass itself (the computer
    // opponent rebuilds its flags inside the pass, after player 1's steps), or the training dummy.
    enum class Kind : uint8_t { Keys, Joystick, Pad, InPass, Dummy };

    explicit ControlSource(const settings::PlayerControls& keys) : keys_(keys) {}
    virtual ~ControlSource() = default;
    virtual Kind Reads() const = 0;

    const ControlFlags& Flags() const { return held_; }
    // The side's flags for the pass about to run on `fight`: what it holds, unless the source
    // decides only then (the training dummy).
    virtual ControlFlags ForPass(const FightState& fight) const {
        (void)fight;
        return held_;
    }
    // After every pass and at the fight's set-up: the flags the pass left, with the device's last read.
    void StartFrom(const ControlFlags& leftByPass, bool inPlay);
    void KeyDown(int code, bool inPlay);
    void KeyUp(int code);
    // Between frames: the device is read, and its read taken while the round is in play.
    virtual void Poll() {}
    void TakeRead(bool inPlay);

    bool OwnsKey(int code) const;
    bool IsPauseKey(int code) const;

protected:
    // A key of the side's own went down in play.
    virtual void Press(bool& flag) { (void)flag; }
    // The device's last read over `flags`.
    virtual void Over(ControlFlags& flags) const { (void)flags; }

private:
    bool* Flag(ControlFlags& flags, int code) const;

    settings::PlayerControls keys_;
    ControlFlags held_;
};

std::unique_ptr<ControlSource> KeyboardControls(const settings::PlayerControls& keys);
std::unique_ptr<ControlSource> JoystickControls(const settings::PlayerControls& keys);
std::unique_ptr<ControlSource> PadControls(const settings::PlayerControls& keys, const PadSeats& pads,
                                           int player);
std::unique_ptr<ControlSource> ComputerControls(const settings::PlayerControls& keys);

// The source of a side the fight plays by `device`, with the player's keys and whether they chose a pad.
std::unique_ptr<ControlSource> ControlSourceFor(int player, InputDevice device,
                                                const settings::PlayerControls& keys, const PadSeats& pads);

}  // namespace talvara
