#include <gtest/gtest.h>

#include <fstream>

#include "support/game_run.h"

using talvara::testing::RunGame;
using talvara::testing::TempDir;

namespace {
// Every field of two pass records but the clock, compared one by one.
void ExpectSameState(const talvara::testing::Json& replayed, const talvara::testing::Json& recorded) {
    for (const auto& [name, value] : recorded.Fields) {
        if (name == "t") continue;
        ASSERT_TRUE(replayed.Has(name)) << name;
        const auto& other = replayed[name];
        EXPECT_EQ(other.Number, value.Number) << name;
        EXPECT_EQ(other.Boolean, value.Boolean) << name;
        EXPECT_EQ(other.Text, value.Text) << name;
    }
}
}  // namespace

TEST(Replay, ARecordedFightReplaysToTheSameFinalState) {
    TempDir dir;
    const std::string record = dir.File("fight.rec");
    // One-player fight against the computer, with keys from a script and the random draws of the
    // computer opponent, ended by the clock passing 20 s.
    auto recorded =
        RunGame({"--fight", "u", "t", "--seed", "7", "--until", "20000", "--record", record},
                "300 down D\n1500 up D\n1600 down COMMA\n2600 up COMMA\n3000 tap W\n"
                "4000 down PERIOD\n4500 up PERIOD\n6000 tap P\n7000 tap P\n9000 down A\n12000 up A\n");
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Stderr;
    ASSERT_GT(recorded.Passes().size(), 300u);

    // The replay takes no script and no --until: the record drives it and ends it.
    auto replayed = RunGame({"--replay", record});
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Stderr;
    ASSERT_EQ(replayed.Passes().size(), recorded.Passes().size());
    ExpectSameState(replayed.Passes().back(), recorded.Passes().back());
    EXPECT_EQ(replayed.Events("sound").size(), recorded.Events("sound").size());
}

TEST(Replay, ABrokenRecordIsABadCommandLine) {
    TempDir dir;
    std::ofstream(dir.File("bad.rec")) << "talvara-record 2\noptions --fight n m\n12 jump\n";
    auto run = RunGame({"--replay", dir.File("bad.rec")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find("bad.rec:3"), std::string::npos) << run.Stderr;
}
