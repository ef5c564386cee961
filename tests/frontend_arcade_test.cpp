/*
 * Checks the arcade run on a headless application by calling the screens' handlers. Each test gets
 * its own trace file, so it can read back which outside programs were launched. The fixture drives
 * the menu to the first fight, then ends each fight by closing the fight screen with the result
 * the test wants. Tests then check the screen on top, the arcade settings and the launches after
 * wins, losses, the continue screen with its countdown, and game over. A death test injects a
 * fault into the credits and expects the program to end with a report.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frontend_harness.h"
#include "platform/error_report.h"
#include "platform/faults.h"
#include "platform/trace.h"
#include "support/game_run.h"

namespace talvara::testing {
namespace {
namespace vk = platform::vk;

// Stage s faces ArcadeOpponents[s - 1], so stage 1 meets "m" and stage 5 meets "t".
const char* const ArcadeOpponents[5] = {"m", "r", "g", "i", "t"};

// The arcade run on the screens' own handlers; fights are won or lost by closing the fight screen.
class ArcadeTest : public ScreensHarness {
protected:
    ArcadeTest() {
        // Trace times come from the headless backend's clock, so traced records carry the
        // simulated time the tests drive.
        platform::Trace::Get().Open(dir_.File("trace.jsonl"), [this] { return backend_.NowMs(); });
    }
    ~ArcadeTest() override { platform::Trace::Get().Close(); }

    // From the menu's Play item to the first fight, with player 1 on slot 0.
    void StartRun() {
        OpenMenu();
        // Index 3 is the Play item, which opens Start1. Enter only starts the menu's delay timer,
        // and RunNextTimer fires it.
        Menu1Screen::Get().MenuIndex = 3;
        Press(vk::Enter);
        RunNextTimer();
        // An ASSERT inside a helper returns only from the helper, not from the calling test.
        ASSERT_EQ(TopName(), "Start1");
        // In arcade mode, Enter on Start1 leads to the Order1 interlude, and RunInterlude fires
        // the interlude's timer to open the fight.
        Press(vk::Enter);
        RunInterlude();
    }

    // Besides the stage, this checks that player 1 is "n", that player 2 is the stage's opponent
    // on the computer, and the continue flag.
    void ExpectFightAtStage(int stage, bool continueUsed) {
        const GameSettings& settings = Module1::Settings();
        EXPECT_EQ(TopName(), "Form1");
        EXPECT_EQ(settings.ArcadeStage, stage);
        EXPECT_EQ(settings.Player1Fighter, "n");
        EXPECT_EQ(settings.Player2Fighter, ArcadeOpponents[stage - 1]);
        EXPECT_STREQ(DeviceWord(settings.Player2Device), "Computer");
        EXPECT_EQ(settings.ContinueUsed, continueUsed);
    }

    void WinStagesUpTo(int lastStage) {
        // Starts from the current ArcadeStage and passes the current ContinueUsed, so it also
        // works after a continue. Example: from stage 1, WinStagesUpTo(2) wins stages 1 and 2 and
        // returns with stage 3's fight open.
        for (int stage = Module1::Settings().ArcadeStage; stage <= lastStage; ++stage) {
            ExpectFightAtStage(stage, Module1::Settings().ContinueUsed);
            EndFight(false);
            RunInterlude();
        }
    }

    std::vector<std::string> Launches() {
        // Closes the trace before reading the file, keeping each launch record's program in order.
        // Nothing is traced afterwards, so call this last.
        platform::Trace::Get().Close();
        std::vector<std::string> programs;
        std::ifstream in(dir_.File("trace.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const Json record = Json::Parse(line);
            if (record.Str("ev") == "launch") programs.push_back(record.Str("program"));
        }
        return programs;
    }

private:
    TempDir dir_;
};

// After the fifth win there is no interlude: the menu comes back on top, and the credits program
// is the one and only launch.
TEST_F(ArcadeTest, FiveOpponentsInOrderThenTheCreditsOverTheMenu) {
    StartRun();
    for (int stage = 1; stage <= 5; ++stage) {
        ExpectFightAtStage(stage, false);
        EndFight(false);
        if (stage < 5) RunInterlude();
    }
    EXPECT_EQ(TopName(), "Menu1");
    EXPECT_EQ(Launches(), std::vector<std::string>{"Staff.exe"});
}

// Stages 1 and 2 are won, and the loss at 3 opens Continue1. Yes replays stage 3 with ContinueUsed
// set, and the win moves on to stage 4. A loss with the continue already used goes to GameOver1,
// and Q returns to the menu with no credits.
TEST_F(ArcadeTest, LossContinueAndWinAtTheSameStageThenALossEndsTheGame) {
    StartRun();
    WinStagesUpTo(2);
    ExpectFightAtStage(3, false);
    EndFight(true);
    EXPECT_EQ(TopName(), "Continue1");
    Press(vk::Enter);  // Yes is selected when the screen opens
    ExpectFightAtStage(3, true);
    EndFight(false);
    RunInterlude();
    ExpectFightAtStage(4, true);
    EndFight(true);
    EXPECT_EQ(TopName(), "GameOver1");
    Press('Q');
    EXPECT_EQ(TopName(), "Menu1");
    EXPECT_TRUE(Launches().empty());
}

TEST_F(ArcadeTest, ContinuingAtTheLastStageAndWinningStartsTheCredits) {
    StartRun();
    // Leaves stage 5's fight open. Losing it and continuing replays stage 5, and winning that ends
    // the run like a full clear, with the credits launched.
    WinStagesUpTo(4);
    EndFight(true);
    Press(vk::Enter);
    ExpectFightAtStage(5, true);
    EndFight(false);
    EXPECT_EQ(TopName(), "Menu1");
    EXPECT_EQ(Launches(), std::vector<std::string>{"Staff.exe"});
}

TEST_F(ArcadeTest, OnlyTheChoiceSelectedAtEnterCounts) {
    struct Case {
        std::vector<int> keys;
        const char* next;
        bool continueUsed;
    };
    // Left selects Yes and Right selects No, and only the last arrow before Enter counts. So
    // Right, Left, Right ends on No and returns to the menu with the continue unused.
    const Case cases[] = {
        {{vk::Right, vk::Left, vk::Right}, "Menu1", false},
        {{vk::Right, vk::Right, vk::Left}, "Form1", true},
        {{vk::Left, vk::Left}, "Form1", true},
        {{vk::Up, vk::Down, vk::Escape}, "Form1", true},  // other keys do nothing, not even Esc
    };
    for (const Case& c : cases) {
        StartRun();
        EndFight(true);
        ASSERT_EQ(TopName(), "Continue1");
        for (int key : c.keys) Press(key);
        EXPECT_EQ(TopName(), "Continue1");
        Press(vk::Enter);
        EXPECT_EQ(TopName(), c.next);
        EXPECT_EQ(Module1::Settings().ContinueUsed, c.continueUsed);
        // The loss was at stage 1, so the stage stays 1 whatever the choice.
        EXPECT_EQ(Module1::Settings().ArcadeStage, 1);
        if (Form1::Get().IsOpen()) {
            // With player 2 on the keyboard, closing the fight returns to the menu, as the
            // two-player test shows, instead of opening Continue1 again.
            Module1::Settings().Player2Device = PlayerDevice::Keyboard;  // leave the fight to the menu
            EndFight(true);
        }
        app_.Close(Menu1Screen::Get());
    }
}

TEST_F(ArcadeTest, CountdownRunsOutToGameOverAfterTenSecondsAndGameOverAfterFiveMore) {
    StartRun();
    EndFight(true);
    // Continue1 opens when the fight closes. The countdown switches to GameOver1 at exactly 10000
    // ms, and game over gives way to the menu 5000 ms after that.
    const int64_t opened = Now();
    RunUntil(opened + 9999);
    EXPECT_EQ(TopName(), "Continue1");
    RunUntil(opened + 10000);
    EXPECT_EQ(TopName(), "GameOver1");
    Press(vk::Left);
    Press(vk::Down);
    EXPECT_EQ(TopName(), "GameOver1");
    RunUntil(opened + 14999);
    EXPECT_EQ(TopName(), "GameOver1");
    RunUntil(opened + 15000);
    EXPECT_EQ(TopName(), "Menu1");
}

TEST_F(ArcadeTest, GameOverClosesOnEveryKeyThatGivesACharacter) {
    // Comma, full stop and the keypad's digits and point give characters too.
    for (int key : {int{'A'}, int{'7'}, vk::Space, vk::Enter, vk::Escape, vk::Comma, vk::Period, vk::Numpad0,
                    vk::Numpad0 + 9, vk::Decimal}) {
        Module1::Settings().Player2Device = PlayerDevice::Computer;
        // With the continue already used, a loss against the computer skips Continue1 and goes
        // straight to GameOver1.
        Module1::Settings().ContinueUsed = true;
        OpenFight();
        EndFight(true);
        ASSERT_EQ(TopName(), "GameOver1");
        // These keys must leave game over open. Only the key under test then closes it, leaving no
        // screen on top.
        for (int ignored : {vk::Left, vk::Right, vk::Up, vk::Down, vk::Insert, vk::Delete}) Press(ignored);
        EXPECT_EQ(TopName(), "GameOver1");
        Press(key);
        EXPECT_EQ(TopName(), "none") << key;
    }
}

// With player 2 on the keyboard, Enter on Start1 opens the fight with no interlude. Either result
// returns to the menu, and nothing is launched.
TEST_F(ArcadeTest, TwoPlayerFightsReturnToTheMenuWhateverTheResult) {
    for (bool lost : {false, true}) {
        OpenMenu();
        Module1::Settings().Player2Device = PlayerDevice::Keyboard;
        app_.Open(Start1());
        Press(vk::Enter);
        ASSERT_EQ(TopName(), "Form1");
        EndFight(lost);
        EXPECT_EQ(TopName(), "Menu1");
        app_.Close(Menu1Screen::Get());
    }
    EXPECT_TRUE(Launches().empty());
}

TEST(ArcadeDeathTest, CreditsThatCannotStartEndTheProgramWithAReport) {
    // The death test runs in a child process, and the "staff" fault keeps the credits from
    // starting. Closing stage 5's fight throws an ErrorReport, whose message is printed to stderr
    // before exit code 1. The matcher looks for Staff.exe in that output; exit 0 is reached only
    // when no report is thrown.
    EXPECT_EXIT(
        {
            platform::HeadlessBackend backend({}, platform::Script{});
            platform::Application app(backend);
            platform::Faults::Get().Add("staff");
            GameSettings& settings = Module1::Settings();
            settings.Player2Device = PlayerDevice::Computer;
            settings.ArcadeStage = 5;
            OpenFight();
            FightScreenProbe::StopLoading(Form1::Get());
            try {
                app.Close(Form1::Get());
            } catch (const platform::ErrorReport& error) {
                std::fprintf(stderr, "%s\n", error.what());
                std::exit(1);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Staff.exe");
}

}  // namespace
}  // namespace talvara::testing
