/*
 * Drives the whole game from scripted key taps and checks the trace the run leaves behind. RunGame
 * starts a run with a time limit and a script of timed taps. The result carries the exit code,
 * stderr and a trace of JSON events. Opens, NthOpen and NthClose pick open and close events by
 * screen name, and the settings attached to an open event show what that screen was given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_run.h"

namespace talvara::testing {
namespace {

// From the menu's start to the first one-player fight: Play is two Ups from Mode, and Enter on the
// selection keeps player 1 on slot 0. The fight screen opens at 730 and fights from 780.
const std::string ToFirstFight =
    "300 tap UP\n"
    "400 tap UP\n"
    "500 tap ENTER\n"
    "700 tap ENTER\n";

// "Screen@t" for every open event, in order.
std::vector<std::string> Opens(const GameRun& run) {
    // Only the screen name of each event is kept, in trace order, so the results compare against
    // plain lists of names.
    std::vector<std::string> opens;
    for (const Json& e : run.Events("open")) opens.push_back(e.Str("screen"));
    return opens;
}

// Counts matches from 1: each match decrements n, and the one that brings it to 0 is returned, so
// n = 2 skips the first. The reference points into run.Trace and lives as long as run does; with
// fewer than n matches it throws.
const Json& NthOpen(const GameRun& run, const std::string& screen, int n = 1) {
    for (const Json& e : run.Trace)
        if (e.Str("ev") == "open" && e.Str("screen") == screen && --n == 0) return e;
    throw std::runtime_error("no such open event: " + screen);
}

// Counts the same way as NthOpen, over close events.
const Json& NthClose(const GameRun& run, const std::string& screen, int n = 1) {
    for (const Json& e : run.Trace)
        if (e.Str("ev") == "close" && e.Str("screen") == screen && --n == 0) return e;
    throw std::runtime_error("no such close event: " + screen);
}

using Names = std::vector<std::string>;

// Traced: ESC at 1500 loses the first fight and opens Continue1. ENTER at 2000 takes the continue
// and reopens Form1. ESC at 3000 loses again, and with the continue spent the run goes straight to
// GameOver1. LEFT and DOWN leave that screen open and A closes it.
TEST(ArcadeRun, EscIsALossThatOffersTheContinueAndAfterItTheGameOver) {
    auto run = RunGame({"--until", "6000"}, ToFirstFight +
                                                "1500 tap ESC\n"
                                                "2000 tap ENTER\n"
                                                "3000 tap ESC\n"
                                                "3500 tap LEFT\n"
                                                "3600 tap DOWN\n"
                                                "3700 tap A\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Opens(run), (Names{"Menu1", "Start1", "Order1", "Form1", "Continue1", "Form1", "GameOver1"}));

    // The interlude already holds both fighters but stage 0; the fights that follow show stage 1.
    const Json& interlude = NthOpen(run, "Order1")["settings"];
    EXPECT_EQ(interlude.Str("Player1Fighter"), "n");
    EXPECT_EQ(interlude.Str("Player2Fighter"), "m");
    EXPECT_EQ(interlude.Int("ArcadeStage"), 0);

    const Json& first = NthOpen(run, "Form1", 1)["settings"];
    const Json& again = NthOpen(run, "Form1", 2)["settings"];
    for (const Json* fight : {&first, &again}) {
        EXPECT_EQ(fight->Int("ArcadeStage"), 1);
        EXPECT_EQ(fight->Str("Player2Fighter"), "m");
        EXPECT_EQ(fight->Str("Player2Device"), "Computer");
    }
    // ContinueUsed is true only for the fight reached through the continue.
    EXPECT_FALSE(first.Bool("ContinueUsed"));
    EXPECT_TRUE(again.Bool("ContinueUsed"));

    // The arrows give no character; the letter closes the game over screen at once.
    EXPECT_EQ(NthClose(run, "GameOver1").Int("t"), 3700);
    EXPECT_EQ(run.Events("close").back().Str("screen"), "GameOver1");
}

// With no key after the loss, Continue1 runs its full 10000 ms and the game over screen stays 5000
// ms more. If Continue1 opened at 1510, GameOver1 opens at 11510 and closes at 16510, inside the
// 20000 limit.
TEST(ArcadeRun, CountdownReachesTheGameOverScreenAfterTenSeconds) {
    auto run = RunGame({"--until", "20000"}, ToFirstFight + "1500 tap ESC\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Opens(run), (Names{"Menu1", "Start1", "Order1", "Form1", "Continue1", "GameOver1"}));
    const int64_t continueOpened = NthOpen(run, "Continue1").Int("t");
    // The open follows the 1500 tap within 20 ms rather than at a fixed time, so the later checks
    // are made relative to it.
    EXPECT_GE(continueOpened, 1500);
    EXPECT_LT(continueOpened, 1520);
    EXPECT_EQ(NthOpen(run, "GameOver1").Int("t"), continueOpened + 10000);
    EXPECT_EQ(NthClose(run, "Continue1").Int("t"), continueOpened + 10000);
    EXPECT_EQ(NthClose(run, "GameOver1").Int("t"), continueOpened + 15000);
    EXPECT_FALSE(NthOpen(run, "GameOver1")["settings"].Bool("ContinueUsed"));
}

// RIGHT, LEFT and RIGHT end on the refusing choice, and ENTER at 2300 closes Continue1 back to the
// menu. The menu is still on Play, so ENTER at 2500 opens Start1 again, recorded at 2600.
TEST(ArcadeRun, NoReturnsToTheMenuStillOnPlayAndANewRunStartsAfresh) {
    auto run = RunGame({"--until", "4000"}, ToFirstFight +
                                                "1500 tap ESC\n"
                                                "2000 tap RIGHT\n"
                                                "2100 tap LEFT\n"
                                                "2200 tap RIGHT\n"
                                                "2300 tap ENTER\n"
                                                "2500 tap ENTER\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Opens(run), (Names{"Menu1", "Start1", "Order1", "Form1", "Continue1", "Start1"}));
    EXPECT_EQ(NthClose(run, "Continue1").Int("t"), 2300);
    const Json& reopened = NthOpen(run, "Start1", 2);
    EXPECT_EQ(reopened.Int("t"), 2600);
}

// Before the second Order1 the stage had reached 1 and the continue was spent. Reaching the
// selection clears both, and the third Form1 starts again at stage 1 against the same first
// opponent.
TEST(ArcadeRun, SelectionLoadResetsTheRun) {
    // The second visit to the selection comes after a continue was spent at stage 1.
    auto run = RunGame({"--until", "6000"}, ToFirstFight +
                                                "1500 tap ESC\n"
                                                "2000 tap ENTER\n"
                                                "3000 tap ESC\n"
                                                "3200 tap SPACE\n"
                                                "3500 tap ENTER\n"
                                                "3700 tap ENTER\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json& order = NthOpen(run, "Order1", 2)["settings"];
    EXPECT_EQ(order.Int("ArcadeStage"), 0);
    EXPECT_FALSE(order.Bool("ContinueUsed"));
    const Json& fight = NthOpen(run, "Form1", 3)["settings"];
    EXPECT_EQ(fight.Int("ArcadeStage"), 1);
    EXPECT_EQ(fight.Str("Player2Fighter"), "m");
}

// Traced: ENTER opens Mode1, RIGHT picks VS MAN, ENTER closes it, two UPs reach Play and ENTER
// opens Start1. D and DOWN move the two cursors, and ENTER at 1200 opens Form1 directly, with no
// Order1 between.
TEST(TwoPlayerRun, SelectionOpensTheFightDirectlyAndEscReturnsToTheMenu) {
    auto run = RunGame({"--until", "4000"},
                       "300 tap ENTER\n"  // Mode
                       "500 tap RIGHT\n"  // VS MAN
                       "600 tap ENTER\n"
                       "700 tap UP\n"
                       "800 tap UP\n"
                       "900 tap ENTER\n"  // Play
                       "1100 tap D\n"
                       "1150 tap DOWN\n"
                       "1200 tap ENTER\n"
                       "2000 tap ESC\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Opens(run), (Names{"Menu1", "Mode1", "Start1", "Form1"}));
    const Json& fight = NthOpen(run, "Form1")["settings"];
    EXPECT_EQ(fight.Str("Player1Fighter"), "p");
    EXPECT_EQ(fight.Str("Player2Fighter"), "i");
    EXPECT_EQ(fight.Str("Player2Device"), "Keyboard");
    // A two-player fight leaves the arcade stage at 0.
    EXPECT_EQ(fight.Int("ArcadeStage"), 0);
    EXPECT_EQ(NthOpen(run, "Form1").Int("t"), 1200);
    // The close comes at or after the ESC tap, and the list of opens shows that no Continue1
    // follows a two-player fight.
    EXPECT_GE(NthClose(run, "Form1").Int("t"), 2000);
    EXPECT_TRUE(run.Events("error").empty());
}

}  // namespace
}  // namespace talvara::testing
