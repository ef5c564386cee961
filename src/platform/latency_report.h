#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvara::platform {

// Input latency from key to screen, and the CPU each frame costs: events come in with their own
// time, the passes of the next frame that shows a new pass read them, and that frame's hand-over
// to the display (the present call returned) ends each one's latency. Times in ms of one clock.
class LatencyReport {
public:
    void EventArrived(double atMs) { pending_.push_back(atMs); }
    // Events no pass reads (keys of the menus or the pause) are left out.
    void DropPending() { pending_.clear(); }
    // A frame was handed to the display at `shownMs`; `showsNewPass`: passes ran since the last one,
    // and read every event that had arrived before them.
    void FrameShown(double shownMs, bool showsNewPass);
    // CPU ms of one frame, the game's (input, passes, drawing) and the presentation's, and the
    // wall-clock ms the presentation took.
    void FrameCost(double gameMs, double presentMs, double presentWallMs);
    // Median, p95 and p99 in ms and in frames of `framePeriodMs`; the frame costs' medians.
    std::string Summary(double framePeriodMs) const;
    size_t Samples() const { return latencies_.size(); }

private:
    std::vector<double> pending_, latencies_, gameCost_, presentCost_, presentWall_;
    int64_t frames_ = 0;
};

// The value below which the share `q` (0 to 1) of `values` lies, nearest rank; 0 when empty.
double Percentile(std::vector<double> values, double q);

}  // namespace talvara::platform
