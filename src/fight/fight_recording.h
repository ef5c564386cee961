#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/advance.h"

namespace talvara {

// A fight in the run's record, pass by pass: its start (fighter codes, devices, the generator's
// seed and draws, the round clock's phase, the start state's checksum), one byte per player per
// pass, and how it ended with the last pass's checksum. A replay plays the passes back instead of
// the devices and stops with a report where the game no longer does what the record says.
namespace FightRecording {

// Player 1's byte carries the resumed pause in its seventh bit.
constexpr uint8_t ResumedBit = 0x40;

// The words of a record's fight, pass and fightend lines.
std::string StartWords(const FightState& fight, const std::string& code1, const std::string& code2);
std::string PassWords(const PassInput& input);
std::string EndWords(const char* reason, const FightState& lastPass);

void WriteStart(const FightState& fight, const std::string& code1, const std::string& code2);
void WritePass(const PassInput& input);
// `reason` is "escape", "out" (DelayOut closed the fight) or "stop" (the run ended inside it).
void WriteEnd(const char* reason, const FightState& lastPass);

// Replay: sets the recorded start values of `fight`. Where the game no longer does what the record
// says (another fight, another state, another end), these throw UsageError naming the record.
void ReadStart(FightState& fight, const std::string& code1, const std::string& code2);
// The script commands given between the last pass and the next, in order.
std::vector<std::string> TakeCommands();
// The next pass's input, or nothing where the record's fight ends.
std::optional<PassInput> ReadPass();
// How the recorded fight ended, where it ends before the next pass; empty while it goes on.
std::string EndReason();
// Checks the passes run and the last pass's checksum against the record's end.
void CheckEnd(const FightState& lastPass);

}  // namespace FightRecording
}  // namespace talvara
