// Each side's control source between two passes, and the device words the settings keep.
#include "fight/control_source.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fight/form1.h"
#include "fight_screen_probe.h"
#include "fighters/player_device.h"
#include "frontend/menu1.h"
#include "frontend/screens.h"
#include "platform/forms.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

namespace {
using namespace talvara;
namespace vk = platform::vk;

// Sets one flag per letter among L, R, U, D, P and K, and ignores any other character.
ControlFlags Letters(const std::string& letters) {
    ControlFlags f;
    for (char c : letters) {
        f.Left |= c == 'L';
        f.Right |= c == 'R';
        f.Up |= c == 'U';
        f.Down |= c == 'D';
        f.Punch |= c == 'P';
        f.Kick |= c == 'K';
    }
    return f;
}

// A source starts from the flags a pass left; then keys come, in or out of play.
struct KeyCase {
    const char* Name;
    PlayerDevice Device;
    bool Pad;
    // LeftByPass is given to StartFrom, InPlay goes with every KeyDown, and the Keys are applied
    // in order.
    const char* LeftByPass;
    bool InPlay;
    std::vector<std::pair<bool, int>> Keys;  // down?, code (player 1's default keys)
    const char* Expected;
};

class ControlSourceKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ControlSourceKeys, FollowTheRulesEveryKindShares) {
    const KeyCase& c = GetParam();
    settings::PlayerControls keys = settings::UserSettings::DefaultControls(1);
    keys.Pad = c.Pad;
    PadSeats pads;
    auto source = ControlSourceFor(1, c.Device, keys, pads);
    // With false as the second argument, a pad source keeps the given flags instead of its pad's
    // read.
    source->StartFrom(Letters(c.LeftByPass), false);
    for (const auto& [down, code] : c.Keys) {
        if (down)
            source->KeyDown(code, c.InPlay);
        else
            source->KeyUp(code);
    }
    EXPECT_EQ(source->Flags(), Letters(c.Expected)) << c.Name;
}

// For the keyboard, a key down sets its flag only in play, and out of play any key down clears
// every flag. Joystick, pad and computer sources ignore key downs, but a key up of a bound key
// still clears that flag for the joystick and the computer.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlSourceKeys,
    ::testing::Values(
        KeyCase{"keyboard in play sets",
                PlayerDevice::Keyboard,
                false,
                "",
                true,
                {{true, vk::A}, {true, vk::Comma}},
                "LP"},
        KeyCase{"keyboard key up clears", PlayerDevice::Keyboard, false, "LP", true, {{false, vk::A}}, "P"},
        KeyCase{
            "out of play a key clears all", PlayerDevice::Keyboard, false, "RK", false, {{true, vk::A}}, ""},
        KeyCase{
            "other keys leave the flags", PlayerDevice::Keyboard, false, "R", true, {{true, vk::Left}}, "R"},
        KeyCase{"joystick: keys do not set", PlayerDevice::Joystick, false, "U", true, {{true, vk::A}}, "U"},
        KeyCase{"joystick: a key up clears",
                PlayerDevice::Joystick,
                false,
                "UP",
                true,
                {{false, vk::Comma}},
                "U"},
        KeyCase{"pad: keys do not set", PlayerDevice::Keyboard, true, "", true, {{true, vk::D}}, ""},
        KeyCase{"computer: keys do not set", PlayerDevice::Computer, false, "K", true, {{true, vk::D}}, "K"},
        KeyCase{
            "computer: out of play clears", PlayerDevice::Computer, false, "K", false, {{true, vk::D}}, ""},
        KeyCase{
            "computer: a key up clears", PlayerDevice::Computer, false, "KL", true, {{false, vk::A}}, "K"}));

TEST(ControlSource, KindsFollowTheDeviceAndThePadChoice) {
    PadSeats pads;
    settings::PlayerControls keys = settings::UserSettings::DefaultControls(2);
    EXPECT_EQ(ControlSourceFor(2, PlayerDevice::Keyboard, keys, pads)->Reads(), ControlSource::Kind::Keys);
    EXPECT_EQ(ControlSourceFor(2, PlayerDevice::Computer, keys, pads)->Reads(), ControlSource::Kind::InPass);
    EXPECT_EQ(ControlSourceFor(1, PlayerDevice::Joystick, keys, pads)->Reads(),
              ControlSource::Kind::Joystick);
    // Pad turns a keyboard side into a Pad source, while a computer side stays InPass.
    keys.Pad = true;
    EXPECT_EQ(ControlSourceFor(2, PlayerDevice::Keyboard, keys, pads)->Reads(), ControlSource::Kind::Pad);
    EXPECT_EQ(ControlSourceFor(2, PlayerDevice::Computer, keys, pads)->Reads(), ControlSource::Kind::InPass)
        << "the computer's side reads no pad";
}

// The other machine's player: its flags for a pass are the session's, and no key of this machine
// drives the side; outside an online fight there is none to read.
TEST(ControlSource, ANetworkSideReadsTheOtherMachinesPlayer) {
    // Returns whatever Flags holds, so the test controls what the session would deliver.
    struct Peer final : RemotePlayer {
        ControlFlags Flags;
        ControlFlags NextPassFlags() const override { return Flags; }
    } peer;
    PadSeats pads;
    settings::PlayerControls keys = settings::UserSettings::DefaultControls(1);
    auto source = ControlSourceFor(2, PlayerDevice::Network, keys, pads, &peer);
    EXPECT_EQ(source->Reads(), ControlSource::Kind::Network);
    source->StartFrom(Letters(""), true);
    // None of these keys is owned or a pause key for a network side, and pressing them leaves the
    // next ForPass empty.
    for (int code : {int(vk::A), int(vk::Comma), int(vk::Left), int(vk::P)}) {
        EXPECT_FALSE(source->OwnsKey(code)) << code;
        EXPECT_FALSE(source->IsPauseKey(code)) << code;
        source->KeyDown(code, true);
    }
    const FightState fight;
    EXPECT_EQ(source->ForPass(fight), Letters(""));
    peer.Flags = Letters("LK");
    EXPECT_EQ(source->ForPass(fight), Letters("LK"));
    // A network side without a RemotePlayer is refused with std::logic_error.
    EXPECT_THROW(ControlSourceFor(2, PlayerDevice::Network, keys, pads), std::logic_error);
}

// A pad's read replaces the flags only while the round is in play.
TEST(ControlSource, APadsReadCountsOnlyInPlay) {
    PadSeats pads;
    settings::PlayerControls keys = settings::UserSettings::DefaultControls(1);
    keys.Pad = true;
    auto source = ControlSourceFor(1, PlayerDevice::Keyboard, keys, pads);
    const ControlFlags left = Letters("RDPK");
    // The flags must differ from the pad's read, or the checks below could not tell which was
    // kept.
    ASSERT_NE(left, pads.Flags(1));
    source->StartFrom(left, false);
    EXPECT_EQ(source->Flags(), left);
    // TakeRead(false) keeps the flags, TakeRead(true) replaces them with the pad's read, and
    // StartFrom with true starts from that read directly.
    source->TakeRead(false);
    EXPECT_EQ(source->Flags(), left);
    source->TakeRead(true);
    EXPECT_EQ(source->Flags(), pads.Flags(1));
    source->StartFrom(left, true);
    EXPECT_EQ(source->Flags(), pads.Flags(1));
}

TEST(PlayerDevices, WordsAreReadAndWrittenInOnePlace) {
    for (PlayerDevice device :
         {PlayerDevice::Keyboard, PlayerDevice::Joystick, PlayerDevice::Computer, PlayerDevice::Network})
        EXPECT_EQ(ParseDevice(DeviceWord(device)), device) << DeviceWord(device);
    // Words must match exactly: the wrong case, an unknown word or trailing space gives nullopt.
    for (const char* word : {"", "keyboard", "Pad", "Keyboard "})
        EXPECT_EQ(ParseDevice(word), std::nullopt) << word;
    EXPECT_STREQ(DeviceWord(std::optional<PlayerDevice>{}), "");
    EXPECT_STREQ(DeviceWord(InputDevice::Computer), "Computer");
    // Online each machine's player plays as the keyboard does; the fight knows no network device.
    EXPECT_EQ(FightDevice(PlayerDevice::Network), InputDevice::Keyboard);
    EXPECT_EQ(FightDevice(PlayerDevice::Joystick), InputDevice::Joystick);
    // For the three fight devices, PlayerDeviceOf followed by FightDevice gives back the same
    // device.
    for (InputDevice device : {InputDevice::Keyboard, InputDevice::Joystick, InputDevice::Computer})
        EXPECT_EQ(FightDevice(PlayerDeviceOf(device)), device) << DeviceWord(device);
}

// The fight screen hands its outcome to the request it was opened with, once, and keeps no loss.
TEST(FightRequest, TheOutcomeGoesBackToTheRequest) {
    platform::HeadlessBackend backend({}, {});
    platform::Application app{backend};
    // The menu is opened first so the fight screen has a screen beneath it.
    Menu1Screen::Get().StartsTitleProgram = false;
    app.Open(Menu1());
    std::vector<bool> outcomes;
    FightRequest request;
    request.Player1Fighter = "n";
    request.Player2Fighter = "m";
    request.Then = [&](const FightOutcome& outcome) { outcomes.push_back(outcome.Player1Lost); };
    Form1& form = Form1::Get();
    Form1::Open(request);
    FightScreenProbe::StopLoading(form);
    // Closing the form hands Player1Lost to request.Then; afterwards the form's state no longer
    // holds the loss.
    FightScreenProbe::State(form).Player1Lost = true;
    app.Close(form);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(form.State().Player1Lost);
    // The second fight is closed without a loss, so the callback receives false.
    Form1::Open(request);
    FightScreenProbe::StopLoading(form);
    app.Close(form);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    while (app.Top()) app.Close(*app.Top());
}

}  // namespace
