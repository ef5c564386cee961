/*
 * Runs the whole game through RunGame with a fight between two fighter codes and checks the trace
 * records the run emits. Each test starts its own run with command-line options such as --fight,
 * --two-player and --until, plus an optional input script. It reads records of one kind through
 * Events or walks the full Trace in order. The checks cover the picture loads and their progress
 * values, the music commands, the stage pictures and opponent level chosen by player 2's fighter,
 * and the order of music and screen events when the fight is left.
 */
#include <gtest/gtest.h>

#include "support/game_run.h"

using talvara::testing::Json;
using talvara::testing::RunGame;

namespace {
// Keeps only the "file" field of each load record, in trace order. Tests can then compare or count
// file names while ignoring progress values.
std::vector<std::string> Files(const std::vector<Json>& loads) {
    std::vector<std::string> files;
    for (const Json& load : loads) files.push_back(load.Str("file"));
    return files;
}
}  // namespace

TEST(FightSetUp, LoadsTheFiftyPicturesInOrderWhileTheBarFills) {
    // Player 1 is fighter "s" and player 2 is "g". The --until bound must let all fifty loads
    // appear, because the size check below demands every one of them.
    auto run = RunGame({"--fight", "s", "g", "--until", "200"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const auto loads = run.Events("load");
    // Each pair is a file and the progress value reported with its load. The first ten entries are
    // shared and stage pictures, followed by nineteen "s-" sheets, a shadow, nineteen "g-" sheets
    // and a second shadow: 10+19+1+19+1 = 50. Progress rises in steps, so several loads report the
    // same value, ending at 361. Each fighter loads its jump sheet twice.
    const std::vector<std::pair<std::string, int>> expected = {
        {"time1.bmp", 20},     {"time1.bmp", 20},     {"pause.bmp", 20},     {"cenario1.bmp", 20},
        {"cenario5.bmp", 20},  {"barra.bmp", 20},     {"Power.bmp", 20},     {"Power.bmp", 70},
        {"cloud.bmp", 70},     {"cloud.bmp", 70},     {"s-pstand.bmp", 70},  {"s-walk.bmp", 70},
        {"s-stand.bmp", 70},   {"s-kstand.bmp", 70},  {"s-sit.bmp", 70},     {"s-ksit.bmp", 70},
        {"s-jump.bmp", 120},   {"s-psit.bmp", 120},   {"s-kjump.bmp", 120},  {"s-jump.bmp", 120},
        {"s-sp.bmp", 120},     {"s-sp1.bmp", 120},    {"s-apunch.bmp", 120}, {"s-punch.bmp", 120},
        {"s-winner.bmp", 120}, {"s-loss.bmp", 120},   {"s-block.bmp", 180},  {"s-name.bmp", 180},
        {"s-tloss.bmp", 180},  {"shadow.bmp", 180},   {"g-pstand.bmp", 180}, {"g-walk.bmp", 180},
        {"g-stand.bmp", 180},  {"g-kstand.bmp", 180}, {"g-sit.bmp", 180},    {"g-ksit.bmp", 180},
        {"g-jump.bmp", 230},   {"g-psit.bmp", 230},   {"g-kjump.bmp", 230},  {"g-jump.bmp", 230},
        {"g-sp.bmp", 230},     {"g-sp1.bmp", 230},    {"g-apunch.bmp", 230}, {"g-punch.bmp", 300},
        {"g-winner.bmp", 300}, {"g-loss.bmp", 300},   {"g-block.bmp", 300},  {"g-name.bmp", 300},
        {"g-tloss.bmp", 300},  {"shadow.bmp", 361},
    };
    // The sizes must match before the loop, so indexing loads[i] can never run past the recorded
    // loads.
    ASSERT_EQ(loads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loads[i].Str("file"), expected[i].first) << "load " << i;
        EXPECT_EQ(loads[i].Int("progress"), expected[i].second) << "load " << i;
    }
    // The music is opened and started before the pictures, with player 2's piece.
    const auto music = run.Events("music");
    // The assertion guards music[0] and music[1]. Further music records are allowed.
    ASSERT_GE(music.size(), 2u);
    EXPECT_EQ(music[0].Str("command"), "Open");
    // The piece is named from player 2's code "g", not from player 1's "s".
    EXPECT_EQ(music[0].Str("file"), "Music-g.mid");
    EXPECT_EQ(music[1].Str("command"), "Play");
}

TEST(FightSetUp, TheSameFighterForBothPlayersLoadsEveryFileTwice) {
    // Both players use fighter "r", and --two-player makes player 2 a person.
    auto run = RunGame({"--fight", "r", "r", "--two-player", "--until", "200"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const auto files = Files(run.Events("load"));
    // Loading the same fighter twice still gives fifty loads, so repeated files are not skipped.
    ASSERT_EQ(files.size(), 50u);
    EXPECT_EQ(std::count(files.begin(), files.end(), "r-stand.bmp"), 2);
    // The count is four because each fighter's list loads r-jump.bmp twice.
    EXPECT_EQ(std::count(files.begin(), files.end(), "r-jump.bmp"), 4);
}

TEST(FightSetUp, StageAndOpponentLevelFollowPlayerTwosFighter) {
    // Code is player 2's fighter. Ground and Backdrop are the expected fourth and fifth loads,
    // matching cenario1 and cenario5 in the first test for "g".
    struct Case {
        const char* Code;
        const char* Ground;
        const char* Backdrop;
        int Level;  // with the computer as player 2 and LevelBonus 0
    };
    // Only m, r, g, i and t raise the level, in steps of five from 0 to 20. The other codes give
    // 0, and several codes share a stage.
    const Case cases[] = {
        {"m", "cenario1.bmp", "cenario3.bmp", 0},  {"r", "cenario1.bmp", "cenario2.bmp", 5},
        {"g", "cenario1.bmp", "cenario5.bmp", 10}, {"i", "cenario_1.bmp", "cenario6.bmp", 15},
        {"t", "cenario.bmp", "cenario4.bmp", 20},  {"s", "cenario1.bmp", "cenario5.bmp", 0},
        {"u", "cenario1.bmp", "cenario2.bmp", 0},  {"n", "cenario1.bmp", "cenario3.bmp", 0},
        {"p", "cenario.bmp", "cenario4.bmp", 0},
    };
    for (const Case& c : cases) {
        // Player 1 is always "n", so only player 2's code changes the result.
        auto run = RunGame({"--fight", "n", c.Code, "--until", "100"});
        ASSERT_EQ(run.ExitCode, 0) << c.Code << run.Stderr;
        const auto files = Files(run.Events("load"));
        ASSERT_GE(files.size(), 5u);
        EXPECT_EQ(files[3], c.Ground) << c.Code;
        EXPECT_EQ(files[4], c.Backdrop) << c.Code;
        // The level is read from the record for pass 1.
        EXPECT_EQ(run.Pass(1).Int("OpponentLevel"), c.Level) << c.Code;
    }
    // Against a person the level is always 0.
    EXPECT_EQ(RunGame({"--fight", "n", "t", "--two-player", "--until", "100"}).Pass(1).Int("OpponentLevel"),
              0);
}

TEST(FightSetUp, UnloadStopsAndClosesTheMusicBeforeTheNextScreenOpens) {
    // The input script taps ESC at 1000, which ends the fight well before the --until bound of
    // 3000.
    auto run = RunGame({"--fight", "n", "m", "--until", "3000"}, "1000 tap ESC\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<std::string> order;
    // Music commands and screen open/close events are merged into one list in trace order. This
    // lets the test check their relative order across record kinds.
    for (const Json& record : run.Trace) {
        const std::string ev = record.Str("ev");
        if (ev == "music") order.push_back(record.Str("command"));
        if (ev == "close" || ev == "open") order.push_back(ev + " " + record.Str("screen"));
    }
    // Music opens and plays only after Form1 opens. After ESC, Form1 closes, and Stop and Close
    // both come before Continue1 opens.
    const std::vector<std::string> expected = {"open Menu1",  "open Form1", "Open",  "Play",
                                               "close Form1", "Stop",       "Close", "open Continue1"};
    EXPECT_EQ(order, expected);
}
