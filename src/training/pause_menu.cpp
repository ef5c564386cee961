// The training pause menu: the settings of the session on the option screens' panel, changed by
// the same "train ..." words as the script's, so that a record keeps them.
#include <algorithm>
#include <array>
#include <string>

#include "frontend/screen_pictures.h"
#include "platform/font_text.h"
#include "platform/keys.h"
#include "training/training_session.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

// The rows in their order on the panel and in DrawMenu's row texts; RowCount must stay last.
enum Row {
    DummyRow,
    LevelRow,
    SlotRow,
    RecordRow,
    PlaybackRow,
    DisplaysRow,
    SpeedRow,
    DelayRow,
    ResetRow,
    KeysRow,
    RowCount
};

// The modes the Dummy row cycles through; playback is chosen from its own row.
constexpr std::array<DummyMode, 8> MenuModes = {
    DummyMode::Stand,    DummyMode::Crouch, DummyMode::Jump,     DummyMode::WalkForward,
    DummyMode::WalkBack, DummyMode::Block,  DummyMode::Computer, DummyMode::SecondPlayer};
// Indexed by playback_ as an int, so the order must follow its values.
constexpr std::array<const char*, 4> PlaybackWords = {"once", "loop", "random", "hit"};
constexpr std::array<const char*, 4> ResetWords = {"centre", "left", "right", "swap"};
constexpr int PanelX = 111, PanelY = 50;
// The rows' places on the panel, and the colours of the option and controls screens' text.
constexpr int RowTop = 76, RowStep = 22, NameX = 40, ValueX = 206, ValueWidth = 190;
const uint16_t Cream = platform::Rgb565(250, 236, 200);
const uint16_t Chosen = platform::Rgb565(255, 220, 60);
const uint16_t Hint = platform::Rgb565(220, 190, 150);

// Wraps into 0 to count - 1 for negative steps too: Step(0, -1, 10) is 9.
int Step(int value, int by, int count) {
    return ((value + by) % count + count) % count;
}

// Any speed other than 1, 2 and 4 reads as stop.
std::string SpeedWord(int speed) {
    return speed == 1 ? "normal" : speed == 2 ? "half" : speed == 4 ? "quarter" : "stop";
}
}  // namespace

// Returns the "train" command the key makes, or empty when the key only moves the menu's own state
// or does nothing.
std::string TrainingSession::MenuCommandOfKey(int code) {
    // The key card in the menu's place goes at the next key.
    if (cardInPause_) {
        cardInPause_ = false;
        return {};
    }
    // KeyCardKey opens the card from any row, Enter only from the Keys row.
    if (code == KeyCardKey || (code == vk::Enter && menuRow_ == KeysRow)) {
        cardInPause_ = true;
        return {};
    }
    // Up and Down wrap around the rows; with no left or right step they end at the empty return
    // below.
    if (code == vk::Up) menuRow_ = Step(menuRow_, -1, RowCount);
    if (code == vk::Down) menuRow_ = Step(menuRow_, 1, RowCount);
    const int by = code == vk::Left ? -1 : code == vk::Right ? 1 : 0;
    if (code == vk::Enter && menuRow_ == ResetRow) {
        // There is no swap against the computer dummy, so Enter then makes no command.
        if (ResetWords[menuReset_] == std::string("swap") && mode_ == DummyMode::Computer) return {};
        return std::string("train reset ") + ResetWords[menuReset_];
    }
    if (code == vk::Enter && menuRow_ == RecordRow)
        return recording_ != 0 ? "train stop" : "train record " + std::to_string(menuSlot_);
    if (by == 0) return {};
    switch (menuRow_) {
        case DummyRow: {
            const auto at = std::find(MenuModes.begin(), MenuModes.end(), mode_);
            // A mode not in the list, such as playback, counts as Stand's index: Right gives
            // crouch and Left gives player2.
            const int index = at == MenuModes.end() ? 0 : static_cast<int>(at - MenuModes.begin());
            const DummyMode next = MenuModes[Step(index, by, static_cast<int>(MenuModes.size()))];
            // Stepping onto the computer while the sides are swapped makes no command, so the
            // dummy keeps its mode.
            if (next == DummyMode::Computer && swapped_) return {};
            return std::string("train dummy ") + DummyModeName(next) +
                   (next == DummyMode::Computer ? " " + std::to_string(computerLevel_) : "");
        }
        case LevelRow:
            if (mode_ != DummyMode::Computer) return {};
            // Steps of 5 kept within 0 to 40: 38 and Right gives 40.
            return "train dummy computer " + std::to_string(std::clamp(computerLevel_ + 5 * by, 0, 40));
        case SlotRow:
        case RecordRow:
            // Slots count from 1, so the step is taken on the 0-based index: slot 1 and Left wraps
            // to SlotCount. The slot stays fixed while recording.
            if (recording_ == 0) menuSlot_ = Step(menuSlot_ - 1, by, SlotCount) + 1;
            return {};
        case PlaybackRow: {
            // Outside playback either arrow starts kind 0, "once"; in playback the arrows cycle
            // the kinds. "random" names no slot.
            const int kind = mode_ == DummyMode::Playback ? Step(static_cast<int>(playback_), by, 4) : 0;
            return kind == 2 ? "train playback random"
                             : "train playback " + std::to_string(menuSlot_) + " " + PlaybackWords[kind];
        }
        case DisplaysRow: {
            // Toggles the four displays together: any one on turns all off, and none on turns all
            // on. It makes no command.
            const bool on = !(displays_.History || displays_.Meter || displays_.Damage || displays_.Reach);
            displays_ = {on, on, on, on};
            return {};
        }
        case SpeedRow: {
            static constexpr std::array<int, 4> speeds = {1, 2, 4, 0};
            // A speed not in the list finds index 4, which Step wraps to 1 or 3.
            const int index =
                static_cast<int>(std::find(speeds.begin(), speeds.end(), speed_) - speeds.begin());
            return "train speed " + SpeedWord(speeds[Step(index, by, 4)]);
        }
        case DelayRow:
            // Kept within 0 to MostDelay.
            return "train delay " + std::to_string(std::clamp(delay_ + by, 0, MostDelay));
        case ResetRow:
            // Only chooses the reset word; Enter sends it.
            menuReset_ = Step(menuReset_, by, 4);
            return {};
        default:
            return {};
    }
}

void TrainingSession::DrawMenu(platform::Surface& frame) const {
    // While the key card is open it is drawn in the panel's place, and nothing else is.
    if (cardInPause_) {
        frame.BltFast(PanelX, PanelY, keyCardPicture_,
                      {0, 0, keyCardPicture_.Width(), keyCardPicture_.Height()});
        return;
    }
    const platform::Surface& panel = ScreenPicture("online/panel.bmp");
    frame.BltFast(PanelX, PanelY, panel, {0, 0, panel.Width(), panel.Height()});
    const bool displaysOn = displays_.History || displays_.Meter || displays_.Damage || displays_.Reach;
    const std::string slot = "slot " + std::to_string(menuSlot_);
    const std::array<std::pair<const char*, std::string>, RowCount> rows = {{
        {"DUMMY", DummyModeName(mode_)},
        {"LEVEL", mode_ == DummyMode::Computer ? std::to_string(computerLevel_) : std::string("-")},
        {"SLOT", std::to_string(menuSlot_) + (slots_[menuSlot_ - 1].empty() ? " (empty)" : "")},
        {"RECORD",
         recording_ != 0 ? "slot " + std::to_string(recording_) + ": Enter stops" : "Enter: " + slot},
        {"PLAYBACK",
         mode_ == DummyMode::Playback ? std::string(PlaybackWords[static_cast<size_t>(playback_)]) : "-"},
        {"DISPLAYS", displaysOn ? "on" : "off"},
        {"SPEED", SpeedWord(speed_)},
        {"DELAY", std::to_string(delay_) + (delay_ == 1 ? " pass" : " passes")},
        {"RESET", std::string(ResetWords[menuReset_]) + " (Enter)"},
        {"KEYS", "Enter: the key card"},
    }};
    // Centred in `width`, or from x where the width is 0.
    auto text = [&](const std::string& words, int x, int y, int width, int size, bool bold, uint16_t colour) {
        const platform::TextMask mask = platform::RenderText("DejaVu Sans", size, bold, words);
        // Places are from the panel's top left.
        const int left = PanelX + x + (width > 0 ? (width - mask.Width) / 2 : 0);
        platform::BlendText(frame, mask, left, PanelY + y, 30, colour);
    };
    text("TRAINING", 0, 38, panel.Width(), 24, true, platform::Rgb565(236, 196, 96));
    const platform::Surface& cursor = ScreenPicture("controls/cursor.bmp");
    for (int row = 0; row < RowCount; ++row) {
        const int y = RowTop + row * RowStep;
        const bool chosen = row == menuRow_;
        // The cursor goes under the chosen row's value, before its text.
        if (chosen)
            frame.BltFast(PanelX + ValueX, PanelY + y, cursor, {0, 0, cursor.Width(), cursor.Height()});
        text(rows[row].first, NameX, y + 1, 0, 14, false, Cream);
        text(rows[row].second, ValueX, y + 1, ValueWidth, 14, chosen, chosen ? Chosen : Cream);
    }
    // The rows that Enter works on say so themselves.
    text("↑ ↓ choose a row   ← → change it   P plays on", 0, 304, panel.Width(), 12, false, Hint);
}

}  // namespace talvara
