/*
 * The controls screen, built over a ControlsEditor that holds the cursor, modes, bindings and
 * messages. This class turns key events, replayed commands and pad reads into editor calls, and
 * paints the editor's state. After each input, Said saves the settings file if the editor's change
 * count moved and traces any new message. FollowMode then starts or stops the pad poll to match
 * the editor's mode. Pad answers to a capture are journalled as commands and come back through
 * Command on replay. PadSeats decides which pads each player reads, and is re-seated on Load and
 * after a device change.
 */
#include <cstdint>
#include <iostream>
#include <set>

#include "frontend/controls_editor.h"
#include "frontend/module1.h"
#include "frontend/own_settings.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "media/pad_seats.h"
#include "platform/journal.h"
#include "platform/keys.h"
#include "platform/trace.h"

namespace talvara {
namespace {
namespace vk = platform::vk;
using settings::Control;

// The places of the panel's rows, as the asset generator draws their names.
constexpr int Player1X = 300, Player2X = 506, BothX = (Player1X + Player2X) / 2;
constexpr int FirstRowTop = 88, RowStep = 21;
constexpr int TestRowTop = 318, DisplayRowTop = 346;
constexpr int MessageTop = 410;
constexpr int CursorWidth = 190, WideCursorWidth = 400, RowHeight = 20;
constexpr int TextPixels = 13;
// Pads are read this often while a button is awaited or the input test runs.
constexpr int PadPollMs = 30;

const uint16_t Cream = platform::Rgb565(250, 236, 200);
const uint16_t Chosen = platform::Rgb565(255, 220, 60);
const uint16_t Unlit = platform::Rgb565(160, 120, 100);
const uint16_t Lit = platform::Rgb565(120, 255, 120);
const uint16_t Refusal = platform::Rgb565(255, 120, 100);

// For example, a row 3 below TestRow sits at 88 + 21 * 3 = 151. Rows from ScaleRow on count from
// DisplayRowTop, so ScaleRow + 2 sits at 346 + 42 = 388.
int RowTop(ControlsEditor::Row row) {
    if (row < ControlsEditor::TestRow) return FirstRowTop + RowStep * row;
    if (row == ControlsEditor::TestRow) return TestRowTop;
    return DisplayRowTop + RowStep * (row - ControlsEditor::ScaleRow);
}

int ColumnX(int player) {
    return player == 1 ? Player1X : Player2X;
}

// Paints through a temporary label centred on centreX. For example, width 190 at centre 300 starts
// at x 205; the 2-pixel drop sets the text inside the row.
void Text(platform::Surface& frame, const std::string& text, int centreX, int top, int width,
          uint16_t colour) {
    platform::Label label;
    label.Text = text;
    label.Colour = colour;
    label.PixelSize = TextPixels;
    label.X = centreX - width / 2;
    label.Y = top + 2;
    label.Width = width;
    label.Height = RowHeight;
    label.Paint(frame, 0, 0);
}

// Each player's device and bindings, remapped on keys or pad buttons; presets; an input test that
// lights each control while it is held (and so shows a keyboard's ghosting); the display options.
// Opened with Down from the CONTROL screen, closed with Esc; each change is written to the settings file.
class Controls1Screen : public platform::Screen {
public:
    Controls1Screen()
        : platform::Screen("Controls1"),
          PadPoll(*this, PadPollMs, false, [this] { PollPads(); }),
          editor_(OwnSettings().Settings) {}

    void ResetControls() override {
        panel_ = {&ScreenPicture("controls/panel.bmp"), 0, 0, true};
        cursor_ = {&ScreenPicture("controls/cursor.bmp"), 0, 0, true};
        wideCursor_ = {&ScreenPicture("controls/cursor-wide.bmp"), 0, 0, true};
    }

    void Load() override {
        // The static screen survives between openings, so held keys and the last traced message
        // are cleared here. Pads are seated again in case the settings changed elsewhere.
        editor_.Start();
        held_.clear();
        shownMessage_.clear();
        SeatPads();
    }

    void KeyDown(int code) override {
        // A key held since before (the Enter that began a capture, repeating) is not a new key.
        const bool repeat = !held_.insert(code).second;
        // Repeats are ignored only while capturing a key. In other modes a held key still acts,
        // for example moving the cursor.
        if (repeat && editor_.CurrentMode() == ControlsEditor::Mode::CaptureKey) return;
        platform::Backend& backend = platform::Application::Get().GetBackend();
        const bool choosingDevice = editor_.CurrentMode() == ControlsEditor::Mode::Browse &&
                                    editor_.CursorRow() == ControlsEditor::DeviceRow && code == vk::Enter;
        // The pad list is fetched only for Enter on the device row in Browse mode, the one case
        // where the editor uses it.
        const std::vector<platform::PadInfo> pads =
            choosingDevice ? backend.Pads().Connected() : std::vector<platform::PadInfo>{};
        // The change count taken before the call lets Said tell whether this key changed anything.
        const int changes = editor_.Changes();
        const ControlsEditor::Outcome outcome = editor_.Key(code, pads, PlaysOnJoystick());
        Said(changes);
        if (outcome == ControlsEditor::Outcome::Close) {
            platform::Application::Get().Close(*this);
            return;
        }
        // A new display choice is applied to the backend at once and traced.
        if (outcome == ControlsEditor::Outcome::DisplayChanged) ChangeDisplay(backend);
        // A device change re-seats the pads, so that the input test and later captures read the
        // new pads.
        if (outcome == ControlsEditor::Outcome::DeviceChanged) SeatPads();
        FollowMode();
    }

    void KeyUp(int code) override { held_.erase(code); }

    // A replay's pad answer to a capture, as the record kept it.
    void Command(const std::string& words, int) override {
        const int changes = editor_.Changes();
        // "controls button N" is parsed from the 16-character prefix on; for example "controls
        // button 5" calls Button(5). Other words change nothing but still pass through Said and
        // FollowMode.
        if (words == "controls nopad")
            editor_.NoPadToCapture();
        else if (words.rfind("controls button ", 0) == 0)
            editor_.Button(std::stoi(words.substr(16)));
        Said(changes);
        FollowMode();
    }

    void Paint(platform::Surface& frame) override {
        panel_.Paint(frame, 0, 0);
        PaintCursor(frame);
        // Rows from DeviceRow up to TestRow are drawn once for each player, in that player's
        // column. The cell under the cursor is drawn in the chosen colour.
        for (int row = ControlsEditor::DeviceRow; row < ControlsEditor::TestRow; ++row)
            for (int player : {1, 2}) {
                const auto r = ControlsEditor::Row(row);
                const bool chosen = editor_.CursorRow() == r && editor_.CursorPlayer() == player;
                Text(frame, Value(r, player), ColumnX(player), RowTop(r), CursorWidth,
                     chosen ? Chosen : Cream);
            }
        PaintInputTest(frame);
        const settings::DisplaySettings& display = editor_.Display();
        // The scale row reads, for example, "2 (W x H)", where W and H are the screen size times
        // the scale.
        const std::string values[] = {
            std::to_string(display.WindowScale) + " (" +
                std::to_string(display.WindowScale * platform::ScreenWidth) + " x " +
                std::to_string(display.WindowScale * platform::ScreenHeight) + ")",
            display.IntegerScaling ? "integer" : "fit",
            display.Vsync ? "on" : "off",
        };
        // The three values fill ScaleRow, ScaleRow + 1 and ScaleRow + 2 in turn, centred across
        // both columns.
        for (int i = 0; i < 3; ++i) {
            const auto row = ControlsEditor::Row(ControlsEditor::ScaleRow + i);
            Text(frame, values[i], BothX, RowTop(row), WideCursorWidth,
                 editor_.CursorRow() == row ? Chosen : Cream);
        }
        Text(frame, editor_.Message(), platform::ScreenWidth / 2, MessageTop, 600,
             editor_.MessageIsRefusal() ? Refusal : Cream);
    }

private:
    // This is Module1's choice from the CONTROL screen, kept apart from the own settings' Pad
    // flag.
    bool PlaysOnJoystick() const { return Module1::Settings().Player1Device == PlayerDevice::Joystick; }

    std::string Value(ControlsEditor::Row row, int player) const {
        const settings::PlayerControls& c = editor_.Player(player);
        switch (row) {
            case ControlsEditor::DeviceRow:
                // For player 1, that joystick choice overrides whatever the settings file says.
                if (player == 1 && PlaysOnJoystick()) return "joystick";
                if (!c.Pad) return "keyboard";
                // An empty PadName means whichever pad comes first. Names are cut to 28 characters
                // to fit the cell.
                return c.PadName.empty() ? "first pad plugged in" : c.PadName.substr(0, 28);
            case ControlsEditor::DefaultsRow:
                return "Enter";
            case ControlsEditor::LaptopRow:
                return player == 2 ? "Enter (no keypad)" : "";
            default: {
                const bool capturing = editor_.CursorRow() == row && editor_.CursorPlayer() == player &&
                                       (editor_.CurrentMode() == ControlsEditor::Mode::CaptureKey ||
                                        editor_.CurrentMode() == ControlsEditor::Mode::CaptureButton);
                // Binding rows map to Control by their offset from FirstBindingRow. The row
                // awaiting a key or button shows "?".
                return capturing ? "?" : BindingText(c, Control(row - ControlsEditor::FirstBindingRow));
            }
        }
    }

    void PaintCursor(platform::Surface& frame) {
        const ControlsEditor::Row row = editor_.CursorRow();
        // Per-player rows use the narrow cursor centred on that player's column. Rows from TestRow
        // down use the wide one centred between the columns.
        if (row < ControlsEditor::TestRow) {
            cursor_.X = ColumnX(editor_.CursorPlayer()) - CursorWidth / 2;
            cursor_.Y = RowTop(row);
            cursor_.Paint(frame, 0, 0);
        } else {
            wideCursor_.X = BothX - WideCursorWidth / 2;
            wideCursor_.Y = RowTop(row);
            wideCursor_.Paint(frame, 0, 0);
        }
    }

    // The seven controls of each player, lit while held: keys from the key events, pads from their read.
    void PaintInputTest(platform::Surface& frame) {
        // The order matches padHeld and Keys: Left, Right, Up, Down, Punch, Kick, Pause.
        static const char* const marks[settings::ControlCount] = {"←", "→", "↑", "↓", "P", "K", "||"};
        constexpr int Cell = 26;
        for (int player : {1, 2}) {
            const settings::PlayerControls& c = editor_.Player(player);
            const ControlFlags pad = pads_.Flags(player);
            const bool padHeld[] = {pad.Left,
                                    pad.Right,
                                    pad.Up,
                                    pad.Down,
                                    pad.Punch,
                                    pad.Kick,
                                    pads_.State(player).Pressed(c.PadPause)};
            const bool testing = editor_.CurrentMode() == ControlsEditor::Mode::Test;
            for (int i = 0; i < settings::ControlCount; ++i) {
                // A pad player's mark lights only when its pad is present and the control is
                // pressed. A keyboard player's mark lights from the key codes in held_, so a key
                // the keyboard never reports stays unlit.
                const bool held = c.Pad ? pads_.Holds(player) && padHeld[i] : held_.count(c.Keys[i]) > 0;
                // For example, with Cell 26 and seven controls, player 1's first mark is centred
                // at 300 - 91 + 13 = 222 and its last at 222 + 156 = 378.
                const int x = ColumnX(player) - Cell * settings::ControlCount / 2 + Cell * i + Cell / 2;
                // Marks light only in Test mode; at other times all of them stay unlit.
                Text(frame, marks[i], x, TestRowTop, Cell, testing && held ? Lit : Unlit);
            }
        }
    }

    void SeatPads() {
        const settings::UserSettings& own = OwnSettings().Settings;
        // Player 1 reads a pad only when its settings ask for one and it is not playing on the
        // CONTROL screen's joystick.
        pads_.Seat(platform::Application::Get().GetBackend(), own, own.Player1.Pad && !PlaysOnJoystick(),
                   own.Player2.Pad);
    }

    // The pad poll runs only while something waits for a pad.
    void FollowMode() {
        const ControlsEditor::Mode mode = editor_.CurrentMode();
        const bool wanted = mode == ControlsEditor::Mode::CaptureButton || mode == ControlsEditor::Mode::Test;
        // When the poll starts, the current buttons become the baseline, so a button already held
        // is not counted as pressed.
        if (wanted && !PadPoll.Running()) {
            PadPoll.Start();
            // A button already held when the capture begins is not the answer.
            pads_.Read(platform::Application::Get().GetBackend());
            for (int player : {1, 2}) lastButtons_[player - 1] = pads_.State(player).Buttons;
        }
        if (!wanted) PadPoll.Stop();
    }

    // The answer to a capture goes into the run's record, so that a replay gives the same answer
    // whatever pads it has; a replay takes it from there instead.
    void PollPads() {
        pads_.Read(platform::Application::Get().GetBackend());
        platform::Journal& journal = platform::Journal::Get();
        if (editor_.CurrentMode() == ControlsEditor::Mode::CaptureButton && !journal.Replaying()) {
            const int player = editor_.CursorPlayer();
            // These are the buttons down now that were not down at the last read.
            const uint32_t pressed = pads_.State(player).Buttons & ~lastButtons_[player - 1];
            std::string answer;
            // A player without a pad gets "controls nopad" at once, rather than waiting for a
            // button.
            if (!pads_.Holds(player)) {
                answer = "controls nopad";
            } else if (pressed != 0) {
                // The lowest new button wins: for example, pressed 0b1100 gives button 2.
                int button = 0;
                while (!(pressed >> button & 1u)) ++button;
                answer = "controls button " + std::to_string(button);
            }
            // When the pad is present but no new button is down, nothing is recorded and the
            // capture keeps waiting.
            if (!answer.empty()) {
                journal.Record("command", answer);
                // The live run records the answer, then applies it through Command, so a live run
                // and its replay take the same path.
                Command(answer, 0);
            }
        }
        // The baseline is updated on every read, replays included, so the next poll sees only
        // fresh presses.
        for (int player : {1, 2}) lastButtons_[player - 1] = pads_.State(player).Buttons;
        // If this answer ended the capture, FollowMode stops the poll.
        FollowMode();
    }

    void ChangeDisplay(platform::Backend& backend) {
        const settings::DisplaySettings& display = editor_.Display();
        backend.ApplyDisplay(display);
        platform::Trace& trace = platform::Trace::Get();
        if (trace.Enabled())
            trace.Write(trace.Event("display")
                            .Int("window_scale", display.WindowScale)
                            .Str("scaling", display.IntegerScaling ? "integer" : "fit")
                            .Str("vsync", display.Vsync ? "on" : "off"));
    }

    // After a key or button: the file is written when something changed, and the screen's new line
    // goes to the trace.
    void Said(int changesBefore) {
        // A replay shows the recorded changes but leaves the player's file as it is.
        if (editor_.Changes() != changesBefore && !platform::Journal::Get().Replaying())
            OwnSettings().Save(std::cerr);
        // The trace is written only when the message text changes. An empty message is remembered
        // but not written.
        if (editor_.Message() == shownMessage_) return;
        shownMessage_ = editor_.Message();
        platform::Trace& trace = platform::Trace::Get();
        if (trace.Enabled() && !shownMessage_.empty())
            trace.Write(trace.Event("controls").Str("message", shownMessage_));
    }

    platform::Timer PadPoll;
    ControlsEditor editor_;
    PadSeats pads_;
    // Key codes currently down, fed by KeyDown and KeyUp, and read by the input test.
    std::set<int> held_;
    // Each player's buttons at the previous pad read, indexed by player - 1.
    uint32_t lastButtons_[2] = {0, 0};
    std::string shownMessage_;
    platform::PictureBox panel_, cursor_, wideCursor_;
};
}  // namespace

platform::Screen& Controls1() {
    static Controls1Screen screen;
    return screen;
}

}  // namespace talvara
