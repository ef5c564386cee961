#pragma once
// Where every machine of an online fight starts, players and spectators alike: the same state
// whatever each played before, and the host's seed.
#include <cstdint>

#include "fight/fight_request.h"
#include "fighters/fight_state.h"

namespace talvara {

// The fight sees two players' held controls, and the level a two-player fight has.
void SetUpOnlineFight(FightState& fight, const FightRequest& request);
// The round's seconds count from the first pass.
void BeginOnlineFight(FightState& fight, uint32_t seed);

}  // namespace talvara
