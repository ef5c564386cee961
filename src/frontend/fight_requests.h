#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "fight/fight_request.h"
#include "net/packets.h"

namespace talvara {

// What the run chose for all its fights: the command line's options, and TRAINING on the MODE screen.
struct FightChoices {
    bool Training = false;
    int SyncTestDepth = 0;
    std::optional<uint32_t> Seed;  // taken by the run's first fight
};
FightChoices& RunFightChoices();

// The screen that follows a fight, from the settings and the fight's outcome.
void OpenScreenAfter(const FightOutcome& outcome);

// Opens the fight screen on the settings' fighters and devices; `online` is the fight the session's
// host announced, and `then` hears the fight's outcome when its screen closes.
void OpenFight(const std::optional<net::SetupPacket>& online = std::nullopt,
               std::function<void(const FightOutcome&)> then = OpenScreenAfter);
// Opens the fight screen on a fight the match's host announced to this spectator.
void OpenWatchedFight(const net::SetupPacket& fight, std::function<void(const FightOutcome&)> then);

}  // namespace talvara
