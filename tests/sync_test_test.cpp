#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "frontend/module1.h"
#include "support/game_run.h"

using talvara::testing::GameRun;
using talvara::testing::RunGame;

namespace {
// Both players' keys held and let go at random, about five changes a second, and a pause now and then.
std::string RandomKeys(uint32_t seed, int64_t untilMs) {
    static const char* const Keys[] = {"A",    "D",  "W",     "S",    "COMMA",   "PERIOD",
                                       "LEFT", "UP", "RIGHT", "DOWN", "NUMPAD0", "DECIMAL"};
    std::mt19937 random(seed);
    std::ostringstream script;
    bool held[12] = {};
    for (int64_t t = 100; t < untilMs; t += 50 + random() % 300) {
        const int key = static_cast<int>(random() % 12);
        script << t << (held[key] ? " up " : " down ") << Keys[key] << "\n";
        held[key] = !held[key];
        if (random() % 40 == 0) script << t + 20 << " tap P\n" << t + 400 << " tap P\n";
    }
    return script.str();
}

std::string EnterEverySecond(int64_t untilMs) {
    std::string script;
    for (int64_t t = 1000; t < untilMs; t += 1000) script += std::to_string(t) + " tap ENTER\n";
    return script;
}

int Fights(const GameRun& run) {
    int fights = 0;
    for (const auto& open : run.Events("open")) fights += open.Str("screen") == "Form1";
    return fights;
}
}  // namespace

// Every pass is computed again from up to eight passes back with the same inputs and must give the
// same state, field for field; a difference ends the run with code 1.
TEST(SyncTest, EveryFighterOnEitherSideComesOutTheSameFromEightPassesBack) {
    for (int slot = 0; slot < 9; ++slot) {
        const std::string p1 = talvara::Module1::CodeOfSlot(slot);
        const std::string p2 = talvara::Module1::CodeOfSlot((slot + 1) % 9);
        const GameRun run = RunGame({"--fight", p1, p2, "--two-player", "--synctest", "8", "--until", "20000"},
                                    RandomKeys(static_cast<uint32_t>(slot), 20000));
        ASSERT_EQ(run.ExitCode, 0) << p1 << " against " << p2 << ": " << run.Stderr;
        EXPECT_GT(run.Passes().size(), 300u) << p1 << " against " << p2;
    }
}

TEST(SyncTest, HoldsAgainstTheComputerThroughKnockOutsTheNextFightAndTimeOver) {
    // An idle player 1 is knocked out by the computer and continues into the next fight with Enter.
    // The two-player fight nobody touches runs out of time, with a pause.
    struct Case {
        std::vector<std::string> Args;
        std::string Script;
        int LeastFights;
        std::set<int64_t> Player1Ends;  // Winner 12, Loser 13, TimeLoss 16
    };
    const Case cases[] = {
        {{"--fight", "n", "r", "--seed", "5", "--synctest", "8", "--until", "40000"}, EnterEverySecond(40000), 2, {13}},
        {{"--fight", "t", "g", "--two-player", "--synctest", "3", "--until", "70000"},
         "3000 tap P\n4000 tap P\n",
         1,
         {16}},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(c.Args, c.Script);
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        EXPECT_GE(Fights(run), c.LeastFights);
        std::set<int64_t> ends;
        for (const auto& pass : run.Passes())
            if (!pass.Bool("FightActive")) ends.insert(pass.Int("Player1State"));
        for (int64_t state : c.Player1Ends) EXPECT_TRUE(ends.count(state)) << "player 1 ends in state " << state;
    }
}

TEST(SyncTest, TakesOneToEightPassesBack) {
    for (const char* depth : {"0", "9", "x"}) {
        const GameRun run = RunGame({"--fight", "n", "m", "--synctest", depth, "--until", "100"});
        EXPECT_EQ(run.ExitCode, 2) << depth;
        EXPECT_NE(run.Stderr.find("--synctest"), std::string::npos) << run.Stderr;
    }
}
