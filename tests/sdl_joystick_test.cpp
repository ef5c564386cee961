/*
 * Tests the joystick that platform::OpenSdlJoystick returns, using an SDL virtual controller. Each
 * test calls Start first, because it sets the background-input hint and initialises SDL. It then
 * calls Attach to plug in a virtual stick and Set to move it. Finally it checks what Acquire and
 * Read report. The fixture owns the virtual device: index_ and stick_ stay valid between Attach
 * and Detach, and TearDown unplugs whatever a test left attached.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_devices.h"

namespace talvara {
namespace {

using platform::JoystickState;

// SDL's virtual joystick stands in for a real one. There is no window, so nothing is in front:
// each test says whether background input is allowed.
class SdlJoystickTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (index_ >= 0) Detach();
        // Unplugging happens before SDL_Quit, so the virtual device is detached while the joystick
        // subsystem still exists.
        SDL_Quit();  // also forgets the hints
    }

    void Start(bool backgroundAllowed) {
        // The hint goes in before SDL_Init, so a test never runs with the previous test's choice.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, backgroundAllowed ? "1" : "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }

    void Attach() {
        // Two axes, two buttons and no hats, matching the indices 0 and 1 that Set writes.
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
    }

    void Detach() {
        SDL_JoystickClose(stick_);
        SDL_JoystickDetachVirtual(index_);
        // Resetting index_ to -1 keeps TearDown from detaching a second time after a test that
        // already unplugged the stick.
        index_ = -1;
        stick_ = nullptr;
    }

    void Set(Sint16 x, Sint16 y, Uint8 button0, Uint8 button1) {
        SDL_JoystickSetVirtualAxis(stick_, 0, x);
        SDL_JoystickSetVirtualAxis(stick_, 1, y);
        SDL_JoystickSetVirtualButton(stick_, 0, button0);
        SDL_JoystickSetVirtualButton(stick_, 1, button1);
    }

    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(SdlJoystickTest, NoneAttachedGivesNoDevice) {
    Start(true);
    EXPECT_EQ(platform::OpenSdlJoystick(), nullptr);
}

TEST_F(SdlJoystickTest, AxesAreShiftedIntoTheUnsignedRangeAndTwoButtonsRead) {
    Start(true);
    Attach();
    auto joystick = platform::OpenSdlJoystick();
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(joystick->Acquire());
    // Expected axes are the signed value plus 32768. For example, -31768 becomes 1000 and 7233
    // becomes 40001.
    struct Case {
        Sint16 x, y;
        Uint8 b0, b1;
        JoystickState expected;
    } cases[] = {
        {-32768, 32767, 0, 0, {0, 65535, 0, 0}},
        {0, 0, 1, 0, {32768, 32768, 1, 0}},
        {32767, -32768, 0, 1, {65535, 0, 0, 1}},
        {-31768, 7233, 1, 1, {1000, 40001, 1, 1}},
    };
    for (const Case& c : cases) {
        Set(c.x, c.y, c.b0, c.b1);
        JoystickState state;
        ASSERT_TRUE(joystick->Read(state));
        EXPECT_EQ(state.X, c.expected.X) << c.x;
        EXPECT_EQ(state.Y, c.expected.Y) << c.y;
        EXPECT_EQ(state.Button0, c.expected.Button0);
        EXPECT_EQ(state.Button1, c.expected.Button1);
    }
}

TEST_F(SdlJoystickTest, GameNotInFrontReadsNothing) {
    Start(false);
    Attach();
    auto joystick = platform::OpenSdlJoystick();
    ASSERT_NE(joystick, nullptr);
    Set(-32768, -32768, 1, 1);
    // Preset to values no stick produced, so an untouched state shows the failed Read wrote
    // nothing.
    JoystickState state{1, 2, 0, 0};
    EXPECT_FALSE(joystick->Acquire());
    EXPECT_FALSE(joystick->Read(state));
    EXPECT_EQ(state.X, 1);
    EXPECT_EQ(state.Y, 2);
    EXPECT_EQ(state.Button0, 0);
}

// Unplugged mid-fight: reads fail and leave the last state; plugged in again, Acquire finds it.
TEST_F(SdlJoystickTest, UnpluggedKeepsLastStateUntilPluggedInAgain) {
    Start(true);
    Attach();
    auto joystick = platform::OpenSdlJoystick();
    ASSERT_NE(joystick, nullptr);
    Set(32767, 0, 1, 0);
    JoystickState state;
    ASSERT_TRUE(joystick->Read(state));

    Detach();
    EXPECT_FALSE(joystick->Read(state));
    EXPECT_FALSE(joystick->Acquire());
    EXPECT_EQ(state.X, 65535);
    EXPECT_EQ(state.Button0, 1);

    // Reattaching makes a new virtual device, which Acquire must find before Read succeeds again.
    Attach();
    Set(-32768, 0, 0, 1);
    EXPECT_TRUE(joystick->Acquire());
    ASSERT_TRUE(joystick->Read(state));
    EXPECT_EQ(state.X, 0);
    EXPECT_EQ(state.Button1, 1);
}

}  // namespace
}  // namespace talvara
