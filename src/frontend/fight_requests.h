#pragma once
#include <cstdint>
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

// Opens the fight screen on the settings' fighters and devices; `online` is the fight the session's
// host announced.
void OpenFight(const std::optional<net::SetupPacket>& online = std::nullopt);

// The screen that follows a fight, from the settings and the fight's outcome.
void OpenScreenAfter(const FightOutcome& outcome);

}  // namespace talvara
