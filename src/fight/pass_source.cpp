/*
 * Picks the run's pass source: the journal's record when it replays, else the players' devices.
 */
#include "fight/pass_source.h"

#include "platform/journal.h"

namespace talvara {

std::unique_ptr<PassSource> PassSourceOfRun() {
    if (platform::Journal::Get().Replaying()) return ReplayedPasses();
    return LivePasses();
}

}  // namespace talvara
