/*
 * Counts the passes owed since a base tick and pass count, rebasing when more than MaxCatchUp are
 * owed.
 */
#include "core/pass_schedule.h"

namespace talvara {

void PassSchedule::StartAt(int64_t ticks, int64_t ticksPerSecond, int64_t passesRun) {
    baseTicks_ = ticks;
    ticksPerSecond_ = ticksPerSecond;
    basePasses_ = passesRun + 1;
}

int PassSchedule::Due(int64_t ticks, int64_t passesRun) {
    // E.g. StartAt(0, 1000, 9) then Due(50, 10): 10 + 50*60/1000 - 10 = 3 passes.
    const int64_t owed = basePasses_ + (ticks - baseTicks_) * PassesPerSecond / ticksPerSecond_ - passesRun;
    if (owed <= 0) return 0;
    if (owed <= MaxCatchUp) return static_cast<int>(owed);
    baseTicks_ = ticks;
    basePasses_ = passesRun + MaxCatchUp;
    return MaxCatchUp;
}

}  // namespace talvara
