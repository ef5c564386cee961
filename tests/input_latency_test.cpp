#include "platform/frame_pacer.h"
#include "platform/latency_report.h"

#include <gtest/gtest.h>

using talvara::platform::FramePacer;

namespace {
constexpr int64_t Ms = 1000;  // ticks: microseconds
constexpr int64_t Period = 1000000 / 60;

// Runs frames whose work takes `workMs` and whose present blocks `presentMs` (or up to the next
// refresh of a 60 Hz display when vsync is honoured); returns the last wake after its present.
struct Frames {
    FramePacer Pacer{1000000, 60};
    int64_t Now = 0;
    int64_t Run(int count, int64_t work, bool vsync, int64_t present) {
        int64_t lastWake = 0;
        for (int i = 0; i < count; ++i) {
            const int64_t started = Now;
            Now += work;
            const int64_t called = Now;
            Now = vsync ? (Now / Period + 1) * Period : Now + present;
            lastWake = Pacer.Presented(started, called, Now);
            LastShown = Now;
            Now = std::max(Now, lastWake);
        }
        return lastWake;
    }
    int64_t LastShown = 0;
};
}  // namespace

TEST(FramePacer, ReadsInputLateUnderVsyncKeepsThePaceWithoutAndNeverWaitsWhenLate) {
    {
        Frames vsync;
        const int64_t wake = vsync.Run(100, 3 * Ms, true, 0);
        EXPECT_TRUE(vsync.Pacer.WaitsInPresent());
        // The next refresh is a period after the last; the wake leaves the work and 2 ms for it.
        EXPECT_EQ(wake, vsync.LastShown + Period - 3 * Ms - 2 * Ms);
        // Every frame made its refresh: 100 frames, 100 refreshes.
        EXPECT_EQ(vsync.LastShown, 100 * Period);
    }
    {
        Frames immediate;
        immediate.Run(100, 3 * Ms, false, 1 * Ms);
        EXPECT_FALSE(immediate.Pacer.WaitsInPresent());
        const int64_t before = immediate.LastShown;
        immediate.Run(60, 3 * Ms, false, 1 * Ms);
        EXPECT_NEAR(immediate.LastShown - before, 60 * Period, 60);  // a second for 60 frames
    }
    {
        Frames slow;
        const int64_t wake = slow.Run(100, 3 * Ms, false, 40 * Ms);
        EXPECT_EQ(wake, slow.LastShown) << "a present slower than a refresh is followed at once";
    }
}

TEST(LatencyReport, AnEventEndsAtTheFirstFrameThatShowsANewPassAfterIt) {
    talvara::platform::LatencyReport report;
    report.EventArrived(10);
    report.EventArrived(12);
    report.FrameShown(20, false);  // no pass ran: nobody read them yet
    report.EventArrived(25);
    report.FrameShown(40, true);   // 30, 28 and 15 ms
    report.EventArrived(41);
    report.DropPending();          // a key of the pause
    report.FrameShown(60, true);
    EXPECT_EQ(report.Samples(), 3u);
    const std::string summary = report.Summary(20);
    EXPECT_NE(summary.find("median 28.0 ms (1.40 frames)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("p99 30.0 ms (1.50 frames)"), std::string::npos) << summary;
}
