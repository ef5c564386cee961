/*
 * Checks the three option windows opened over the menu: where they lie, how arrow keys move their
 * selection, and what each one writes into the shared settings. The fixture opens a screen through
 * the harness, feeds it key presses and reads back the selected index. ShowsPicture paints a full
 * frame and compares a reference bitmap pixel by pixel at an offset inside the screen's window.
 * Each case first sets Module1::Settings(), so results depend on that shared state, and tests
 * close the window with Enter or restore the values they change before the next case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frontend/option_screen.h"
#include "frontend/screen_pictures.h"
#include "frontend_harness.h"

namespace talvara::testing {
namespace {
namespace vk = platform::vk;

// Adds the steps shared by the option-window tests to ScreensHarness, whose app_ and Press they
// use.
class OptionsTest : public ScreensHarness {
protected:
    // dynamic_cast on a reference throws std::bad_cast instead of returning null, so a screen that
    // is not an OptionScreen fails the test with an exception.
    OptionScreen& Option(platform::Screen& screen) { return dynamic_cast<OptionScreen&>(screen); }

    // Opens the screen over the menu, presses the keys and returns the choice selected at the end.
    int OpenAndPress(platform::Screen& screen, const std::vector<int>& keys) {
        app_.Open(screen);
        for (int key : keys) Press(key);
        // The selection is read after the last key even when that key is Enter and has closed the
        // window, which ChosenJoystickIsShownWhenTheControlScreenOpensAgain relies on.
        return Option(screen).Selected();
    }

    // Whether `picture` is what the screen shows at (x, y) of its window.
    bool ShowsPicture(platform::Screen& screen, const std::string& picture, int x, int y) {
        // A whole-screen surface is painted so that window offsets can be added to the screen's
        // bounds; for a window at left 199 and top 74, a picture placed at (211, 245) starts at
        // frame column 410, row 319.
        platform::Surface frame(platform::ScreenWidth, platform::ScreenHeight);
        screen.Paint(frame);
        const platform::Surface& expected = ScreenPicture(picture);
        const platform::Rect& window = screen.Bounds();
        // Every pixel of the reference must match, and the first that differs ends the search, so
        // a wrong picture and a misplaced one both give false.
        for (int row = 0; row < expected.Height(); ++row)
            for (int col = 0; col < expected.Width(); ++col)
                if (frame.Row(window.Top + y + row)[window.Left + x + col] != expected.Row(row)[col])
                    return false;
        return true;
    }
};

// All three windows share one rectangle, 417 by 379 starting at (199, 74), so each ends at column
// 616 and row 453.
TEST_F(OptionsTest, WindowsLieOverTheRightOfTheMenu) {
    for (platform::Screen* screen : {&Mode1(), &Level1(), &Control1()}) {
        const platform::Rect& bounds = screen->Bounds();
        EXPECT_EQ(bounds.Left, 199);
        EXPECT_EQ(bounds.Top, 74);
        EXPECT_EQ(bounds.Width(), 417);
        EXPECT_EQ(bounds.Height(), 379);
    }
}

// The device is written as the selection moves, not on Enter: Right from Computer gives Keyboard
// at once, a second Right stays there, and Up, Down, Escape and letters leave Keyboard in place.
TEST_F(OptionsTest, ModeScreenWritesTheDeviceOfPlayer2AtOnce) {
    struct Case {
        const char* before;
        std::vector<int> keys;
        int selected;
        const char* after;
    };
    const Case cases[] = {
        {"Computer", {}, 0, "Computer"},
        {"Keyboard", {}, 1, "Keyboard"},
        {"Computer", {vk::Right}, 1, "Keyboard"},
        {"Computer", {vk::Right, vk::Right}, 1, "Keyboard"},
        {"Keyboard", {vk::Left, vk::Left}, 0, "Computer"},
        {"Computer", {vk::Right, vk::Left, vk::Right}, 1, "Keyboard"},
        {"Keyboard", {vk::Up, vk::Down, vk::Escape, vk::A, vk::D}, 1, "Keyboard"},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting device, so the previous case's choice does not carry
        // over.
        Module1::Settings().Player2Device = *ParseDevice(c.before);
        EXPECT_EQ(OpenAndPress(Mode1(), c.keys), c.selected) << c.before;
        EXPECT_STREQ(DeviceWord(Module1::Settings().Player2Device), c.after) << c.before;
        EXPECT_TRUE(Mode1().IsOpen()) << "only Enter closes it";
        // Enter closes the window so that the next case opens it afresh.
        Press(vk::Enter);
        EXPECT_FALSE(Mode1().IsOpen());
        EXPECT_STREQ(DeviceWord(Module1::Settings().Player2Device), c.after)
            << "closing keeps the last choice";
    }
}

// Down goes to the choice straight below (ONLINE under VS COM, TRAINING under VS MAN) and Up to the
// one straight above; Left and Right move along the row the selection is on.
TEST_F(OptionsTest, ModeScreensDownAndUpGoToTheChoiceBelowAndAbove) {
    struct Case {
        const char* before;
        std::vector<int> keys;
        const char* after;
        bool training;
        int selected;  // on the first row
    };
    // Traced: Computer with Down lands on ONLINE, giving Network with Training off and the
    // first-row index 0 kept. Keyboard with Down lands on TRAINING, keeping Keyboard and setting
    // Training. Computer, Down, Right moves along the lower row to TRAINING, which also switches
    // the device to Keyboard.
    const Case cases[] = {
        {"Computer", {vk::Down}, "Network", false, 0},
        {"Keyboard", {vk::Down}, "Keyboard", true, 1},
        {"Computer", {vk::Down, vk::Right}, "Keyboard", true, 0},
        {"Computer", {vk::Down, vk::Right, vk::Down}, "Keyboard", true, 0},
        {"Computer", {vk::Down, vk::Up}, "Computer", false, 0},
        {"Keyboard", {vk::Down, vk::Up}, "Keyboard", false, 1},
        {"Computer", {vk::Down, vk::Right, vk::Up}, "Keyboard", false, 1},
        {"Keyboard", {vk::Down, vk::Left, vk::Up}, "Computer", false, 0},
        {"Computer", {vk::Up, vk::Left}, "Computer", false, 0},
    };
    for (const Case& c : cases) {
        Module1::Settings().Player2Device = *ParseDevice(c.before);
        // Training is shared state that an earlier case may have set, so it is cleared before each
        // case.
        RunFightChoices().Training = false;
        const int selected = OpenAndPress(Mode1(), c.keys);
        EXPECT_STREQ(DeviceWord(Module1::Settings().Player2Device), c.after)
            << c.before << " " << c.keys.size();
        EXPECT_EQ(RunFightChoices().Training, c.training) << c.before << " " << c.keys.size();
        EXPECT_EQ(selected, c.selected) << c.before << " " << c.keys.size();
        // The lit or dim picture of each lower choice is checked against the expected values, so
        // the drawing must follow the stored settings and not only the selection.
        EXPECT_TRUE(ShowsPicture(
            Mode1(), c.training ? "options/training-lit.bmp" : "options/training-dim.bmp", 211, 245));
        const bool online = std::string(c.after) == "Network";
        EXPECT_TRUE(
            ShowsPicture(Mode1(), online ? "options/online-lit.bmp" : "options/online-dim.bmp", 66, 245));
        Press(vk::Enter);
    }
    // Restores the values this test changed, for the tests that run after it.
    RunFightChoices().Training = false;
    Module1::Settings().Player2Device = PlayerDevice::Computer;
}

// Level answers keys only against the computer; with Keyboard as player 2 the arrows leave both
// the index and the value alone. An unknown value is still put back to 0 on opening, as the
// Keyboard 7 case shows.
TEST_F(OptionsTest, LevelScreenChoosesOnlyAgainstTheComputer) {
    struct Case {
        const char* mode;
        int16_t before;
        std::vector<int> keys;
        int selected;
        int16_t after;
    };
    // Against the computer, index 0 stores LevelBonus 0 and index 1 stores 5; a stored 5 opens on
    // index 1, while 0 and any other value open on index 0.
    const Case cases[] = {
        {"Computer", 5, {}, 1, 5},
        {"Computer", 0, {}, 0, 0},
        {"Computer", 3, {}, 0, 0},  // any other value is put back to NORMAL
        {"Computer", 0, {vk::Right}, 1, 5},
        {"Computer", 5, {vk::Left, vk::Left}, 0, 0},
        {"Computer", 0, {vk::Right, vk::Right}, 1, 5},
        {"Keyboard", 0, {vk::Right}, 0, 0},
        {"Keyboard", 5, {vk::Left}, 1, 5},
        {"Keyboard", 7, {vk::Left, vk::Right}, 0, 0},
        {"Computer", 5, {vk::Escape, vk::Up}, 1, 5},
    };
    for (const Case& c : cases) {
        Module1::Settings().Player2Device = *ParseDevice(c.mode);
        Module1::Settings().LevelBonus = c.before;
        EXPECT_EQ(OpenAndPress(Level1(), c.keys), c.selected) << c.mode << " " << c.before;
        EXPECT_EQ(Module1::Settings().LevelBonus, c.after) << c.mode << " " << c.before;
        EXPECT_TRUE(Level1().IsOpen());
        Press(vk::Enter);
        EXPECT_FALSE(Level1().IsOpen());
    }
}

// Traced: Right on Level stores 5; switching Mode to Keyboard and back to Computer leaves 5
// untouched, and Level reopens on index 1.
TEST_F(OptionsTest, HardSurvivesATurnInTwoPlayerMode) {
    Module1::Settings().Player2Device = PlayerDevice::Computer;
    OpenAndPress(Level1(), {vk::Right, vk::Enter});
    OpenAndPress(Mode1(), {vk::Right, vk::Enter});
    EXPECT_EQ(Module1::Settings().LevelBonus, 5);
    OpenAndPress(Mode1(), {vk::Left, vk::Enter});
    EXPECT_EQ(OpenAndPress(Level1(), {}), 1);
    EXPECT_EQ(Module1::Settings().LevelBonus, 5);
}

// With NoJoystick set, Right is refused: the index stays 0, the device stays Keyboard, and only
// the keys layout is drawn.
TEST_F(OptionsTest, ControlScreenRefusesTheJoystickWhenNoneWasFound) {
    Module1::Settings().Player1Device = PlayerDevice::Keyboard;
    Module1::Settings().NoJoystick = true;
    EXPECT_EQ(OpenAndPress(Control1(), {vk::Right}), 0);
    EXPECT_STREQ(DeviceWord(Module1::Settings().Player1Device), "Keyboard");
    EXPECT_TRUE(ShowsPicture(Control1(), "options/keys-layout.bmp", 20, 164));
    EXPECT_FALSE(ShowsPicture(Control1(), "options/joystick-layout.bmp", 41, 172));
    Press(vk::Enter);
    EXPECT_FALSE(Control1().IsOpen());
}

TEST_F(OptionsTest, ChosenJoystickIsShownWhenTheControlScreenOpensAgain) {
    Module1::Settings().Player1Device = PlayerDevice::Keyboard;
    Module1::Settings().NoJoystick = false;
    // Right then Enter stores Joystick, and the index 1 returned here is read after Enter has
    // closed the window.
    EXPECT_EQ(OpenAndPress(Control1(), {vk::Right, vk::Enter}), 1);
    EXPECT_STREQ(DeviceWord(Module1::Settings().Player1Device), "Joystick");

    // Reopening with no keys takes the selection and all three pictures from the stored device.
    EXPECT_EQ(OpenAndPress(Control1(), {}), 1);
    EXPECT_TRUE(ShowsPicture(Control1(), "options/joystick-layout.bmp", 41, 172));
    EXPECT_TRUE(ShowsPicture(Control1(), "options/joystick-lit.bmp", 218, 45));
    EXPECT_TRUE(ShowsPicture(Control1(), "options/keyboard-dim.bmp", 70, 53));

    // Left writes Keyboard at once and redraws the keys layout and the lit keyboard label, without
    // closing the window.
    Press(vk::Left);
    EXPECT_STREQ(DeviceWord(Module1::Settings().Player1Device), "Keyboard");
    EXPECT_TRUE(ShowsPicture(Control1(), "options/keys-layout.bmp", 20, 164));
    EXPECT_TRUE(ShowsPicture(Control1(), "options/keyboard-lit.bmp", 70, 53));
}

}  // namespace
}  // namespace talvara::testing
