// Pads and remapped keys in whole headless fights: which player each pad drives, what the settings
// file changes, and a pad that goes and comes back mid-fight.
#include <gtest/gtest.h>

#include <fstream>

#include "support/game_run.h"

namespace talvara::testing {
namespace {

constexpr auto npos = std::string::npos;

// A two-player fight (n against m) with `ini` as the settings file and `pads` virtual pads.
GameRun Fight(const std::string& ini, int pads, const std::string& script, int untilMs = 1500) {
    TempDir config;
    std::ofstream(config.File("talvara.ini")) << ini;
    RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + config.Path()};
    return RunGame({"--fight", "n", "m", "--two-player", "--pads", std::to_string(pads), "--until",
                    std::to_string(untilMs)},
                   script, setup);
}

// The held controls of both players at the first pass after `ms`.
std::string FlagsAfter(const GameRun& run, int64_t ms) {
    for (const Json& pass : run.Passes())
        if (pass.Int("t") > ms) return pass.Str("Player1Flags") + "/" + pass.Str("Player2Flags");
    return "no pass";
}

TEST(Pads, EachPlayerTakesTheirPadAndTheKeyboardNoLongerMovesThem) {
    struct Case {
        const char* name;
        std::string ini;
        std::string expected;
    };
    const std::string script =
        "500 pad 1 axis 0 0\n500 pad 1 button 1 1\n500 pad 2 axis 1 65535\n500 pad 2 button 0 1\n"
        "500 down D\n500 down UP\n";
    const Case cases[] = {
        {"plug order", "[player1]\ndevice = pad\n[player2]\ndevice = pad\n", "LP/DK"},
        // Player 1 saved pad 2, so player 2 takes the first free one.
        {"saved pad",
         "[player1]\ndevice = pad\npad_id = virtual-2\npad_name = Virtual pad 2\n[player2]\ndevice = pad\n",
         "DK/LP"},
        // A pad player's keys do nothing; the other keeps the keyboard.
        {"one pad", "[player2]\ndevice = pad\n", "R/LP"},
        {"no pad", "", "R/U"},
    };
    for (const Case& c : cases) {
        const GameRun run = Fight(c.ini, 2, script);
        ASSERT_EQ(run.ExitCode, 0) << c.name << run.Stderr;
        EXPECT_EQ(run.Stderr, "") << c.name;
        EXPECT_EQ(FlagsAfter(run, 600), c.expected) << c.name;
    }
}

// Unplugged, the pad's last state holds; plugged back in, it is read afresh from the centre.
TEST(Pads, AnUnpluggedPadKeepsItsLastStateUntilItIsBack) {
    const GameRun run = Fight("[player1]\ndevice = pad\n", 1,
                              "500 pad 1 axis 0 0\n700 pad 1 unplug\n750 pad 1 axis 0 65535\n"
                              "900 pad 1 plug\n1000 pad 1 button 0 1\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FlagsAfter(run, 550), "L/");
    EXPECT_EQ(FlagsAfter(run, 800), "L/");
    EXPECT_EQ(FlagsAfter(run, 920), "/");
    EXPECT_EQ(FlagsAfter(run, 1020), "K/");
}

// Start (button 6) pauses on its release and resumes the same way; a remapped pause button too.
TEST(Pads, ThePauseButtonPausesAndResumesLikeThePauseKey) {
    const GameRun run = Fight("[player1]\ndevice = pad\n[player2]\ndevice = pad\npad_pause = 3\n", 2,
                              "1000 pad 1 button 6 1\n1050 pad 1 button 6 0\n2000 pad 2 button 3 1\n"
                              "2050 pad 2 button 3 0\n2500 pad 2 button 6 1\n2550 pad 2 button 6 0\n",
                              3500);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    for (const Json& pass : run.Passes())
        EXPECT_FALSE(pass.Int("t") > 1100 && pass.Int("t") < 2000) << "paused at " << pass.Int("t");
    EXPECT_NE(FlagsAfter(run, 2100), "no pass");
    EXPECT_NE(FlagsAfter(run, 3000), "no pass") << "button 6 is not player 2's pause";
}

TEST(Pads, RemappedKeysAndPauseComeFromTheSettingsFile) {
    // J (74) moves player 1 left, Space punches; player 2 on the laptop keys: Control (17) punches,
    // Shift (16) kicks; Q (81) pauses instead of P.
    const std::string ini =
        "[player1]\nleft = J\npunch = Space\npause = Q\n[player2]\npunch = Control\nkick = Shift\npause = "
        "Q\n";
    const GameRun run = Fight(ini, 0,
                              "500 down 74\n500 down SPACE\n500 down A\n500 down 17\n500 down NUMPAD0\n"
                              "800 tap P\n1000 tap 81\n2000 tap 81\n",
                              3000);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FlagsAfter(run, 600), "LP/P");
    for (const Json& pass : run.Passes())
        EXPECT_FALSE(pass.Int("t") > 1100 && pass.Int("t") < 2000) << "paused by Q at " << pass.Int("t");
    EXPECT_NE(FlagsAfter(run, 2100), "no pass");
}

// Keys that two controls share: player 2's give way, and the one line says which key.
TEST(Pads, ConflictingKeysFallBackToTheDefaults) {
    struct Case {
        std::string ini;
        const char* said;
        std::string expected;
    };
    const Case cases[] = {
        {"[player2]\nleft = A\n", "the key A is both player 1's left and player 2's left; player 2's keys",
         "/L"},
        {"[player1]\nkick = Comma\n",
         "the key Comma is both player 1's punch and player 1's kick; both players'", "/L"},
        {"[player1]\npause = Left\n", "player 1's pause and player 2's left; both players'", "/L"},
    };
    for (const Case& c : cases) {
        const GameRun run = Fight(c.ini, 0, "500 down LEFT\n");
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        EXPECT_NE(run.Stderr.find(c.said), npos) << run.Stderr;
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
        EXPECT_EQ(FlagsAfter(run, 600), c.expected) << c.ini;
    }
}

// A direction may be held by a button of its own (a D-pad read as buttons), beside the stick.
TEST(Pads, ADirectionButtonHoldsBesideTheStick) {
    const GameRun run = Fight("[player1]\ndevice = pad\npad_left = 13\npad_up = 11\n", 1,
                              "500 pad 1 button 13 1\n700 pad 1 button 13 0\n700 pad 1 axis 0 65535\n"
                              "700 pad 1 button 11 1\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FlagsAfter(run, 550), "L/");
    EXPECT_EQ(FlagsAfter(run, 750), "RU/");
}

TEST(Pads, BadPadLinesAreRefusedNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"100 pad 0 plug\n", "expected pad K"},         {"100 pad 1 button 32 1\n", "bad button"},
        {"100 pad 1 button 3 2\n", "bad button state"}, {"100 pad 1 axis 2 0\n", "bad axis"},
        {"100 pad 1 axis 0 65536\n", "bad axis value"}, {"100 pad 1 wiggle\n", "expected button B 0|1"},
        {"100 pad 3 unplug\n", "no pad 3 (--pads 2)"},
    };
    for (const auto& [script, said] : cases) {
        const GameRun run = Fight("", 2, script);
        EXPECT_EQ(run.ExitCode, 2) << script;
        EXPECT_NE(run.Stderr.find(said), npos) << script << run.Stderr;
    }
}

}  // namespace
}  // namespace talvara::testing
