/*
 * Matches players to pads. Seat copies each player's saved pad and buttons from the settings and
 * then binds. Read rebinds before every poll, so unplugged and returning pads are noticed. Flags
 * turns a seat's last state into control flags. Bind is the only place where a seat gains or loses
 * its pad instance.
 */
#include "media/pad_seats.h"

#include <algorithm>

#include "media/joystick_input.h"

namespace talvara {

void PadSeats::Seat(platform::Backend& backend, const settings::UserSettings& settings, bool player1,
                    bool player2) {
    for (int p = 0; p < 2; ++p) {
        const settings::PlayerControls& c = p == 0 ? settings.Player1 : settings.Player2;
        // Resetting the seat clears its instance, EverHeld and state, so nothing carries over from
        // the last fight.
        seats_[p] = {};
        seats_[p].Wanted = p == 0 ? player1 : player2;
        seats_[p].Id = c.PadId;
        seats_[p].Name = c.PadName;
        seats_[p].PunchButton = c.PadPunch;
        seats_[p].KickButton = c.PadKick;
        seats_[p].PauseButton = c.PadPause;
        seats_[p].DirectionButtons = {c.PadLeft, c.PadRight, c.PadUp, c.PadDown};
    }
    // The pads are opened only for a fight someone plays on one.
    if (player1 || player2) Bind(backend.Pads());
}

void PadSeats::Bind(platform::PadPort& port) {
    const std::vector<platform::PadInfo> connected = port.Connected();
    const auto present = [&](int instance) {
        return std::any_of(connected.begin(), connected.end(),
                           [&](const platform::PadInfo& pad) { return pad.Instance == instance; });
    };
    // A pad that is no longer connected frees its seat, but EverHeld stays true, so only a pad
    // with the same id and name can take the seat again.
    for (PlayerPad& seat : seats_)
        if (seat.Instance >= 0 && !present(seat.Instance)) seat.Instance = -1;
    const auto free = [&](const platform::PadInfo& pad) {
        return std::none_of(seats_.begin(), seats_.end(),
                            [&](const PlayerPad& s) { return s.Instance == pad.Instance; });
    };
    // The saved pads first, for both players, so that plug order never takes a pad someone saved.
    for (bool bySave : {true, false}) {
        for (PlayerPad& seat : seats_) {
            if (!seat.Wanted || seat.Instance >= 0) continue;
            // Once a pad is held, only the same pad plugged back in takes its place.
            if (!bySave && seat.EverHeld) continue;
            for (const platform::PadInfo& pad : connected) {
                // In the saved round a pad must match both id and name. free is asked anew for
                // each pad, so a pad given to player 1 in this loop is no longer free for player
                // 2. Example: pads A then B are connected, player 2 saved A and player 1 saved
                // none; player 2 gets A in the first round and player 1 gets B in the second.
                if (!free(pad) || (bySave && (pad.Id != seat.Id || pad.Name != seat.Name))) continue;
                seat.Instance = pad.Instance;
                // The seat takes the pad's id and name, so a pad got by plug order is the one
                // waited for if it goes.
                seat.Id = pad.Id;
                seat.Name = pad.Name;
                seat.EverHeld = true;
                seat.State = {};
                break;
            }
        }
    }
}

bool PadSeats::Read(platform::Backend& backend) {
    if (std::none_of(seats_.begin(), seats_.end(), [](const PlayerPad& s) { return s.Wanted; })) return false;
    platform::PadPort& port = backend.Pads();
    Bind(port);
    bool pauseReleased = false;
    for (PlayerPad& seat : seats_) {
        // The pause state is taken before the read, so a release means pressed in the last read
        // and not pressed in this one. A failed read leaves the state unchanged and reports no
        // release.
        const bool held = seat.State.Pressed(seat.PauseButton);
        if (seat.Instance >= 0 && port.Read(seat.Instance, seat.State))
            pauseReleased |= held && !seat.State.Pressed(seat.PauseButton);
    }
    return pauseReleased;
}

ControlFlags PadSeats::Flags(int player) const {
    // player is 1 or 2.
    const PlayerPad& seat = seats_[player - 1];
    const platform::JoystickState stick{seat.State.X, seat.State.Y, seat.State.Pressed(seat.KickButton),
                                        seat.State.Pressed(seat.PunchButton)};
    ControlFlags flags;
    basDInput::MapToFlags(stick, flags);
    // Direction buttons only add to what the stick set; they never clear it.
    bool* const directions[] = {&flags.Left, &flags.Right, &flags.Up, &flags.Down};
    for (int d = 0; d < 4; ++d) *directions[d] |= seat.State.Pressed(seat.DirectionButtons[d]);
    return flags;
}

}  // namespace talvara
