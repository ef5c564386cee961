/*
 * Runs the game headless through RunGame, giving command-line flags and a timed input script, then
 * checks the JSON record of each pass (clock digits, player flags, FightActive) and the logged
 * events (music, close, key). A parameterised table instead builds an Application over a backend
 * that records launches, opens the fight, and closes it to see which screen its unload puts on
 * top. The last two tests check that a bad script line or an unknown fighter code ends the run
 * with exit code 2.
 */
#include <gtest/gtest.h>

#include "fight/form1.h"
#include "fight_screen_probe.h"
#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/screens.h"
#include "platform/forms.h"
#include "platform/headless/headless_backend.h"
#include "support/game_run.h"

using talvara::testing::GameRun;
using talvara::testing::Json;
using talvara::testing::RunGame;

namespace {
// The first pass whose clock shows tens:ones, or -1.
int FirstPassShowing(const GameRun& run, int tens, int ones) {
    // Passes come in order, so the first match is the earliest pass.
    for (const Json& pass : run.Passes())
        if (pass.Int("TimeTens") == tens && pass.Int("TimeOnes") == ones)
            return static_cast<int>(pass.Int("n"));
    return -1;
}
}  // namespace

TEST(RoundClock, CountsDownFrom61AndStopsAt00) {
    // Running until 64000 ms lets the 61-second clock reach 00 with time to spare.
    auto run = RunGame({"--fight", "n", "m", "--two-player", "--until", "64000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Pass(1).Int("TimeTens"), 6);
    EXPECT_EQ(run.Pass(1).Int("TimeOnes"), 1);
    // The clock ticks from the screen's opening at 0 ms: 60 shows from the pass after 1000 ms.
    const int sixty = FirstPassShowing(run, 6, 0);
    ASSERT_GT(sixty, 0);
    EXPECT_GE(run.Pass(sixty).Int("t"), 1000);
    // 17 ms is about one pass at sixty passes a second, so 60 must first show within a pass of
    // 1000 ms.
    EXPECT_LT(run.Pass(sixty).Int("t"), 1000 + 17);
    const int zero = FirstPassShowing(run, 0, 0);
    ASSERT_GT(zero, 0);
    EXPECT_GE(run.Pass(zero).Int("t"), 61000);
    // Once 00 shows, no later pass may show anything else.
    for (const Json& pass : run.Passes())
        if (pass.Int("n") >= zero) {
            ASSERT_EQ(pass.Int("TimeTens") * 10 + pass.Int("TimeOnes"), 0);
        }
    // The stopped clock ends the round on time in that very pass.
    EXPECT_FALSE(run.Pass(zero).Bool("FightActive"));
}

TEST(PauseKey, WorksOnlyAfterTheFirstPassAndHoldsTheLoopAndTheClock) {
    // P released at 10 ms: the fight is still loading, so nothing happens. At 2000 ms it pauses,
    // at 5000 ms it resumes.
    auto run = RunGame({"--fight", "n", "m", "--two-player", "--until", "8000"},
                       "0 down P\n10 up P\n"
                       "1960 tap P\n"
                       "5000 down P\n5000 up P\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const auto passes = run.Passes();
    // No pass falls in the pause: the loop holds in the event pump.
    int64_t before = -1, after = -1;
    for (size_t i = 1; i < passes.size(); ++i)
        if (passes[i].Int("t") - passes[i - 1].Int("t") > 1000) {
            before = passes[i - 1].Int("t");
            after = passes[i].Int("t");
        }
    // The key-up at 2000 ms reaches the pump that follows the pass drawn just before it.
    ASSERT_GE(before, 1980);
    ASSERT_LT(before, 2000);
    EXPECT_EQ(after, 5000) << "the next pass runs right after the resume";
    // The pause came before the 2000 ms tick, so the clock stood at 60; it ticks again one full
    // second after the resume.
    for (const Json& pass : passes) {
        if (pass.Int("t") >= 5000 && pass.Int("t") < 6000) {
            EXPECT_EQ(pass.Int("TimeTens") * 10 + pass.Int("TimeOnes"), 60) << pass.Int("t");
        }
        // 6017 is about one pass past 6000, by which time the clock must show 59; only the first
        // such pass is checked.
        if (pass.Int("t") >= 6017) {
            EXPECT_EQ(pass.Int("TimeTens") * 10 + pass.Int("TimeOnes"), 59) << pass.Int("t");
            break;
        }
    }
    const auto music = run.Events("music");
    // Of the four music events, the third and fourth must be the pause and the resume.
    ASSERT_EQ(music.size(), 4u);
    EXPECT_EQ(music[2].Str("command"), "Pause");
    EXPECT_EQ(music[3].Str("command"), "Play");
}

TEST(EscKey, IsIgnoredWhilePausedAndLeavesTheFightOtherwise) {
    auto run = RunGame({"--fight", "n", "m", "--two-player", "--until", "9000"},
                       "1000 tap P\n1500 tap ESC\n2000 tap P\n3000 tap ESC\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const auto closes = run.Events("close");
    // Only the ESC at 3000 closes the screen; the one at 1500 closes nothing.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].Str("screen"), "Form1");
    EXPECT_GE(closes[0].Int("t"), 3000);
    const auto music = run.Events("music");
    EXPECT_EQ(music[music.size() - 2].Str("command"), "Stop");
    EXPECT_EQ(music.back().Str("command"), "Close");
}

TEST(GameKeys, KeyUpClearsOnlyItsOwnFlagAndEachDeviceSetsOnlyItsPlayer) {
    // One-player mode: the arrows do not reach player 2 (the computer rebuilds its flags).
    auto run = RunGame({"--fight", "n", "m", "--until", "1500"},
                       "500 down A\n500 down D\n500 down COMMA\n700 up A\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const Json* held = nullptr;
    const Json* afterUp = nullptr;
    const auto passes = run.Passes();
    for (const Json& pass : passes) {
        // The first pass while all three are held, and the first pass after the release.
        if (pass.Int("t") > 520 && pass.Int("t") < 680 && !held) held = &pass;
        if (pass.Int("t") > 720 && !afterUp) afterUp = &pass;
    }
    ASSERT_TRUE(held && afterUp);
    EXPECT_EQ(held->Str("Player1Flags"), "LRP");
    // Releasing A drops only its L, leaving the flags of the keys still held.
    EXPECT_EQ(afterUp->Str("Player1Flags"), "RP");
}

TEST(GameKeys, AnyGameKeyClearsEveryFlagOnceTheRoundIsOver) {
    // A and LEFT held through the time-out, then W pressed after it.
    auto run = RunGame({"--fight", "n", "m", "--two-player", "--until", "62500"},
                       "500 down A\n500 down LEFT\n61800 down W\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    bool sawHeldAfterEnd = false, sawCleared = false;
    for (const Json& pass : run.Passes()) {
        if (pass.Bool("FightActive")) continue;
        // After the round ends and before W, the flags of the held keys are still set.
        if (pass.Int("t") < 61800 && pass.Str("Player1Flags") == "L" && pass.Str("Player2Flags") == "L")
            sawHeldAfterEnd = true;
        // 20 ms after W, about one pass, both players' flags must be empty.
        if (pass.Int("t") > 61820) {
            EXPECT_EQ(pass.Str("Player1Flags"), "");
            EXPECT_EQ(pass.Str("Player2Flags"), "");
            sawCleared = true;
        }
    }
    EXPECT_TRUE(sawHeldAfterEnd);
    EXPECT_TRUE(sawCleared);
}

TEST(GameKeys, KeypadKeysWithNumLockOffGivePlayerTwoNoPunch) {
    auto run = RunGame({"--fight", "n", "m", "--two-player", "--until", "1000"},
                       "100 numlock off\n300 down NUMPAD0\n");
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Passes().back().Str("Player2Flags"), "");
    const auto keys = run.Events("key");
    ASSERT_FALSE(keys.empty());
    // The first key event reports the Insert code, so the held key never reaches player 2 as a
    // punch.
    EXPECT_EQ(keys[0].Int("code"), 45) << "Insert, not keypad 0";
}

TEST(GameKeys, KeypadDigitsWithNumLockOffAreTheCursorKeys) {
    // Keypad 2, 4, 6 and 8 give Down, Left, Right and Up; with Num Lock on they are the digits.
    const std::pair<int, int> cases[] = {{98, 40}, {100, 37}, {102, 39}, {104, 38}, {96, 45}, {110, 46}};
    std::string script = "100 numlock off\n";
    int t = 200;
    // Taps start at 300 ms and come 100 ms apart, so t ends at 800.
    for (const auto& [keypad, cursor] : cases) script += std::to_string(t += 100) + " tap " + std::to_string(keypad) + "\n";
    // Num Lock goes back on at 900 ms and keypad 98 is tapped at 1000 ms.
    script += std::to_string(t + 100) + " numlock on\n" + std::to_string(t + 200) + " tap 98\n";
    auto run = RunGame({"--until", std::to_string(t + 300)}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<int64_t> downs;
    for (const auto& key : run.Events("key"))
        if (key.Str("dir") == "down") downs.push_back(key.Int("code"));
    std::vector<int64_t> expected;
    for (const auto& [keypad, cursor] : cases) expected.push_back(cursor);
    // With Num Lock on, keypad 98 arrives as itself.
    expected.push_back(98);
    EXPECT_EQ(downs, expected);
}

namespace {
// The fight screen's unload picks what comes next from the settings and Player1Lost.
struct NextScreenCase {
    const char* Player2Device;
    int ArcadeStage;
    bool ContinueUsed;
    bool Player1Lost;
    const char* Expected;  // top screen after the unload; "Staff.exe" for the credits launch
};

class NextScreen : public ::testing::TestWithParam<NextScreenCase> {};

class LaunchRecorder : public talvara::platform::HeadlessBackend {
public:
    LaunchRecorder() : HeadlessBackend({}, {}) {}
    // Launches are recorded instead of run.
    void Launch(const std::string& program) override { launched.push_back(program); }
    std::vector<std::string> launched;
};

TEST_P(NextScreen, IsChosenByTheUnload) {
    using namespace talvara;
    const NextScreenCase& c = GetParam();
    LaunchRecorder backend;
    platform::Application app{backend};
    app.Open(Menu1());
    GameSettings& settings = Module1::Settings();
    settings.Player1Fighter = "n";
    settings.Player2Fighter = "m";
    settings.Player2Device = *ParseDevice(c.Player2Device);
    settings.ArcadeStage = static_cast<int16_t>(c.ArcadeStage);
    settings.ContinueUsed = c.ContinueUsed;
    Form1& form = Form1::Get();
    OpenFight();
    // The loss is set after the fight opens and before the close, so the unload sees it.
    FightScreenProbe::State(form).Player1Lost = c.Player1Lost;
    app.Close(form);
    const bool credits = std::string(c.Expected) == "Staff.exe";
    // Only the credits cases may launch anything.
    EXPECT_EQ(backend.launched, credits ? std::vector<std::string>{"Staff.exe"} : std::vector<std::string>{});
    ASSERT_NE(app.Top(), nullptr);
    EXPECT_EQ(app.Top()->Name(), credits ? "Menu1" : c.Expected);
    EXPECT_FALSE(form.State().Player1Lost) << "the unload clears the loss";
    while (app.Top()) app.Close(*app.Top());
}

INSTANTIATE_TEST_SUITE_P(Table, NextScreen,
                         ::testing::Values(NextScreenCase{"Computer", 5, false, false, "Staff.exe"},
                                           NextScreenCase{"Computer", 3, false, false, "Order1"},
                                           NextScreenCase{"Computer", 3, false, true, "Continue1"},
                                           NextScreenCase{"Computer", 5, false, true, "Continue1"},
                                           NextScreenCase{"Computer", 2, true, true, "GameOver1"},
                                           NextScreenCase{"Keyboard", 0, false, false, "Menu1"},
                                           NextScreenCase{"Keyboard", 0, false, true, "Menu1"},
                                           NextScreenCase{"Keyboard", 5, false, false, "Staff.exe"}));
}  // namespace

TEST(HeadlessDriver, BadScriptLineEndsWithCode2NamingTheLine) {
    auto run = RunGame({"--fight", "n", "m"}, "100 down A\n200 jump\n");
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find(":2:"), std::string::npos) << run.Stderr;
}

TEST(HeadlessDriver, UnknownFighterCodeIsABadCommandLine) {
    // x is no known fighter code, and the run ends with exit code 2.
    EXPECT_EQ(RunGame({"--fight", "x", "m"}).ExitCode, 2);
}
