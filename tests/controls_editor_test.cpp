// The controls screen's rules without the screen: where the cursor goes and what a key starts, for
// the rows whose keys mean something else than elsewhere.
#include "frontend/controls_editor.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;
using Mode = ControlsEditor::Mode;

TEST(ControlsEditor, TheCursorAndWhatEachRowsKeysStart) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        ControlsEditor::Row row;
        int player;
        Mode mode;
        ControlsEditor::Outcome last;
    };
    using O = ControlsEditor::Outcome;
    // From the start row, Down reaches FirstBindingRow and Up wraps to VsyncRow. Three Ups reach
    // ScaleRow, four TestRow, five LaptopRow and six DefaultsRow, and Right picks player 2.
    const Case cases[] = {
        {"Up from the top wraps to the bottom", {vk::Up}, ControlsEditor::VsyncRow, 1, Mode::Browse, O::None},
        {"Left and Right on the input test start nothing",
         {vk::Up, vk::Up, vk::Up, vk::Up, vk::Right, vk::Left},
         ControlsEditor::TestRow,
         1,
         Mode::Browse,
         O::None},
        {"the laptop row is player 2's",
         {vk::Up, vk::Up, vk::Up, vk::Up, vk::Up, vk::Left},
         ControlsEditor::LaptopRow,
         2,
         Mode::Browse,
         O::None},
        {"player 2 stays chosen above it",
         {vk::Up, vk::Up, vk::Up, vk::Up, vk::Up, vk::Up},
         ControlsEditor::DefaultsRow,
         2,
         Mode::Browse,
         O::None},
        {"Enter on a binding waits for a key",
         {vk::Down, vk::Right, vk::Enter},
         ControlsEditor::FirstBindingRow,
         2,
         Mode::CaptureKey,
         O::None},
        {"Esc in a capture ends only the capture",
         {vk::Down, vk::Enter, vk::Escape},
         ControlsEditor::FirstBindingRow,
         1,
         Mode::Browse,
         O::None},
        {"Esc ends the input test",
         {vk::Up, vk::Up, vk::Up, vk::Up, vk::Enter, vk::Escape},
         ControlsEditor::TestRow,
         1,
         Mode::Browse,
         O::None},
        {"keys in the input test move nothing",
         {vk::Up, vk::Up, vk::Up, vk::Up, vk::Enter, vk::Up, vk::Right, vk::Enter},
         ControlsEditor::TestRow,
         1,
         Mode::Test,
         O::None},
        {"Esc leaves the screen",
         {vk::Down, vk::Escape},
         ControlsEditor::FirstBindingRow,
         1,
         Mode::Browse,
         O::Close},
        {"a display option changes",
         {vk::Up, vk::Up, vk::Up, vk::Left},
         ControlsEditor::ScaleRow,
         1,
         Mode::Browse,
         O::DisplayChanged},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh default settings and a new editor, so no row's keys affect
        // another.
        settings::UserSettings settings;
        ControlsEditor editor(settings);
        editor.Start();
        O last = O::None;
        // Every key is sent with no pads listed and the joystick argument false. Only the last
        // key's Outcome is kept, so a row checks what its final key returned.
        for (int key : c.keys) last = editor.Key(key, {}, false);
        EXPECT_EQ(editor.CursorRow(), c.row) << c.name;
        EXPECT_EQ(editor.CursorPlayer(), c.player) << c.name;
        EXPECT_EQ(editor.CurrentMode(), c.mode) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

// Player 1 on the CONTROL screen's joystick has no other device to choose here; player 2 has.
TEST(ControlsEditor, TheJoystickKeepsPlayer1sDevice) {
    settings::UserSettings settings;
    ControlsEditor editor(settings);
    editor.Start();
    // With the joystick argument true, Enter on player 1's device row is refused. It returns None,
    // leaves Pad false, shows a refusal and counts no change.
    EXPECT_EQ(editor.Key(vk::Enter, {{1, "virtual-1", "Virtual pad 1"}}, true),
              ControlsEditor::Outcome::None);
    EXPECT_FALSE(settings.Player1.Pad);
    EXPECT_TRUE(editor.MessageIsRefusal());
    EXPECT_EQ(editor.Changes(), 0);
    // Right moves to player 2, for whom Enter takes the listed pad by name and counts one change.
    editor.Key(vk::Right, {}, true);
    EXPECT_EQ(editor.Key(vk::Enter, {{1, "virtual-1", "Virtual pad 1"}}, true),
              ControlsEditor::Outcome::DeviceChanged);
    EXPECT_EQ(settings.Player2.PadName, "Virtual pad 1");
    EXPECT_EQ(editor.Changes(), 1);
}

}  // namespace
}  // namespace talvara
