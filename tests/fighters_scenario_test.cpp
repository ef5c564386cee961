/*
 * End-to-end tests that run the game from a key script and read its trace. Pass records carry the
 * fight's fields by name along with the pass number n, and sound records come before the pass they
 * belong to. Each script line gives a time in ms, down or up, and a key. TwoPlayerFight starts a
 * two-player fight that stops at the given time, 3000 ms unless set.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/game_run.h"

namespace talvara::testing {
namespace {

GameRun TwoPlayerFight(const std::string& script, const std::string& until = "3000") {
    return RunGame({"--fight", "n", "m", "--two-player", "--until", until}, script);
}

// The pass in which each sound was played: its record comes before that pass's record.
std::vector<std::pair<int, std::string>> SoundsByPass(const GameRun& run) {
    std::vector<std::pair<int, std::string>> sounds;
    // Sounds recorded after the last pass record stay in pending and are not returned.
    std::vector<std::string> pending;
    for (const Json& record : run.Trace) {
        if (record.Str("ev") == "sound") pending.push_back(record.Str("file"));
        if (record.Str("ev") != "pass") continue;
        for (const std::string& file : pending) sounds.emplace_back(static_cast<int>(record.Int("n")), file);
        pending.clear();
    }
    return sounds;
}

TEST(FightersInPlay, WalkingTowardsEachOtherTheyMeetAtReachTen) {
    const GameRun run = TwoPlayerFight("100 down D\n100 down LEFT\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json last = run.Passes().back();
    // Holding D and LEFT walks each fighter towards the other until they stop at 260 and 270, ten
    // apart.
    EXPECT_EQ(last.Int("Player1X"), 260);
    EXPECT_EQ(last.Int("Player2X"), 270);
}

TEST(FightersInPlay, Player1WalkingBackScrollsTheStageUntilPlayer2ReachesItsEdge) {
    const GameRun run = TwoPlayerFight("100 down A\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    int previousX = 50;
    int firstAtEdge = 0;
    for (const Json& pass : run.Passes()) {
        const int x = static_cast<int>(pass.Int("Player1X"));
        // Each pass player 1 either walks back 2 pixels or stands still.
        EXPECT_TRUE(x == previousX || x == previousX - 2) << "pass " << pass.Int("n");
        if (x == 20 && firstAtEdge == 0) firstAtEdge = static_cast<int>(pass.Int("n"));
        previousX = x;
    }
    ASSERT_GT(firstAtEdge, 0);
    // Once player 1 is held at 20, a further pass takes 2 off StageScroll and adds 2 to player 2's
    // X, 80 to 78 and 482. This goes on until player 2 is at 490 with the scroll at 70.
    EXPECT_EQ(run.Pass(firstAtEdge).Int("StageScroll"), 80);
    EXPECT_EQ(run.Pass(firstAtEdge + 1).Int("StageScroll"), 78);
    EXPECT_EQ(run.Pass(firstAtEdge + 1).Int("Player2X"), 482);
    const Json last = run.Passes().back();
    EXPECT_EQ(last.Int("Player1X"), 20);
    EXPECT_EQ(last.Int("Player2X"), 490);
    EXPECT_EQ(last.Int("StageScroll"), 70);
}

struct JumpCase {
    const char* Keys;  // held from 100 ms
    const char* StateField;
    int16_t State;
};

class HeldKeys : public ::testing::TestWithParam<JumpCase> {};

TEST_P(HeldKeys, UpWithDownJumps) {
    const JumpCase& c = GetParam();
    std::string script;
    std::istringstream keys(c.Keys);
    // Each whitespace-separated key becomes its own down line at 100 ms.
    for (std::string key; keys >> key;) script += "100 down " + key + "\n";
    const GameRun run = TwoPlayerFight(script, "400");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // The state is compared as a raw number, taken from the last pass before 400 ms.
    EXPECT_EQ(run.Passes().back().Int(c.StateField), c.State) << c.Keys;
}

// Player 2 holding back, Up and Down jumps back; player 1 holding the same crouches.
INSTANTIATE_TEST_SUITE_P(BothPlayers, HeldKeys,
                         ::testing::Values(JumpCase{"W S", "Player1State", 1},
                                           JumpCase{"UP DOWN", "Player2State", 1},
                                           JumpCase{"A W S", "Player1State", 0},
                                           JumpCase{"RIGHT UP DOWN", "Player2State", 5}));

TEST(FightersInPlay, Player1sProjectileHitsPlayer2FiftyThreePassesAfterTheThrow) {
    // A is held from 100 to 1000 ms; COMMA and PERIOD are held from 100 ms on.
    const GameRun run = TwoPlayerFight("100 down A\n100 down COMMA\n100 down PERIOD\n1000 up A\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    int thrown = 0, hit = 0;
    for (const auto& [pass, file] : SoundsByPass(run)) {
        if (file == "gridrun.wav") thrown = pass;
        if (file == "grab.wav") hit = pass;
    }
    ASSERT_GT(thrown, 0);
    EXPECT_EQ(hit, thrown + 53);
    // The pass before the hit still shows the projectile at 484, and the hit pass shows it parked
    // at -100 with player 2 in state 10.
    EXPECT_EQ(run.Pass(hit - 1).Int("Player1ProjectileX"), 484);
    EXPECT_EQ(run.Pass(hit).Int("Player1ProjectileX"), -100);
    EXPECT_EQ(run.Pass(hit).Int("Player2State"), 10);
    EXPECT_EQ(run.Passes().back().Int("Player2Damage"), 31);
}

TEST(FightersInPlay, PunchesAreHeardAndStaggerPlayer2) {
    const GameRun run =
        TwoPlayerFight("100 down D\n100 down LEFT\n2500 up D\n2500 down COMMA\n2700 up COMMA\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    int punches = 0, staggers = 0;
    for (const auto& [pass, file] : SoundsByPass(run)) punches += file == "punch.wav";
    for (const Json& pass : run.Passes()) staggers += pass.Int("Player2State") == 11;
    EXPECT_GT(punches, 0);
    EXPECT_GT(staggers, 0);
    // Each punch.wav adds 15 to player 2's damage from its starting 1; passes with state 11 are
    // counted as staggers.
    EXPECT_EQ(run.Passes().back().Int("Player2Damage"), 1 + 15 * punches);
}

}  // namespace
}  // namespace talvara::testing
