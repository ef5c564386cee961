#pragma once
#include <cstdint>

namespace talvara {

// The fight's fixed step: 60 passes to a second of the backend's clock, whatever the display's
// refresh. A faster display shows a frame again; after a stall the loop catches up by at most
// MaxCatchUp passes a frame and lets the rest of the lost time go.
class PassSchedule {
public:
    static constexpr int PassesPerSecond = 60;
    static constexpr int MaxCatchUp = 4;

    // The next pass is due at once: at the fight's start and after a pause.
    void StartAt(int64_t ticks, int64_t ticksPerSecond, int64_t passesRun);
    // How many passes to run now.
    int Due(int64_t ticks, int64_t passesRun);

private:
    int64_t baseTicks_ = 0, basePasses_ = 0, ticksPerSecond_ = 1000;
};

}  // namespace talvara
