#pragma once
#include <string>
#include <vector>

#include "platform/pads.h"
#include "settings/user_settings.h"

namespace talvara {

// What the controls screen changes, apart from how it looks: a cursor over both players' device,
// bindings and presets and over the display options; a capture that waits for the next key or pad
// button; and every change checked for conflicts before it is taken, so the settings are never left
// with a key that two controls share.
class ControlsEditor {
public:
    enum Row {
        DeviceRow,
        FirstBindingRow,
        DefaultsRow = FirstBindingRow + settings::ControlCount,
        LaptopRow,
        TestRow,
        ScaleRow,
        ScalingRow,
        VsyncRow,
        RowCount
    };
    enum class Mode { Browse, CaptureKey, CaptureButton, Test };
    // What a key did beyond the editor's own state.
    enum class Outcome { None, Close, DisplayChanged, DeviceChanged };

    explicit ControlsEditor(settings::UserSettings& settings) : settings_(settings) {}

    // At every opening: the cursor on player 1's device, nothing changed yet.
    void Start();
    // A key down. `pads`: what is plugged in now, for the device choice; `joystick`: player 1 plays
    // on the joystick of the CONTROL screen, which comes before any pad.
    Outcome Key(int code, const std::vector<platform::PadInfo>& pads, bool joystick);
    // A pad button newly pressed on the capturing player's pad.
    void Button(int button);
    // The capturing player's pad is not plugged in: the capture ends, saying so.
    void NoPadToCapture();

    Row CursorRow() const { return row_; }
    int CursorPlayer() const { return player_; }
    Mode CurrentMode() const { return mode_; }
    const std::string& Message() const { return message_; }
    bool MessageIsRefusal() const { return refusal_; }
    // How many changes were taken since Start; the screen writes the file after each.
    int Changes() const { return changes_; }

    settings::PlayerControls& Player(int player) {
        return player == 1 ? settings_.Player1 : settings_.Player2;
    }
    const settings::PlayerControls& Player(int player) const {
        return player == 1 ? settings_.Player1 : settings_.Player2;
    }
    const settings::DisplaySettings& Display() const { return settings_.Display; }

private:
    Outcome Browse(int code, const std::vector<platform::PadInfo>& pads, bool joystick);
    Outcome Activate(int by, const std::vector<platform::PadInfo>& pads, bool joystick);
    void NextDevice(const std::vector<platform::PadInfo>& pads);
    void CaptureKey(int code);
    // Takes `candidate` for the cursor's player unless a key or button would then be shared.
    void Propose(const settings::PlayerControls& candidate, const std::string& done);
    void Say(std::string message, bool refusal = false);

    settings::UserSettings& settings_;
    Row row_ = DeviceRow;
    int player_ = 1;
    Mode mode_ = Mode::Browse;
    std::string message_;
    bool refusal_ = false;
    int changes_ = 0;
};

// How a binding reads on the screen: a key's name, or a pad button ("button 1", "stick" for a
// direction with no button of its own).
std::string BindingText(const settings::PlayerControls& controls, settings::Control control);

}  // namespace talvara
