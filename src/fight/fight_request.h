#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fighters/player_device.h"
#include "net/packets.h"
#include "settings/user_settings.h"

namespace talvara {

// How the fight runs: both players here, a training session against a dummy, or one player here
// and one on the other machine.
// A spectator watches an online fight of two other machines.
enum class FightKind : uint8_t { Offline, Training, Online, Watch };

// What a fight hands back when its screen closes.
struct FightOutcome {
    bool Player1Lost = false;
};

// Everything the fight screen is given when it opens; it keeps nothing the front end set before.
struct FightRequest {
    std::string Player1Fighter, Player2Fighter;
    PlayerDevice Player1Device = PlayerDevice::Keyboard;
    PlayerDevice Player2Device = PlayerDevice::Computer;
    int16_t LevelBonus = 0;
    // The player's own keys and pads, as their settings file holds them.
    settings::UserSettings Own;
    FightKind Kind = FightKind::Offline;
    // The fight the session's host announced; an online fight whose session has ended by the time
    // the screen loads is played here instead.
    std::optional<net::SetupPacket> Online;
    // The fight's draws start again from this seed.
    std::optional<uint32_t> Seed;
    // Every pass is computed again from this many passes back and must come out the same; 0: none.
    int SyncTestDepth = 0;
    // Called from the screen's unload: the front end decides what comes next.
    std::function<void(const FightOutcome&)> Then;
};

}  // namespace talvara
