/*
 * Collects event arrival times until a frame that shows a new pass is presented, then records each
 * event's delay, and keeps each frame's CPU and wall-clock costs. Summary reduces every list to
 * nearest-rank percentiles.
 */
#include "platform/latency_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvara::platform {

void LatencyReport::FrameShown(double shownMs, bool showsNewPass) {
    ++frames_;
    if (!showsNewPass) return;
    // Every pending event ends at the same time: events at 10 and 14 ms with a frame shown at 30
    // ms give 20 and 16 ms.
    for (double at : pending_) latencies_.push_back(shownMs - at);
    pending_.clear();
}

void LatencyReport::FrameCost(double gameMs, double presentMs, double presentWallMs) {
    gameCost_.push_back(gameMs);
    presentCost_.push_back(presentMs);
    presentWall_.push_back(presentWallMs);
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    // With 10 values and q 0.95 the rank is ceil(9.5) = 10, index 9; the clamp makes q 0 pick the
    // smallest value.
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
    const size_t at = std::clamp<size_t>(rank, 1, values.size()) - 1;
    // The vector is taken by value, so nth_element reorders only the copy.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

std::string LatencyReport::Summary(double framePeriodMs) const {
    // snprintf cuts any output longer than the buffer.
    char text[512];
    const double median = Percentile(latencies_, 0.5), p95 = Percentile(latencies_, 0.95),
                 p99 = Percentile(latencies_, 0.99);
    std::snprintf(text, sizeof text,
                  "latency: %zu events, event to present median %.1f ms (%.2f frames), p95 %.1f ms (%.2f "
                  "frames), p99 %.1f ms (%.2f frames); frame %.2f ms\n"
                  "frame cost: %lld frames, CPU per frame median game %.3f ms, presentation %.3f ms; "
                  "presentation wall clock median %.1f ms\n",
                  latencies_.size(), median, median / framePeriodMs, p95, p95 / framePeriodMs, p99,
                  p99 / framePeriodMs, framePeriodMs, static_cast<long long>(frames_),
                  Percentile(gameCost_, 0.5), Percentile(presentCost_, 0.5), Percentile(presentWall_, 0.5));
    return text;
}

}  // namespace talvara::platform
