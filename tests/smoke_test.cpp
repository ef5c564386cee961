/*
 * Runs the real game headless through a quick fight until 2000 and checks a zero exit, some passes
 * and a final exit record.
 */
#include <gtest/gtest.h>

#include "support/game_run.h"

using talvara::testing::RunGame;

TEST(HeadlessDriver, QuickFightRunsToUntilAndExitsCleanly) {
    auto run = RunGame({"--fight", "n", "m", "--until", "2000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_FALSE(run.Passes().empty());
    EXPECT_EQ(run.Trace.back().Str("ev"), "exit");
}
