#pragma once
#include <array>
#include <string>

#include "fighters/fight_state.h"
#include "platform/backend.h"
#include "settings/user_settings.h"

namespace talvara {

// Which pad each player who chose one holds. A player takes the pad of their saved id and name, or
// else the first free one in plug order. A pad that goes is waited for: its player keeps its last
// state, as the joystick's does, until the same pad is plugged back in.
class PadSeats {
public:
    // At a fight's set-up; players who play on no pad get none.
    void Seat(platform::Backend& backend, const settings::UserSettings& settings, bool player1, bool player2);
    // One read per pass; true when a player's pause button was let go.
    bool Read(platform::Backend& backend);
    // The player's six flags by the joystick's thresholds, with their punch and kick buttons and any
    // direction buttons.
    ControlFlags Flags(int player) const;
    // Whether the player holds a pad now, and its last read.
    bool Holds(int player) const { return seats_[player - 1].Instance >= 0; }
    const platform::PadState& State(int player) const { return seats_[player - 1].State; }

private:
    struct PlayerPad {
        bool Wanted = false;
        std::string Id, Name;  // the pad to look for
        int PunchButton = 1, KickButton = 0, PauseButton = 6;
        std::array<int, 4> DirectionButtons{-1, -1, -1, -1};  // left, right, up, down
        int Instance = -1;                                    // -1: none held
        bool EverHeld = false;
        platform::PadState State;
    };
    void Bind(platform::PadPort& port);
    std::array<PlayerPad, 2> seats_;
};

}  // namespace talvara
