#pragma once
// The dummy's recordings: four slots of one byte a pass, each kept in its own file in the settings
// folder ("training-slot-1.rec" to "training-slot-4.rec").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talvara {

constexpr int SlotCount = 4;
constexpr size_t MostPassesInASlot = 60 * 60 * 5;  // five minutes

// What a slot file holds: its passes, or the problem that makes it unusable. A file is the line
// "talvara-slot 1" and then one byte a pass, the six control flags in bits 0 to 5 (L R U D P K,
// the dummy's forward being Left).
struct SlotParse {
    bool Ok = false;
    std::string Problem;
    std::vector<uint8_t> Passes;
};
SlotParse ParseSlot(const uint8_t* data, size_t size);
std::vector<uint8_t> SlotFileBytes(const std::vector<uint8_t>& passes);

// TALVARA_CONFIG_DIR, or $XDG_CONFIG_HOME/talvara, or $HOME/.config/talvara.
std::string SettingsFolder();
std::string SlotPath(int slot);  // slot 1 to 4

// Reads a slot: empty where there is no file; a file that cannot be used gives its problem,
// naming the file, in `problem`, and no passes.
std::vector<uint8_t> LoadSlot(int slot, std::string& problem);
// Writes a slot, its folder made where missing; false with the problem, naming the file.
bool SaveSlot(int slot, const std::vector<uint8_t>& passes, std::string& problem);

}  // namespace talvara
