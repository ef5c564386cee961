/*
 * Checks the main menu. Shown turns each item's highlighted or pressed picture into a five-digit
 * string. The handler tests set MenuIndex directly, press keys through the harness, and fire the
 * 100 ms delay timer that opens the chosen item. The run tests start the whole program with key
 * scripts and check the traced opens, closes, launches, messages and errors, including runs with
 * two injected faults.
 */
#include <gtest/gtest.h>

#include "frontend_harness.h"
#include "support/game_run.h"

namespace talvara::testing {
namespace {
namespace vk = platform::vk;

class MenuTest : public ScreensHarness {
protected:
    // The menu is a singleton that keeps its state between tests, so tests set MenuIndex before
    // pressing keys.
    Menu1Screen& menu = Menu1Screen::Get();

    // Which items show their highlighted (1) or pressed (2) picture, as "01000".
    std::string Shown(int picture) const {
        std::string shown;
        // For example, "01000" means only item 1 shows the asked-for picture.
        for (int item = 0; item < 5; ++item) shown += menu.ItemPictureVisible(item, picture) ? '1' : '0';
        return shown;
    }
};

TEST_F(MenuTest, StartUpSetsTheDefaultsAndHighlightsMode) {
    Module1::Settings().LevelBonus = 5;
    menu.MenuIndex = 0;
    OpenMenu();
    const GameSettings& settings = Module1::Settings();
    EXPECT_STREQ(DeviceWord(settings.Player1Device), "Keyboard");
    EXPECT_STREQ(DeviceWord(settings.Player2Device), "Computer");
    EXPECT_EQ(settings.LevelBonus, 0);
    EXPECT_TRUE(settings.NoJoystick);  // the headless machine has no joystick here
    EXPECT_EQ(Shown(1), "10000");
    EXPECT_EQ(Shown(2), "00000");
}

TEST_F(MenuTest, ArrowsMoveAndWrapTheSelectionAndOtherKeysLeaveIt) {
    struct Case {
        int16_t from;
        int key;
        int16_t to;
    };
    // Up from 0 wraps to 4 and Down from 4 wraps to 0. Left, Right and other keys leave the index
    // alone, and none of them starts the delay.
    const Case cases[] = {
        {0, vk::Up, 4},    {4, vk::Down, 0}, {2, vk::Up, 1},     {2, vk::Down, 3},  {3, vk::Left, 3},
        {3, vk::Right, 3}, {1, vk::A, 1},    {1, vk::Escape, 1}, {4, vk::Space, 4},
    };
    OpenMenu();
    for (const Case& c : cases) {
        menu.MenuIndex = c.from;
        Press(c.key);
        EXPECT_EQ(menu.MenuIndex, c.to) << "from " << c.from << " key " << c.key;
        std::string highlighted = "00000";
        highlighted[c.to] = '1';
        EXPECT_EQ(Shown(1), highlighted) << "from " << c.from << " key " << c.key;
        EXPECT_FALSE(menu.Delay.Running());
    }
}

TEST_F(MenuTest, EnterOpensTheItemSelected100MsLater) {
    const char* screens[] = {"Mode1", "Level1", "Control1", "Start1"};
    OpenMenu();
    // The pressed plate shows at once. The item's screen opens when the timer fires exactly 100 ms
    // after Enter, and the pressed picture is cleared.
    for (int16_t item = 0; item < 4; ++item) {
        menu.MenuIndex = item;
        const int64_t pressed = Now();
        Press(vk::Enter);
        EXPECT_EQ(Shown(2)[item], '1');
        RunNextTimer();
        EXPECT_EQ(Now() - pressed, 100);
        EXPECT_EQ(TopName(), screens[item]);
        EXPECT_EQ(Shown(2), "00000");
        app_.Close(*app_.Top());
    }
}

TEST_F(MenuTest, ArrowWithinTheDelayOpensTheNewItemAndLeavesTheFirstPlatePressed) {
    OpenMenu();
    menu.MenuIndex = 1;
    Press(vk::Enter);
    backend_.WaitUntil(Now() + 40);
    // Up during the delay moves the selection from 1 to 0. The pending timer opens the item
    // selected when it fires, which is Mode1.
    Press(vk::Up);
    RunNextTimer();
    EXPECT_EQ(TopName(), "Mode1");
    EXPECT_EQ(Shown(2), "01000");  // Level's pressed plate stays until Enter on Level again
    EXPECT_EQ(Shown(1), "10000");
    app_.Close(*app_.Top());

    menu.MenuIndex = 1;
    Press(vk::Enter);
    RunNextTimer();
    EXPECT_EQ(TopName(), "Level1");
    EXPECT_EQ(Shown(2), "00000");
}

TEST_F(MenuTest, ExitClosesTheMenu) {
    OpenMenu();
    menu.MenuIndex = 4;
    Press(vk::Enter);
    RunNextTimer();
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(TopName(), "none");
}

// With no script, the title program is the only launch, 50 ms after start-up.
TEST(MenuRun, TitleProgramStartsOnce50MsAfterTheLoad) {
    auto run = RunGame({"--until", "3000"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    auto launches = run.Events("launch");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].Str("program"), "Title.exe");
    EXPECT_EQ(launches[0].Int("t"), 50);
}

TEST(MenuRun, EnterTwiceWithinTheDelayOpensTheItemOnce) {
    // The second Enter at 560 comes within 100 ms of the first, so it neither adds an open nor
    // restarts the delay. Mode1 opens at 600.
    auto run = RunGame({"--until", "3000"}, "500 down ENTER\n550 up ENTER\n560 down ENTER\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    auto opens = run.Events("open");
    ASSERT_EQ(opens.size(), 2u);  // the menu, then Mode1 once, 100 ms after the first Enter
    EXPECT_EQ(opens[1].Str("screen"), "Mode1");
    EXPECT_EQ(opens[1].Int("t"), 600);
}

TEST(MenuRun, ExitEndsTheProgram) {
    // Up from the start-up item 0 wraps to Exit, item 4. Enter at 600 closes the menu 100 ms
    // later, and the program exits in the same millisecond.
    auto run = RunGame({"--until", "3000"}, "500 tap UP\n600 tap ENTER\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    auto closes = run.Events("close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].Str("screen"), "Menu1");
    EXPECT_EQ(closes[0].Int("t"), 700);
    EXPECT_EQ(run.Trace.back().Str("ev"), "exit");
    EXPECT_EQ(run.Trace.back().Int("t"), 700);
}

TEST(MenuRun, DisplayModeFailureShowsTheWarningAndEndsAtOnce) {
    // With the display-mode fault, the program shows one warning at time 0 and exits with code 1.
    // The message is checked both in the trace and in stderr.
    auto run = RunGame({"--fault", "display-mode", "--until", "3000"}, "500 tap ENTER\n");
    EXPECT_EQ(run.ExitCode, 1);
    auto messages = run.Events("message");
    ASSERT_EQ(messages.size(), 1u);
    // " กรุณาเซ็ต Color Palette ให้เป็น High Color (16 bit) ", one space at each end
    const std::string text =
        "\x20\xe0\xb8\x81\xe0\xb8\xa3\xe0\xb8\xb8\xe0\xb8\x93\xe0\xb8\xb2\xe0\xb9\x80\xe0\xb8\x8b\xe0\xb9\x87"
        "\xe0\xb8\x95\x20"
        "Color Palette\x20\xe0\xb9\x83\xe0\xb8\xab\xe0\xb9\x89\xe0\xb9\x80\xe0\xb8\x9b\xe0\xb9\x87"
        "\xe0\xb8\x99\x20"
        "High Color (16 bit)\x20";
    const std::string title =
        "\xe0\xb8\x84\xe0\xb8\xb3\xe0\xb9\x80\xe0\xb8\x95\xe0\xb8\xb7\xe0\xb8\xad\xe0\xb8\x99!";
    EXPECT_EQ(messages[0].Str("text"), text);
    EXPECT_EQ(messages[0].Str("title"), title);
    EXPECT_NE(run.Stderr.find(text), std::string::npos);
    // Nothing else runs: no title program, no menu key, no shut-down.
    EXPECT_TRUE(run.Events("launch").empty());
    EXPECT_TRUE(run.Events("key").empty());
    EXPECT_TRUE(run.Events("close").empty());
    EXPECT_EQ(run.Trace.back().Str("ev"), "exit");
    EXPECT_EQ(run.Trace.back().Int("t"), 0);
}

TEST(MenuRun, TitleProgramThatCannotStartEndsTheProgramWithAReport) {
    // If the title program cannot start, the run traces exactly one error, at 50 ms and naming
    // Title.exe, then exits with code 1.
    auto run = RunGame({"--fault", "title", "--until", "3000"});
    EXPECT_EQ(run.ExitCode, 1);
    auto errors = run.Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Str("message").find("Title.exe"), std::string::npos);
    EXPECT_EQ(errors[0].Int("t"), 50);
}

}  // namespace
}  // namespace talvara::testing
