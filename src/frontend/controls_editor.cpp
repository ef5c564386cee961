/*
 * Turns key presses and pad buttons into edits of both players' controls and the display settings,
 * keeping a cursor row, a cursor player and a mode. Key sends each press by mode: Browse moves the
 * cursor or calls Activate, which changes display options at once or starts a capture that
 * CaptureKey or Button later finishes. Every binding or preset change goes through Propose, which
 * tries the candidate on a copy of all settings and takes it only when no conflict is found. Say
 * sets the message line and whether it reads as a refusal, and changes_ counts what was taken.
 * Start resets this state and is meant to run at each opening.
 */
#include "frontend/controls_editor.h"

#include <algorithm>
#include <cctype>

#include "platform/keys.h"
#include "settings/key_names.h"

namespace talvara {
namespace vk = platform::vk;
using settings::Control;
using settings::PlayerControls;

namespace {
// Window scales run from 1 to this value and wrap around at either end.
constexpr int MostWindowScale = 4;

// Whose(2) gives "player 2's " with its trailing space, so callers append the next word directly.
std::string Whose(int player) {
    return "player " + std::to_string(player) + "'s ";
}

// The device, binding, defaults and laptop rows come before TestRow and belong to one player; the
// rows from TestRow on are shared by both.
bool PerPlayer(ControlsEditor::Row row) {
    return row < ControlsEditor::TestRow;
}

// FirstBindingRow is 1, so row 1 maps to control 0, row 2 to control 1, and so on. It expects a
// binding row; any other row gives a control outside the list.
Control BoundControl(ControlsEditor::Row row) {
    return Control(row - ControlsEditor::FirstBindingRow);
}

bool IsBinding(ControlsEditor::Row row) {
    return row >= ControlsEditor::FirstBindingRow && row < ControlsEditor::DefaultsRow;
}
}  // namespace

// A keyboard player's binding is the key's name. For a pad, the controls before Punch in the enum
// are directions, and a negative button means none is set. With no button, a direction reads
// "stick" and any other control reads "none". With button 3 set, a direction reads "stick, button
// 3" and Punch reads "button 3".
std::string BindingText(const PlayerControls& controls, Control control) {
    if (!controls.Pad) return settings::KeyName(controls.Keys[int(control)]);
    const int button = controls.PadButton(control);
    const bool direction = control < Control::Punch;
    if (button < 0) return direction ? "stick" : "none";
    return (direction ? "stick, button " : "button ") + std::to_string(button);
}

void ControlsEditor::Start() {
    row_ = DeviceRow;
    player_ = 1;
    mode_ = Mode::Browse;
    message_.clear();
    refusal_ = false;
    changes_ = 0;
}

// An empty message clears the line. Otherwise the first letter is capitalised, so Whose's "player
// 1's ..." is shown as "Player 1's ...". The cast to unsigned char keeps std::toupper defined for
// negative char values.
void ControlsEditor::Say(std::string message, bool refusal) {
    message_ = std::move(message);
    if (!message_.empty())
        message_.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(message_.front())));
    refusal_ = refusal;
}

// In CaptureKey mode any key except Escape becomes the new binding. In CaptureButton and Test
// modes, keys other than Escape do nothing, because pad buttons arrive through Button. Only Browse
// can return something other than None.
ControlsEditor::Outcome ControlsEditor::Key(int code, const std::vector<platform::PadInfo>& pads,
                                            bool joystick) {
    switch (mode_) {
        case Mode::Browse:
            return Browse(code, pads, joystick);
        case Mode::CaptureKey:
            if (code == vk::Escape) {
                mode_ = Mode::Browse;
                Say("Nothing changed");
            } else {
                CaptureKey(code);
            }
            return Outcome::None;
        case Mode::CaptureButton:
        case Mode::Test:
            if (code == vk::Escape) {
                // Say runs before the mode goes back to Browse, because the choice of message
                // reads mode_. Ending a test leaves an empty message; a cancelled button capture
                // says nothing changed.
                Say(mode_ == Mode::Test ? "" : "Nothing changed");
                mode_ = Mode::Browse;
            }
            return Outcome::None;
    }
    return Outcome::None;
}

ControlsEditor::Outcome ControlsEditor::Browse(int code, const std::vector<platform::PadInfo>& pads,
                                               bool joystick) {
    if (code == vk::Escape) return Outcome::Close;
    if (code == vk::Up || code == vk::Down) {
        // Adding RowCount - 1 modulo RowCount moves up one row without going negative, so Up on
        // DeviceRow wraps to VsyncRow and Down on VsyncRow wraps to DeviceRow.
        row_ = Row((row_ + (code == vk::Up ? RowCount - 1 : 1)) % RowCount);
        // The laptop keys are player 2's alone.
        if (row_ == LaptopRow) player_ = 2;
        return Outcome::None;
    }
    if (code == vk::Left || code == vk::Right) {
        const int by = code == vk::Left ? -1 : 1;
        // On the scale, scaling and vsync rows, Left and Right change the value, with Left
        // lowering the scale.
        if (row_ >= ScaleRow) return Activate(by, pads, joystick);
        // Left picks player 1 and Right picks player 2. The laptop row stays on player 2, and the
        // test row is shared, so it changes nothing.
        if (PerPlayer(row_) && row_ != LaptopRow) player_ = by < 0 ? 1 : 2;
        return Outcome::None;
    }
    // Enter acts like Right, so on the scale row it raises the scale.
    if (code == vk::Enter) return Activate(1, pads, joystick);
    return Outcome::None;
}

ControlsEditor::Outcome ControlsEditor::Activate(int by, const std::vector<platform::PadInfo>& pads,
                                                 bool joystick) {
    settings::DisplaySettings& display = settings_.Display;
    switch (row_) {
        case DeviceRow:
            // The device cannot change while player 1 uses the joystick chosen elsewhere. The
            // refusal flag marks the message.
            if (player_ == 1 && joystick) {
                Say("Player 1 plays on the joystick: choose the keyboard on the CONTROL screen first", true);
                return Outcome::None;
            }
            NextDevice(pads);
            // DeviceChanged is returned after every device step, even when the player lands back
            // on the same device.
            return Outcome::DeviceChanged;
        case DefaultsRow: {
            // Only keys and pad buttons are reset. The candidate starts as a copy of the current
            // controls, so the chosen device and pad stay as they are.
            const PlayerControls defaults = settings::UserSettings::DefaultControls(player_);
            PlayerControls candidate = Player(player_);
            candidate.Keys = defaults.Keys;
            for (int c = 0; c < settings::ControlCount; ++c)
                candidate.PadButton(Control(c)) = defaults.PadButton(Control(c));
            Propose(candidate, Whose(player_) + "keys and buttons are the defaults");
            return Outcome::None;
        }
        case LaptopRow: {
            // Browse sets player_ to 2 whenever the cursor enters this row and keeps Left and
            // Right from changing it, so Propose writes player 2. Only the keys are replaced; pad
            // buttons are kept.
            PlayerControls candidate = Player(2);
            candidate.Keys = settings::UserSettings::LaptopControls().Keys;
            Propose(candidate, "Player 2 needs no keypad: the arrows, Control punches, Shift kicks");
            return Outcome::None;
        }
        case TestRow:
            mode_ = Mode::Test;
            Say("Hold any controls: each lights while it is held. Esc ends the test");
            return Outcome::None;
        case ScaleRow:
            // Example: scale 4 with by = +1 gives (4 - 1 + 1 + 4) % 4 + 1 = 1, and scale 1 with by
            // = -1 gives (0 - 1 + 4) % 4 + 1 = 4. Adding MostWindowScale keeps the left operand
            // non-negative when stepping down.
            display.WindowScale = (display.WindowScale - 1 + by + MostWindowScale) % MostWindowScale + 1;
            break;
        case ScalingRow:
            display.IntegerScaling = !display.IntegerScaling;
            break;
        case VsyncRow:
            display.Vsync = !display.Vsync;
            break;
        // All remaining rows are binding rows. The player's current device decides whether the
        // next key or the next pad button is captured.
        default: {
            const std::string control = settings::ControlName(BoundControl(row_));
            if (Player(player_).Pad) {
                mode_ = Mode::CaptureButton;
                Say("Press a button on " + Whose(player_) + "pad for " + control + " (Esc cancels)");
            } else {
                mode_ = Mode::CaptureKey;
                Say("Press the new key for " + Whose(player_) + control + " (Esc cancels)");
            }
            return Outcome::None;
        }
    }
    // Only the three display rows reach this point. Each counts as a change, clears the message
    // and reports DisplayChanged.
    ++changes_;
    Say("");
    return Outcome::DisplayChanged;
}

// Keyboard, then each pad plugged in, then the keyboard again. A pad the other player chose is
// passed over unless two of its kind are plugged in.
void ControlsEditor::NextDevice(const std::vector<platform::PadInfo>& pads) {
    // Players are 1 and 2, so 3 - player_ gives the other one.
    PlayerControls& own = Player(player_);
    const PlayerControls& other = Player(3 - player_);
    const auto same = [](const platform::PadInfo& pad, const PlayerControls& c) {
        return c.Pad && pad.Id == c.PadId && pad.Name == c.PadName;
    };
    // Pads are told apart only by id and name. A pad held by the other player is taken unless a
    // second pad with the same id and name is plugged in, in which case each player can have one.
    const auto taken = [&](const platform::PadInfo& pad) {
        return same(pad, other) && std::count_if(pads.begin(), pads.end(), [&](const platform::PadInfo& p) {
                                       return p.Id == pad.Id && p.Name == pad.Name;
                                   }) < 2;
    };
    // A keyboard player starts the search at the first pad, and a pad player starts just after
    // their current pad. If their pad is not plugged in, next is pads.size() and they go back to
    // the keyboard. Example: with pads A and B, a player on A moves to B, and a player on B moves
    // to the keyboard.
    size_t next = 0;
    if (own.Pad) {
        const auto current = std::find_if(pads.begin(), pads.end(),
                                          [&](const platform::PadInfo& pad) { return same(pad, own); });
        next = current == pads.end() ? pads.size() : static_cast<size_t>(current - pads.begin()) + 1;
    }
    while (next < pads.size() && taken(pads[next])) ++next;
    // Counted before the branches, so every device step counts as one change.
    ++changes_;
    if (next < pads.size()) {
        own.Pad = true;
        own.PadId = pads[next].Id;
        own.PadName = pads[next].Name;
        Say("Player " + std::to_string(player_) + " plays on " + own.PadName);
    } else if (!own.Pad && pads.empty()) {
        // No pad to name: the first one plugged in will do.
        own.Pad = true;
        // The id and name are cleared so the pad is not tied to one already seen.
        own.PadId.clear();
        own.PadName.clear();
        Say("Player " + std::to_string(player_) + " plays on the first pad plugged in");
    } else {
        // Also reached when every remaining pad is taken. PadId and PadName are left unchanged.
        own.Pad = false;
        Say("Player " + std::to_string(player_) + " plays on the keyboard");
    }
}

void ControlsEditor::CaptureKey(int code) {
    // A key the settings file could not read back would cost the player their keys next time.
    if (settings::KeyCode(settings::KeyName(code)) != code) {
        mode_ = Mode::Browse;
        Say("Refused: the key " + std::to_string(code) + " cannot be saved", true);
        return;
    }
    PlayerControls candidate = Player(player_);
    // row_ - FirstBindingRow is the same index that BoundControl gives.
    candidate.Keys[row_ - FirstBindingRow] = code;
    mode_ = Mode::Browse;
    Propose(candidate, Whose(player_) + settings::ControlName(BoundControl(row_)) + " is now " +
                           settings::KeyName(code));
}

// Buttons outside a button capture on a binding row are ignored, so a stray press cannot rebind
// anything.
void ControlsEditor::Button(int button) {
    if (mode_ != Mode::CaptureButton || !IsBinding(row_)) return;
    PlayerControls candidate = Player(player_);
    candidate.PadButton(BoundControl(row_)) = button;
    mode_ = Mode::Browse;
    Propose(candidate, Whose(player_) + settings::ControlName(BoundControl(row_)) + " is now button " +
                           std::to_string(button));
}

// Does nothing outside a button capture, so it can be called whenever the pad is missing.
void ControlsEditor::NoPadToCapture() {
    if (mode_ != Mode::CaptureButton) return;
    mode_ = Mode::Browse;
    Say(Whose(player_) + "pad is not plugged in", true);
}

void ControlsEditor::Propose(const PlayerControls& candidate, const std::string& done) {
    // The whole settings are copied, so FindConflict can check the candidate against the other
    // player's controls. FindPadConflict runs only when the first check passed, so at most one
    // reason is shown. On refusal the real settings are untouched and the capture has already
    // ended.
    settings::UserSettings trial = settings_;
    (player_ == 1 ? trial.Player1 : trial.Player2) = candidate;
    std::optional<std::string> conflict = settings::FindConflict(trial);
    if (!conflict) conflict = settings::FindPadConflict(candidate, player_);
    if (conflict) {
        Say("Refused: " + *conflict, true);
        return;
    }
    // A candidate equal to the current controls is not counted, for example defaults chosen twice,
    // though the message is still shown.
    if (candidate != Player(player_)) ++changes_;
    Player(player_) = candidate;
    Say(done);
}

}  // namespace talvara
