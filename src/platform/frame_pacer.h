#pragma once
#include <cstdint>
#include <deque>

namespace talvara::platform {

// When the fight loop wakes for its next frame. Where the present waits for the display's refresh
// (vsync honoured), the loop sleeps after it until shortly before the next refresh: input is then
// read as late as the frame's recent work allows, and the frame still makes that refresh. Where
// the present returns at once, the wait for the refresh is kept here instead, after the present,
// so that the loop runs at the display's pace and reads input just before its work.
class FramePacer {
public:
    static constexpr int64_t Unknown = -1;

    FramePacer(int64_t ticksPerSecond, int refreshRate);
    // This frame's work (input onwards) began at `workStarted` (Unknown: not a fight's frame), the
    // present was called at `presentCalled` and returned at `shown`. Returns the moment to wake for
    // the next frame's input.
    int64_t Presented(int64_t workStarted, int64_t presentCalled, int64_t shown);
    // The display changed (vsync, window): find out again whether the present waits.
    void Reset();
    bool WaitsInPresent() const { return waitsInPresent_; }
    int64_t Period() const { return period_; }

private:
    static constexpr int FramesToJudge = 30;  // frames watched before deciding whether vsync works
    static constexpr int WorkFrames = 120;    // frames whose longest work sets the margin

    int64_t ticksPerSecond_, period_;
    int64_t nextRefresh_ = 0;
    int judged_ = 0, waited_ = 0;
    bool waitsInPresent_ = false;
    std::deque<int64_t> work_;
};

}  // namespace talvara::platform
