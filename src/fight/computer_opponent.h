#pragma once
#include "fighters/fight_state.h"

namespace talvara {
// Rebuilds player 2's six flags from the distance, player 1's flags and projectile, and random
// draws taken only when their rule applies.
void ComputerOpponent(FightState& fight, FightIo& io);
}  // namespace talvara
