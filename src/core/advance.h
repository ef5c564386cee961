#pragma once
#include "fighters/fight_state.h"
#include "fighters/presenter.h"

namespace talvara {

// What one pass reads from outside: each player's held controls, from that player's input source,
// and whether the fight was paused and resumed since the last pass.
struct PassInput {
    ControlFlags Player1, Player2;
    bool Resumed = false;
    bool operator==(const PassInput&) const = default;
};

// One pass of the fight, a function of the state and the input alone. At its head the timers of the
// pass before tick, where the event pump after that pass let them: DelayOut ends the fight
// (FightRunning false, nothing drawn), TimerPlay counts the round clock down. Then the stage, both
// fighters with the computer opponent between them, the power bars and the round's decisions.
void Advance(FightState& fight, const PassInput& input, Presenter& presenter);

// One tick of the round clock: 61 down to 00, where TimerPlay stops.
void CountClockDown(FightState& fight);

}  // namespace talvara
