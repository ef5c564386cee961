#pragma once
#include "fighters/fight_state.h"

namespace talvara {
// The knock-out tests and both power bars, in every pass after both fighters moved.
void PowerBarsAndKnockOut(FightState& fight, FightIo& io, const platform::Surface& power2,
                          const platform::Surface& power1);
// The round over on time, once the clock has stopped at 00 while the round is in play.
void TimeOverDecision(FightState& fight, bool timerPlayRunning);
}  // namespace talvara
