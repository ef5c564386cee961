#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fighters/player_device.h"

namespace talvara {

// The settings every screen reads and writes; the only state that passes between screens.
struct GameSettings {
    std::string Player1Fighter;
    std::string Player2Fighter;
    // None until the menu chooses them.
    std::optional<PlayerDevice> Player1Device;  // the keyboard or the joystick
    std::optional<PlayerDevice> Player2Device;  // the computer, the keyboard, or the network online
    int16_t LevelBonus = 0;     // 0 NORMAL, 5 HARD
    bool NoJoystick = false;
    int16_t ArcadeStage = 0;
    bool ContinueUsed = false;
};

struct RosterEntry {
    int16_t Slot;
    const char* Code;
    const char* DisplayName;
    int16_t ArcadeStage;  // 0: never a computer opponent
};

constexpr std::array<RosterEntry, 9> Roster = {{
    {0, "n", "Velodar", 0},
    {1, "p", "Corvane", 0},
    {2, "s", "Bexil", 0},
    {3, "u", "Dravet", 0},
    {4, "m", "Lurieth", 1},
    {5, "r", "Fenmoth", 2},
    {6, "g", "Zorrath", 3},
    {7, "i", "Yavrel", 4},
    {8, "t", "Quellan", 5},
}};

namespace Module1 {
GameSettings& Settings();
// -1 when the code is not one of the nine.
int SlotOfCode(const std::string& code);
const char* CodeOfSlot(int slot);
const char* DisplayNameOfSlot(int slot);
// Empty for a stage outside 1..5.
std::string CodeOfArcadeStage(int stage);
// The settings as a JSON object, by their field names, for the trace.
std::string SettingsJson();
}  // namespace Module1

}  // namespace talvara
