// The controls screen driven through the whole program, headless: from the menu to CONTROL, Down,
// then keys and pad buttons; what the settings file holds afterwards, and what a fight then does.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "platform/bmp_reader.h"
#include "support/game_run.h"

namespace talvara::testing {
namespace {

constexpr auto npos = std::string::npos;

// MODE, two Downs to CONTROL, Enter opens it, and Down there opens the controls screen at 800 ms
// with the cursor on player 1's device.
const std::string ToControls = "300 tap DOWN\n400 tap DOWN\n500 tap ENTER\n800 tap DOWN\n";

struct ControlsRun {
    GameRun Run;
    std::string Ini;  // the settings file after the run, empty when none was written

    // A key's value in a section of the file, or "unset".
    std::string Value(const std::string& section, const std::string& key) const {
        std::istringstream lines(Ini);
        std::string current;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() == '[') current = line.substr(1, line.find(']') - 1);
            const std::string prefix = key + " = ";
            if (current == section && line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        }
        return "unset";
    }
    // What the screen said, one line after another.
    std::string Said() const {
        std::string said;
        for (const Json& line : Run.Events("controls")) said += line.Str("message") + "\n";
        return said;
    }
};

// Each step 100 ms after the last, from 900 ms: a single word is a key tapped, anything longer a
// script action as it stands.
ControlsRun Controls(const std::string& ini, const std::vector<std::string>& steps, int pads = 0,
                     const std::string& after = "", int untilMs = 0, std::vector<std::string> args = {}) {
    TempDir config;
    if (!ini.empty()) std::ofstream(config.File("talvara.ini")) << ini;
    std::string script = ToControls;
    int at = 800;
    for (const std::string& step : steps) {
        at += 100;
        script += std::to_string(at) + (step.find(' ') == npos ? " tap " : " ") + step + "\n";
    }
    script += after;
    RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + config.Path()};
    ControlsRun result;
    args.insert(args.end(),
                {"--pads", std::to_string(pads), "--until", std::to_string(untilMs ? untilMs : at + 300)});
    result.Run = RunGame(args, script, setup);
    std::ifstream in(config.File("talvara.ini"));
    std::stringstream text;
    text << in.rdbuf();
    result.Ini = text.str();
    return result;
}

TEST(ControlsScreen, KeysArePickedOrRefusedAndTheFileKeepsWhatWasTaken) {
    struct Case {
        const char* name;
        std::string ini;
        std::vector<std::string> steps;
        std::vector<std::array<std::string, 3>> expected;  // section, key, value
        const char* said;
    };
    const Case cases[] = {
        {"player 2's punch on Space",
         "",
         {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT", "ENTER", "SPACE"},
         {{"player2", "punch", "Space"}, {"player2", "kick", "Decimal"}, {"player1", "punch", "Comma"}},
         "Player 2's punch is now Space"},
        {"the other player's key",
         "",
         {"DOWN", "RIGHT", "ENTER", "A"},
         {{"player2", "left", "unset"}},
         "Refused: the key A is both player 1's left and player 2's left"},
        {"the player's own kick",
         "",
         {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "PERIOD"},
         {{"player1", "punch", "unset"}},
         "Refused: the key Period is both player 1's punch and player 1's kick"},
        {"a pause key that moves",
         "[player2]\nleft = J\n",
         {"UP", "UP", "UP", "UP", "UP", "UP", "UP", "RIGHT", "ENTER", "74"},
         {{"player2", "pause", "unset"}, {"player2", "left", "J"}},
         "Refused: the key J is both player 2's left and player 2's pause"},
        {"both pause on one key",
         "",
         {"UP", "UP", "UP", "UP", "UP", "UP", "UP", "RIGHT", "ENTER", "81", "LEFT", "ENTER", "81"},
         {{"player1", "pause", "Q"}, {"player2", "pause", "Q"}},
         "Player 1's pause is now Q"},
        // The settings file names keys 1 to 254; the script may send 255.
        {"a key the file cannot name",
         "",
         {"DOWN", "ENTER", "255"},
         {{"player1", "left", "unset"}},
         "Refused: the key 255 cannot be saved"},
        {"Esc cancels a capture",
         "",
         {"DOWN", "ENTER", "ESC", "DOWN", "ENTER", "74"},
         {{"player1", "left", "A"}, {"player1", "right", "J"}},
         "Nothing changed\nPress the new key"},
        {"the defaults again",
         "[player1]\nleft = J\npunch = Space\npad_punch = 4\n",
         {"UP", "UP", "UP", "UP", "UP", "UP", "LEFT", "ENTER"},
         {{"player1", "left", "A"}, {"player1", "punch", "Comma"}, {"player1", "pad_punch", "1"}},
         "Player 1's keys and buttons are the defaults"},
        // Player 1 took the arrows' keypad-free neighbours first: the defaults would share Left.
        {"defaults refused",
         "[player1]\nleft = Left\n[player2]\nleft = J\n",
         {"UP", "UP", "UP", "UP", "UP", "UP", "RIGHT", "ENTER"},
         {{"player2", "left", "J"}},
         "Refused: the key Left is both player 1's left and player 2's left"},
        {"the laptop keys",
         "",
         {"UP", "UP", "UP", "UP", "UP", "ENTER"},
         {{"player2", "punch", "Control"}, {"player2", "kick", "Shift"}, {"player2", "left", "Left"}},
         "Player 2 needs no keypad"},
        {"laptop keys refused",
         "[player1]\nkick = Shift\n",
         {"UP", "UP", "UP", "UP", "UP", "ENTER"},
         {{"player2", "kick", "unset"}},
         "Refused: the key Shift is both player 1's kick and player 2's kick"},
    };
    for (const Case& c : cases) {
        const ControlsRun run = Controls(c.ini, c.steps);
        ASSERT_EQ(run.Run.ExitCode, 0) << c.name << run.Run.Stderr;
        EXPECT_EQ(run.Run.Stderr, "") << c.name;
        for (const auto& [section, key, value] : c.expected)
            EXPECT_EQ(run.Value(section, key), value) << c.name << ": " << section << " " << key << "\n"
                                                      << run.Ini;
        EXPECT_NE(run.Said().find(c.said), npos) << c.name << "\n" << run.Said();
    }
}

TEST(ControlsScreen, EscReturnsToControlWhichKeepsItsRules) {
    const ControlsRun run = Controls("", {"ESC", "DOWN", "ESC", "RIGHT", "ENTER"}, 0, "", 2000);
    ASSERT_EQ(run.Run.ExitCode, 0) << run.Run.Stderr;
    std::vector<std::string> screens;
    for (const Json& key : run.Run.Events("key"))
        if (key.Str("dir") == "down" && key.Int("t") >= 800) screens.push_back(key.Str("screen"));
    const std::vector<std::string> expected = {"Control1",  "Controls1", "Control1",
                                               "Controls1", "Control1",  "Control1"};
    EXPECT_EQ(screens, expected);
    EXPECT_EQ(run.Ini, "") << "nothing changed, nothing written";
    const std::vector<Json> closes = run.Run.Events("close");
    ASSERT_FALSE(closes.empty());
    EXPECT_EQ(closes.back().Str("screen"), "Control1");
    // No joystick: Right kept the keyboard, as it always has.
    EXPECT_EQ(closes.back()["settings"].Str("Player1Device"), "Keyboard");
}

// The display rows take effect at once (the headless backend has no window; the trace says what it
// was given) and are remembered; Up from the first row wraps round to the last.
TEST(ControlsScreen, DisplayOptionsChangeAtOnceAndAreRemembered) {
    const ControlsRun run = Controls("[display]\nwindow_scale = 4\n",
                                     {"UP", "ENTER", "UP", "ENTER", "UP", "RIGHT", "RIGHT", "LEFT"});
    ASSERT_EQ(run.Run.ExitCode, 0) << run.Run.Stderr;
    std::string changes;
    for (const Json& line : run.Run.Events("display"))
        changes += std::to_string(line.Int("window_scale")) + " " + line.Str("scaling") + " " +
                   line.Str("vsync") + "/";
    EXPECT_EQ(changes, "4 fit off/4 integer off/1 integer off/2 integer off/1 integer off/");
    EXPECT_EQ(run.Value("display", "window_scale"), "1");
    EXPECT_EQ(run.Value("display", "scaling"), "integer");
    EXPECT_EQ(run.Value("display", "vsync"), "off");
    EXPECT_EQ(run.Value("display", "fullscreen"), "yes");
}

// The input test lights each control while it is held, keys by their key events and a pad by its
// read; a key the keyboard never reported (ghosting) stays dark. Outside the test nothing lights.
TEST(ControlsScreen, TheInputTestLightsWhatIsHeld) {
    TempDir shots;
    const std::string during = shots.File("during.bmp"), after = shots.File("after.bmp");
    // Player 2 on the pad; the cursor goes up to INPUT TEST and Enter starts it.
    const ControlsRun run =
        Controls("[player2]\ndevice = pad\n",
                 {"UP", "UP", "UP", "UP", "ENTER", "down A", "down NUMPAD0", "pad 1 button 0 1", "ESC"}, 1,
                 "", 0, {"--shot", "1650:" + during, "--shot", "1800:" + after});
    ASSERT_EQ(run.Run.ExitCode, 0) << run.Run.Stderr;
    // Which of the fourteen marks (player 1's seven, then player 2's) show green.
    const auto lit = [](const std::string& file) {
        const platform::Surface shot = platform::LoadBmpFile(file);
        std::string marks;
        for (int player : {0, 1})
            for (int i = 0; i < 7; ++i) {
                const int left = (player == 0 ? 300 : 506) - 91 + 26 * i;
                bool green = false;
                for (int y = 320; y < 340; ++y)
                    for (int x = left; x < left + 26; ++x) {
                        const uint16_t p = shot.Row(y)[x];
                        const int red = (p >> 11) * 255 / 31, grn = (p >> 5 & 63) * 255 / 63;
                        green |= grn > red + 60;
                    }
                marks += green ? "X" : ".";
            }
        return marks;
    };
    // A is player 1's left; the keypad's 0 is player 2's key, but player 2 plays on the pad, whose
    // button 0 kicks.
    EXPECT_EQ(lit(during), "X...........X.");
    EXPECT_EQ(lit(after), "..............");
}

// A key remapped on the screen moves the fighter in the very next fight; the old key no longer does.
TEST(ControlsScreen, ARemappedKeyPlaysInTheNextFight) {
    // Left on J; out to CONTROL, Enter back to the menu, Down to PLAY, Enter, and Enter on the
    // selection once it is open picks the fighter.
    const std::string fight = "1800 tap ENTER\n3000 down A\n3300 up A\n3400 down 74\n";
    const ControlsRun run =
        Controls("", {"DOWN", "ENTER", "74", "ESC", "ENTER", "DOWN", "ENTER"}, 0, fight, 3700);
    ASSERT_EQ(run.Run.ExitCode, 0) << run.Run.Stderr;
    EXPECT_EQ(run.Value("player1", "left"), "J");
    std::string byA, byJ;
    for (const Json& pass : run.Run.Passes()) {
        if (pass.Int("t") > 3050 && pass.Int("t") < 3300) byA += pass.Str("Player1Flags");
        if (pass.Int("t") > 3450) byJ += pass.Str("Player1Flags");
    }
    EXPECT_EQ(byA, "") << "A no longer moves player 1";
    ASSERT_FALSE(byJ.empty()) << "no fight passes after J went down";
    EXPECT_EQ(byJ.find_first_not_of('L'), npos) << byJ;
}

// A pad chosen on the screen is saved by its id and name, so that the next run binds it again even
// when another pad was plugged in first.
TEST(ControlsScreen, AChosenPadIsSavedAndBindsAgainNextRun) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::string player1, player2;  // device, and the pad's name when it is a pad
    };
    const Case cases[] = {
        {"player 1 the first pad", {"ENTER"}, "pad Virtual pad 1", "keyboard"},
        {"player 1 the second pad", {"ENTER", "ENTER"}, "pad Virtual pad 2", "keyboard"},
        {"back to the keyboard", {"ENTER", "ENTER", "ENTER"}, "keyboard", "keyboard"},
        // Player 1 holds pad 1, so player 2's first choice is pad 2, and their next the keyboard.
        {"player 2 passes over player 1's",
         {"ENTER", "RIGHT", "ENTER"},
         "pad Virtual pad 1",
         "pad Virtual pad 2"},
        {"player 2 round to the keyboard",
         {"ENTER", "RIGHT", "ENTER", "ENTER"},
         "pad Virtual pad 1",
         "keyboard"},
    };
    for (const Case& c : cases) {
        const ControlsRun run = Controls("", c.steps, 2);
        ASSERT_EQ(run.Run.ExitCode, 0) << c.name << run.Run.Stderr;
        const auto device = [&](const char* section) {
            const std::string device = run.Value(section, "device");
            return device == "pad" ? "pad " + run.Value(section, "pad_name") : device;
        };
        EXPECT_EQ(device("player1"), c.player1) << c.name;
        EXPECT_EQ(device("player2"), c.player2) << c.name;
    }

    // The saved pad 2 drives player 1 in a fight; pad 1, first in plug order, does not.
    const ControlsRun chosen = Controls("", {"ENTER", "ENTER"}, 2);
    ASSERT_EQ(chosen.Value("player1", "pad_id"), "virtual-2");
    TempDir config;
    std::ofstream(config.File("talvara.ini")) << chosen.Ini;
    RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + config.Path()};
    const GameRun fight = RunGame({"--fight", "n", "m", "--two-player", "--pads", "2", "--until", "800"},
                                  "500 pad 1 button 1 1\n500 pad 2 axis 0 0\n", setup);
    ASSERT_EQ(fight.ExitCode, 0) << fight.Stderr;
    EXPECT_EQ(fight.Passes().back().Str("Player1Flags"), "L");
}

// Pad players bind buttons: punch, kick and pause, and a direction on a button of its own besides
// the stick; a button two controls would share is refused, and a capture without the pad ends.
TEST(ControlsScreen, PadButtonsAreCapturedFromThePad) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::array<std::string, 2>> expected;  // player 1's key, value
        const char* said;
    };
    const std::string pad1 = "[player1]\ndevice = pad\npad_id = virtual-1\npad_name = Virtual pad 1\n";
    const Case cases[] = {
        {"punch on button 3",
         {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "pad 1 button 3 1"},
         {{"pad_punch", "3"}, {"pad_kick", "0"}},
         "Player 1's punch is now button 3"},
        {"left on a button",
         {"DOWN", "ENTER", "pad 1 button 13 1"},
         {{"pad_left", "13"}},
         "Player 1's left is now button 13"},
        {"kick on the punch button",
         {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "pad 1 button 1 1"},
         {{"pad_kick", "unset"}},
         "Refused: button 1 is both player 1's punch and kick"},
        {"a button held before is not the answer",
         {"pad 1 button 2 1", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "pad 1 button 5 1"},
         {{"pad_kick", "5"}},
         "Player 1's kick is now button 5"},
        {"no pad to press",
         {"pad 1 unplug", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER"},
         {{"pad_punch", "unset"}},
         "Player 1's pad is not plugged in"},
    };
    for (const Case& c : cases) {
        const ControlsRun run = Controls(pad1, c.steps, 1);
        ASSERT_EQ(run.Run.ExitCode, 0) << c.name << run.Run.Stderr;
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(run.Value("player1", key), value) << c.name << " " << key << "\n" << run.Ini;
        EXPECT_NE(run.Said().find(c.said), npos) << c.name << "\n" << run.Said();
    }
}

// A replay gives a capture the recorded button, whatever pads it has, and shows the same changes
// without writing them into the player's file.
TEST(ControlsScreen, AReplayTakesTheRecordedButtonAndLeavesTheFileAlone) {
    const std::string ini = "[player1]\ndevice = pad\n";
    TempDir records;
    const std::string record = records.File("run.rec");
    const ControlsRun recorded =
        Controls(ini,
                 {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER", "pad 1 button 3 1", "DOWN", "ENTER", "ESC",
                  "DOWN", "ENTER", "pad 1 unplug"},
                 1, "", 0, {"--record", record});
    ASSERT_EQ(recorded.Run.ExitCode, 0) << recorded.Run.Stderr;
    ASSERT_EQ(recorded.Value("player1", "pad_punch"), "3");
    ASSERT_NE(recorded.Said().find("Player 1's pad is not plugged in"), npos) << recorded.Said();

    TempDir config;
    std::ofstream(config.File("talvara.ini")) << ini;
    RunSetup setup;
    setup.Environment = {"TALVARA_CONFIG_DIR=" + config.Path()};
    const GameRun replayed = RunGame({"--replay", record}, "", setup);
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Stderr;
    ControlsRun again{replayed, ""};
    EXPECT_EQ(again.Said(), recorded.Said());
    std::ifstream in(config.File("talvara.ini"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), ini);
}

}  // namespace
}  // namespace talvara::testing
