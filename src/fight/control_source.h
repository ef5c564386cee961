#pragma once
#include <memory>

#include "fighters/fight_state.h"
#include "fighters/player_device.h"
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
    // opponent rebuilds its flags inside the pass, after player 1's steps), the training dummy, or
    // the player on the other machine of an online fight.
    enum class Kind : uint8_t { Keys, Joystick, Pad, InPass, Dummy, Network };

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

// The other machine's player of an online fight, as far as this machine knows them.
class RemotePlayer {
public:
    // The controls the next pass runs on: those that arrived for it, or the last that did.
    virtual ControlFlags NextPassFlags() const = 0;

protected:
    ~RemotePlayer() = default;
};

std::unique_ptr<ControlSource> KeyboardControls(const settings::PlayerControls& keys);
std::unique_ptr<ControlSource> JoystickControls(const settings::PlayerControls& keys);
std::unique_ptr<ControlSource> PadControls(const settings::PlayerControls& keys, const PadSeats& pads,
                                           int player);
std::unique_ptr<ControlSource> ComputerControls(const settings::PlayerControls& keys);
// Throws std::logic_error without a remote player: only an online fight has one.
std::unique_ptr<ControlSource> NetworkControls(const RemotePlayer* remote);

// The source of a side driven by `device`, with player `player`'s keys and whether they chose a
// pad; a network side reads `remote` (only an online fight has one).
std::unique_ptr<ControlSource> ControlSourceFor(int player, PlayerDevice device,
                                                const settings::PlayerControls& keys, const PadSeats& pads,
                                                const RemotePlayer* remote = nullptr);

}  // namespace talvara
