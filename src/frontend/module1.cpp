/*
 * Holds the one GameSettings object that every screen shares, looks fighters up in the nine-entry
 * Roster by code, slot or arcade stage, and turns the settings into one JSON line for the trace.
 */
#include "frontend/module1.h"

#include "platform/trace.h"

namespace talvara::Module1 {

GameSettings& Settings() {
    static GameSettings settings;
    return settings;
}

int SlotOfCode(const std::string& code) {
    // Scans the whole Roster and returns the first entry whose code matches: "m" gives 4, and an
    // unknown code such as "x" gives -1.
    for (const RosterEntry& entry : Roster)
        if (code == entry.Code) return entry.Slot;
    return -1;
}

const char* CodeOfSlot(int slot) {
    // at() throws std::out_of_range for a slot outside 0..8; a -1 from SlotOfCode becomes a huge
    // size_t through the cast and throws too.
    return Roster.at(static_cast<size_t>(slot)).Code;
}
const char* DisplayNameOfSlot(int slot) {
    return Roster.at(static_cast<size_t>(slot)).DisplayName;
}

std::string CodeOfArcadeStage(int stage) {
    for (const RosterEntry& entry : Roster)
        if (entry.ArcadeStage != 0 && entry.ArcadeStage == stage) return entry.Code;
    return {};
}

std::string SettingsJson() {
    const GameSettings& s = Settings();
    return platform::JsonLine()
        .Str("Player1Fighter", s.Player1Fighter)
        .Str("Player2Fighter", s.Player2Fighter)
        .Str("Player1Device", DeviceWord(s.Player1Device))
        .Str("Player2Device", DeviceWord(s.Player2Device))
        .Int("LevelBonus", s.LevelBonus)
        .Bool("NoJoystick", s.NoJoystick)
        .Int("ArcadeStage", s.ArcadeStage)
        .Bool("ContinueUsed", s.ContinueUsed)
        .Finish();
}

}  // namespace talvara::Module1
