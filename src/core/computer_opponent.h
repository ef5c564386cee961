#pragma once
#include <functional>

#include "fighters/fight_state.h"

namespace talvara {
// Rebuilds player 2's six flags from the distance, player 1's flags and projectile, and random
// draws, uniform in [0, 1), taken only when their rule applies.
void ComputerOpponent(FightState& fight, const std::function<double()>& random);
// The same with the fight's own generator.
void ComputerOpponent(FightState& fight);
}  // namespace talvara
