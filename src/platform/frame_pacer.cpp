#include "platform/frame_pacer.h"

#include <algorithm>

namespace talvara::platform {

FramePacer::FramePacer(int64_t ticksPerSecond, int refreshRate)
    : ticksPerSecond_(ticksPerSecond), period_(ticksPerSecond / std::max(refreshRate, 1)) {}

void FramePacer::Reset() {
    judged_ = waited_ = 0;
    waitsInPresent_ = false;
    work_.clear();
}

int64_t FramePacer::Presented(int64_t workStarted, int64_t presentCalled, int64_t shown) {
    if (workStarted != Unknown) work_.push_back(presentCalled - workStarted);
    if (static_cast<int>(work_.size()) > WorkFrames) work_.pop_front();
    const int64_t blocked = shown - presentCalled;
    // Waiting for a refresh takes up to a period; a present that takes longer is a slow display,
    // and the next frame is late already.
    const bool slow = blocked > period_ + period_ / 10;
    const bool refreshWait = blocked > period_ / 4 && !slow;
    if (judged_ < FramesToJudge) {
        ++judged_;
        if (refreshWait) ++waited_;
        if (judged_ == FramesToJudge) waitsInPresent_ = 2 * waited_ > FramesToJudge;
    }
    if (!waitsInPresent_ || slow) {
        const int64_t wake = std::max(shown, nextRefresh_);
        nextRefresh_ = wake + period_;
        return wake;
    }
    // The present returned at a refresh; the next comes a period later. A margin of 2 ms over the
    // longest recent work absorbs the scheduler's wake-up; a frame that misses lengthens the work
    // it is judged by, and so the margin.
    const int64_t work = work_.empty() ? period_ : *std::max_element(work_.begin(), work_.end());
    const int64_t margin = ticksPerSecond_ / 500 + work;
    nextRefresh_ = shown + period_;
    return std::clamp(nextRefresh_ - margin, shown, nextRefresh_);
}

}  // namespace talvara::platform
