#include <gtest/gtest.h>

#include <map>

#include "support/game_run.h"

using talvara::testing::RunGame;

// The fight runs 60 passes to a second of game time whatever the display's refresh (--fps), and
// its round clock counts on those passes.
TEST(FixedStep, SixtyPassesASecondAtAnyRefresh) {
    // The fight starts 50 ms in, after DelayIn; five seconds later the clock shows 56.
    for (const char* fps : {"60", "144", "30", "1000"}) {
        const auto run = RunGame({"--fight", "n", "m", "--two-player", "--fps", fps, "--until", "5100"});
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        const auto passes = run.Passes();
        EXPECT_NEAR(static_cast<double>(passes.size()), 5.05 * 60, 5.0) << fps;
        ASSERT_FALSE(passes.empty());
        EXPECT_EQ(passes.back().Int("TimeTens") * 10 + passes.back().Int("TimeOnes"), 56) << fps;
        for (size_t i = 0; i < passes.size(); ++i) ASSERT_EQ(passes[i].Int("n"), static_cast<int64_t>(i + 1));
    }
}

TEST(FixedStep, ADisplayTooSlowToCatchUpGetsFourPassesAFrameAndTheRestIsLetGo) {
    const auto run = RunGame({"--fight", "n", "m", "--two-player", "--fps", "10", "--until", "2000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::map<int64_t, int> passesAt;
    for (const auto& pass : run.Passes()) ++passesAt[pass.Int("t")];
    for (const auto& [t, passes] : passesAt) EXPECT_LE(passes, 4) << t;
    EXPECT_NEAR(static_cast<double>(run.Passes().size()), 4 * 10 * 1.95, 5.0);
}

TEST(FixedStep, EveryPassRecordCarriesTheStateChecksum) {
    const auto run = RunGame({"--fight", "s", "u", "--until", "1000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string previous;
    for (const auto& pass : run.Passes()) {
        const std::string checksum = pass.Str("Checksum");
        ASSERT_EQ(checksum.size(), 16u);
        EXPECT_NE(checksum, previous) << "the pass counter alone changes it";
        previous = checksum;
    }
}
