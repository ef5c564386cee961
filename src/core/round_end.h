#pragma once
#include "fighters/fight_state.h"
#include "fighters/presenter.h"

namespace talvara {
// The knock-out tests and both power bars, in every pass after both fighters moved.
void PowerBarsAndKnockOut(FightState& fight, Presenter& io);
// The round over on time, once the clock has stopped at 00 while the round is in play.
void TimeOverDecision(FightState& fight);
}  // namespace talvara
