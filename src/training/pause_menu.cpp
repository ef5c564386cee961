// The training pause menu: the settings of the session on the option screens' panel, changed by
// the same "train ..." words as the script's, so that a record keeps them.
#include <algorithm>
#include <array>
#include <string>

#include "platform/keys.h"
#include "training/training_session.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

enum Row { DummyRow, LevelRow, SlotRow, PlaybackRow, DisplaysRow, SpeedRow, DelayRow, ResetRow, RowCount };

constexpr std::array<DummyMode, 8> MenuModes = {
    DummyMode::Stand,    DummyMode::Crouch, DummyMode::Jump,     DummyMode::WalkForward,
    DummyMode::WalkBack, DummyMode::Block,  DummyMode::Computer, DummyMode::SecondPlayer};
constexpr std::array<const char*, 4> PlaybackWords = {"once", "loop", "random", "hit"};
constexpr std::array<const char*, 4> ResetWords = {"centre", "left", "right", "swap"};
constexpr int PanelX = 111, PanelY = 50;

int Step(int value, int by, int count) {
    return ((value + by) % count + count) % count;
}

std::string SpeedWord(int speed) {
    return speed == 1 ? "normal" : speed == 2 ? "half" : speed == 4 ? "quarter" : "stop";
}
}  // namespace

std::string TrainingSession::MenuCommandOfKey(int code) {
    if (code == vk::Up) menuRow_ = Step(menuRow_, -1, RowCount);
    if (code == vk::Down) menuRow_ = Step(menuRow_, 1, RowCount);
    const int by = code == vk::Left ? -1 : code == vk::Right ? 1 : 0;
    if (code == vk::Enter && menuRow_ == ResetRow) {
        if (ResetWords[menuReset_] == std::string("swap") && mode_ == DummyMode::Computer) return {};
        return std::string("train reset ") + ResetWords[menuReset_];
    }
    if (by == 0) return {};
    switch (menuRow_) {
        case DummyRow: {
            const auto at = std::find(MenuModes.begin(), MenuModes.end(), mode_);
            const int index = at == MenuModes.end() ? 0 : static_cast<int>(at - MenuModes.begin());
            const DummyMode next = MenuModes[Step(index, by, static_cast<int>(MenuModes.size()))];
            if (next == DummyMode::Computer && swapped_) return {};
            return std::string("train dummy ") + DummyModeName(next) +
                   (next == DummyMode::Computer ? " " + std::to_string(computerLevel_) : "");
        }
        case LevelRow:
            if (mode_ != DummyMode::Computer) return {};
            return "train dummy computer " + std::to_string(std::clamp(computerLevel_ + 5 * by, 0, 40));
        case SlotRow:
            menuSlot_ = Step(menuSlot_ - 1, by, SlotCount) + 1;
            return {};
        case PlaybackRow: {
            const int kind = mode_ == DummyMode::Playback ? Step(static_cast<int>(playback_), by, 4) : 0;
            return kind == 2 ? "train playback random"
                             : "train playback " + std::to_string(menuSlot_) + " " + PlaybackWords[kind];
        }
        case DisplaysRow: {
            const bool on = !(displays_.History || displays_.Meter || displays_.Damage || displays_.Reach);
            displays_ = {on, on, on, on};
            return {};
        }
        case SpeedRow: {
            static constexpr std::array<int, 4> speeds = {1, 2, 4, 0};
            const int index =
                static_cast<int>(std::find(speeds.begin(), speeds.end(), speed_) - speeds.begin());
            return "train speed " + SpeedWord(speeds[Step(index, by, 4)]);
        }
        case DelayRow:
            return "train delay " + std::to_string(std::clamp(delay_ + by, 0, MostDelay));
        case ResetRow:
            menuReset_ = Step(menuReset_, by, 4);
            return {};
        default:
            return {};
    }
}

void TrainingSession::DrawMenu(platform::Surface& frame, const platform::Surface& panel) const {
    frame.BltFast(PanelX, PanelY, panel, {0, 0, panel.Width(), panel.Height()});
    const bool displaysOn = displays_.History || displays_.Meter || displays_.Damage || displays_.Reach;
    const std::array<std::string, RowCount> rows = {
        std::string("DUMMY      ") + DummyModeName(mode_),
        "LEVEL      " + (mode_ == DummyMode::Computer ? std::to_string(computerLevel_) : std::string("-")),
        "SLOT       " + std::to_string(menuSlot_) + (slots_[menuSlot_ - 1].empty() ? " (empty)" : ""),
        "PLAYBACK   " +
            (mode_ == DummyMode::Playback ? std::string(PlaybackWords[static_cast<size_t>(playback_)]) : "-"),
        std::string("DISPLAYS   ") + (displaysOn ? "on" : "off"),
        "SPEED      " + SpeedWord(speed_),
        "DELAY      " + std::to_string(delay_) + " passes",
        std::string("RESET      ") + ResetWords[menuReset_] + " (Enter)",
    };
    std::vector<OverlayBlit> blits;
    atlas_.Text(blits, "TRAINING", PanelX + 180, PanelY + 60, Ink::White);
    for (int row = 0; row < RowCount; ++row)
        atlas_.Text(blits, rows[row], PanelX + 90, PanelY + 150 + row * 19,
                    row == menuRow_ ? Ink::Yellow : Ink::White);
    atlas_.Text(blits, "Up and Down choose a row, P plays on", PanelX + 80, PanelY + 310, Ink::White);
    for (const OverlayBlit& blit : blits) frame.BltFast(blit.X, blit.Y, atlas_.Picture(), blit.Src);
}

}  // namespace talvara
