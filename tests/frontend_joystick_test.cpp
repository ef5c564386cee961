/*
 * Checks the joystick at three levels. First, raw axes and buttons are mapped to control flags.
 * Second, the device layer basDInput runs on a headless backend that hands out whichever joystick
 * the test plugged in. Third, whole game runs are driven by scripts with joy events. The device
 * tests call Plug before DetectJoystick or FightSetUp, each of which takes the plugged stick
 * through OpenJoystick. The run tests read player 1's flags from the traced passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "frontend_harness.h"
#include "media/joystick_input.h"
#include "support/game_run.h"

namespace talvara::testing {
namespace {

TEST(JoystickMapping, AxisThresholdsAndButtons) {
    struct Case {
        int32_t x, y;
        uint8_t button0, button1;
        const char* flags;  // as the pass trace writes them: L R U D P K
    };
    // An axis value below 1000 sets Left or Up, values from 1000 to 40000 set nothing, and values
    // above 40000 set Right or Down. Button 0 gives K and button 1 gives P.
    const Case cases[] = {
        {32767, 32767, 0, 0, ""},  // resting at the centre
        {999, 32767, 0, 0, "L"},      {1000, 32767, 0, 0, ""},   {40000, 32767, 0, 0, ""},
        {40001, 32767, 0, 0, "R"},    {65535, 32767, 0, 0, "R"}, {32767, 999, 0, 0, "U"},
        {32767, 1000, 0, 0, ""},      {32767, 40000, 0, 0, ""},  {32767, 40001, 0, 0, "D"},
        {32767, 32767, 1, 0, "K"},    {32767, 32767, 0, 1, "P"}, {32767, 32767, 1, 1, "PK"},
        {0, 0, 0, 0, "LU"},  // the state before the first successful read
        {65535, 65535, 1, 1, "RDPK"},
    };
    for (const Case& c : cases) {
        ControlFlags flags;
        // Every flag starts true, so each case also shows that MapToFlags clears the flags it does
        // not set.
        flags.Left = flags.Right = flags.Up = flags.Down = flags.Punch = flags.Kick = true;
        basDInput::MapToFlags({c.x, c.y, c.button0, c.button1}, flags);
        EXPECT_EQ(flags.Letters(), c.flags)
            << c.x << ", " << c.y << ", " << int{c.button0} << ", " << int{c.button1};
    }
}

// A joystick that can be pulled out, counting the acquires.
class PluggableJoystick : public platform::Joystick {
public:
    // Attached decides whether both Acquire and Read succeed, so clearing it imitates pulling the
    // stick out.
    bool Attached = true;
    int Acquires = 0;
    platform::JoystickState State;
    bool Acquire() override {
        ++Acquires;
        return Attached;
    }
    // A failed read leaves the caller's state untouched.
    bool Read(platform::JoystickState& state) override {
        if (!Attached) return false;
        state = State;
        return true;
    }
};

// A machine whose next attached joystick the test decides.
class JoystickMachine : public platform::HeadlessBackend {
public:
    JoystickMachine() : platform::HeadlessBackend({}, platform::Script{}) {}
    std::unique_ptr<platform::Joystick> Attached;
    // Moving out of the unique_ptr leaves it null, so each plugged stick is handed out once; later
    // calls find nothing until Plug runs again.
    std::unique_ptr<platform::Joystick> OpenJoystick() override { return std::move(Attached); }
};

class JoystickDeviceTest : public ::testing::Test {
protected:
    // Releases basDInput's device after each test.
    ~JoystickDeviceTest() override { basDInput::Release(); }

    // Keeps a raw pointer so the test can still steer the stick after ownership has moved into the
    // machine.
    PluggableJoystick* Plug() {
        auto joystick = std::make_unique<PluggableJoystick>();
        PluggableJoystick* plugged = joystick.get();
        machine.Attached = std::move(joystick);
        return plugged;
    }

    JoystickMachine machine;
    platform::Application app{machine};
};

TEST_F(JoystickDeviceTest, NoneAttachedAtStartUpMeansNoDevice) {
    EXPECT_FALSE(basDInput::DetectJoystick());
    EXPECT_FALSE(basDInput::HasDevice());
}

// DetectJoystick takes the first stick without acquiring it, and FightSetUp opens and acquires the
// second stick once. A good read copies the state with no new acquire. Three failed reads each
// acquire again (1 + 3 = 4) and keep the last good values, and the first read after replugging
// gives the new state.
TEST_F(JoystickDeviceTest, FailedReadsKeepTheLastStateAndAcquireAgainEachPass) {
    PluggableJoystick* stick = Plug();
    ASSERT_TRUE(basDInput::DetectJoystick());
    EXPECT_EQ(stick->Acquires, 0);  // start-up only looks
    stick = Plug();
    basDInput::FightSetUp();
    EXPECT_EQ(stick->Acquires, 1);

    platform::JoystickState state;
    stick->State = {40001, 999, 1, 0};
    basDInput::ReadState(state);
    EXPECT_EQ(state.X, 40001);
    EXPECT_EQ(state.Y, 999);
    EXPECT_EQ(state.Button0, 1);
    EXPECT_EQ(stick->Acquires, 1);

    stick->Attached = false;
    stick->State = {32767, 32767, 0, 0};
    for (int pass = 0; pass < 3; ++pass) basDInput::ReadState(state);
    EXPECT_EQ(state.X, 40001);
    EXPECT_EQ(state.Y, 999);
    EXPECT_EQ(state.Button0, 1);
    EXPECT_EQ(stick->Acquires, 4);

    stick->Attached = true;
    basDInput::ReadState(state);
    EXPECT_EQ(state.X, 32767);
}

TEST_F(JoystickDeviceTest, FightKeepsTheLastFoundDeviceWhenNoneIsAttached) {
    PluggableJoystick* stick = Plug();
    ASSERT_TRUE(basDInput::DetectJoystick());
    // Plug was called only once, so FightSetUp finds no new stick. It keeps the stick found at
    // start-up and acquires it once.
    basDInput::FightSetUp();  // nothing attached now
    EXPECT_TRUE(basDInput::HasDevice());
    EXPECT_EQ(stick->Acquires, 1);
}

class JoystickMenuTest : public ScreensHarness {
protected:
    JoystickMenuTest() : ScreensHarness(true) {}
};

// The harness is built with a joystick attached, so loading the menu finds the device and clears
// NoJoystick. Closing the menu releases the device.
TEST_F(JoystickMenuTest, MenuFindsTheJoystickAtStartUpAndReleasesItAtExit) {
    OpenMenu();
    EXPECT_FALSE(Module1::Settings().NoJoystick);
    EXPECT_TRUE(basDInput::HasDevice());
    app_.Close(Menu1Screen::Get());
    EXPECT_FALSE(basDInput::HasDevice());
}

// Control screen: Joystick; then Play and Enter on the selection. The fight starts at about 1280.
const std::string ToJoystickFight =
    "300 tap DOWN\n"
    "400 tap DOWN\n"
    "500 tap ENTER\n"
    "700 tap RIGHT\n"
    "800 tap ENTER\n"
    "900 tap DOWN\n"
    "1000 tap ENTER\n"
    "1200 tap ENTER\n";

// The flags of player 1 in the passes whose time lies in [from, to).
std::set<std::string> FlagsBetween(const GameRun& run, int64_t from, int64_t to) {
    std::set<std::string> flags;
    // The window is half-open. Comparing with a one-element set means every pass in it had those
    // flags.
    for (const Json& pass : run.Passes())
        if (pass.Int("t") >= from && pass.Int("t") < to) flags.insert(pass.Str("Player1Flags"));
    return flags;
}

TEST(JoystickRun, StickDrivesPlayer1AndAnUnpluggedStickKeepsItsLastState) {
    // The joy event gives x 0, y 65535 and button 0 only, which the mapping turns into "LDK". The
    // window starts at 2050 to leave out passes near the change at 2000. After the unplug at 3000,
    // the last state still holds.
    auto run = RunGame({"--joystick", "--until", "4000"}, ToJoystickFight +
                                                              "2000 joy 0 65535 1 0\n"
                                                              "3000 joy unplug\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_FALSE(run.Passes().empty());
    const auto opens = run.Events("open");
    const Json& settings = opens.back()["settings"];
    EXPECT_EQ(settings.Str("Player1Device"), "Joystick");
    EXPECT_FALSE(settings.Bool("NoJoystick"));
    EXPECT_EQ(run.Pass(1).Str("Player1Flags"), "");
    EXPECT_EQ(FlagsBetween(run, 1300, 2000), std::set<std::string>{""});
    EXPECT_EQ(FlagsBetween(run, 2050, 3000), std::set<std::string>{"LDK"});
    EXPECT_EQ(FlagsBetween(run, 3000, 4000), std::set<std::string>{"LDK"});
}

TEST(JoystickRun, StateIsZeroUntilTheFirstSuccessfulRead) {
    // Found at start-up, pulled out before the fight: every read fails.
    auto run = RunGame({"--joystick", "--until", "2500"}, "100 joy unplug\n" + ToJoystickFight);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GT(run.Passes().size(), 10u);
    EXPECT_EQ(run.Pass(1).Str("Player1Flags"), "");
    // With every read failing, the state stays all zero, which maps to "LU" as in the mapping
    // test. Pass 1 is left out because it shows no flags.
    EXPECT_EQ(FlagsBetween(run, run.Pass(2).Int("t"), 2500), std::set<std::string>{"LU"});
}

TEST(JoystickRun, NoJoystickMeansTheControlScreenKeepsTheKeyboard) {
    auto run = RunGame({"--until", "3000"}, ToJoystickFight);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // Without --joystick, the Right on the control screen never selects the joystick, so player 1
    // stays on the keyboard. Every screen after the menu has NoJoystick set.
    for (const Json& open : run.Events("open")) {
        EXPECT_TRUE(open["settings"].Str("Player1Device").empty() ||
                    open["settings"].Str("Player1Device") == "Keyboard");
        if (open.Str("screen") != "Menu1") {
            EXPECT_TRUE(open["settings"].Bool("NoJoystick"));
        }
    }
}

}  // namespace
}  // namespace talvara::testing
