// Pads through SDL, with SDL's virtual joystick under the dummy video driver: a game controller is
// read by its layout, anything else as a raw joystick, and the mapping sources are taken in order.
#include "platform/sdl/sdl_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "support/game_run.h"

namespace talvara::platform {
namespace {

class SdlPadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No window is in front: background input has to be allowed.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (int index : attached_) SDL_JoystickDetachVirtual(index);
        SDL_Quit();
    }
    // A virtual device; its instance comes from the pad port's own opening.
    SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached_.push_back(index);
        return SDL_JoystickOpen(index);
    }
    std::vector<int> attached_;
    ::talvara::testing::TempDir dir_;
};

// A controller: the left stick and the D-pad are the axes, A is button 0 and B button 1.
TEST_F(SdlPadsTest, AGameControllerIsReadByItsLayout) {
    SDL_Joystick* stick =
        Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_NE(stick, nullptr);
    SdlPads pads(dir_.Path());
    const auto connected = pads.Connected();
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].Id.size(), 32u);
    struct Case {
        Sint16 x, y;
        std::vector<int> held;  // controller buttons
        int32_t X, Y;
        uint32_t Buttons;
    } cases[] = {
        {-32768, 32767, {}, 0, 65535, 0},
        {0, 0, {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}, 32768, 32768, 0b11},
        {0, 0, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 0, 0},
        {-32768,
         0,
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_START},
         65535,
         32768,
         1u << SDL_CONTROLLER_BUTTON_START},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, c.x);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, c.y);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(stick, b, 0);
        for (int b : c.held) SDL_JoystickSetVirtualButton(stick, b, 1);
        PadState state;
        ASSERT_TRUE(pads.Read(connected[0].Instance, state));
        EXPECT_EQ(state.X, c.X);
        EXPECT_EQ(state.Y, c.Y);
        // The D-pad's own bits are there too; only the others are compared.
        const uint32_t dpad = 0xFu << SDL_CONTROLLER_BUTTON_DPAD_UP;
        EXPECT_EQ(state.Buttons & ~dpad, c.Buttons);
    }
}

// An unknown device is a raw joystick with its hat as the D-pad; unplugged, reads fail and the
// port no longer lists it.
TEST_F(SdlPadsTest, OtherDevicesAreRawJoysticksAndUnplugsAreSeen) {
    SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 1);
    ASSERT_NE(stick, nullptr);
    SdlPads pads(dir_.Path());
    auto connected = pads.Connected();
    ASSERT_EQ(connected.size(), 1u);
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_UP);
    PadState state;
    ASSERT_TRUE(pads.Read(connected[0].Instance, state));
    EXPECT_EQ(state.X, 65535);
    EXPECT_EQ(state.Y, 0);
    EXPECT_EQ(state.Buttons, 0b100u);

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(attached_.back());
    attached_.pop_back();
    const PadState kept = state;
    EXPECT_FALSE(pads.Read(connected[0].Instance, state));
    EXPECT_EQ(state.X, kept.X);
    EXPECT_TRUE(pads.Connected().empty());
}

// gamecontrollerdb.txt in the settings folder maps a device SDL does not know, and the environment's
// mapping goes over the file's.
TEST_F(SdlPadsTest, MappingsComeFromTheFileThenTheEnvironment) {
    SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_NE(stick, nullptr);
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
    std::fill(guid + 4, guid + 8, '0');  // the databases' entries carry no name checksum
    const std::string platform = ",platform:Linux,";
    std::ofstream(dir_.File("gamecontrollerdb.txt"))
        << guid << ",From file,a:b3,b:b2,leftx:a0,lefty:a1" << platform << "\n";
    SdlPads fromFile(dir_.Path());
    auto connected = fromFile.Connected();
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].Name, "From file");
    SDL_JoystickSetVirtualButton(stick, 3, 1);
    PadState state;
    ASSERT_TRUE(fromFile.Read(connected[0].Instance, state));
    EXPECT_EQ(state.Buttons, 1u << SDL_CONTROLLER_BUTTON_A);
    SDL_JoystickSetVirtualButton(stick, 3, 0);

    const std::string variable = std::string(guid) + ",From variable,a:b0,b:b1,leftx:a0,lefty:a1" + platform;
    setenv("SDL_GAMECONTROLLERCONFIG", variable.c_str(), 1);
    SdlPads fromVariable(dir_.Path());
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    connected = fromVariable.Connected();
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].Name, "From variable");
}

}  // namespace
}  // namespace talvara::platform
