/*
 * Writes a fight to the journal as a start entry, one entry per pass and an end entry, and in a
 * replay reads them back in that order, checking the fight against them. Any disagreement throws a
 * UsageError naming the journal's source. Entries are popped only after their checks pass.
 */
#include "fight/fight_recording.h"

#include <cstdio>

#include "core/fight_checksum.h"
#include "fighters/player_device.h"
#include "platform/journal.h"
#include "platform/script.h"

namespace talvara::FightRecording {
namespace {
using platform::Journal;

std::string Hex2(uint8_t byte) {
    char text[3];
    // Two lowercase hex digits and the terminator fill the three bytes.
    std::snprintf(text, sizeof text, "%02x", byte);
    return text;
}

uint8_t HexByte(const std::string& word, size_t at) {
    // Reads the two hex digits at `at`; std::stoul throws when no hex digit is there.
    return static_cast<uint8_t>(std::stoul(word.substr(at, 2), nullptr, 16));
}

[[noreturn]] void Diverged(const std::string& what) {
    throw platform::UsageError(Journal::Get().Source() + ": the game no longer does what the record says: " + what);
}
}  // namespace

std::string StartWords(const FightState& fight, const std::string& code1, const std::string& code2) {
    // Word 0 is 1; words 1 to 12 are the codes, device words, level, seed, draws, timer running
    // and due time, clock digits and checksum.
    return "1 " + code1 + " " + code2 + " " + DeviceWord(fight.Player1Device) + " " +
           DeviceWord(fight.Player2Device) + " " + std::to_string(fight.OpponentLevel) + " " +
           std::to_string(fight.Random.Seed) + " " + std::to_string(fight.Random.Draws) + " " +
           (fight.TimerPlay.Running ? "1 " : "0 ") + std::to_string(fight.TimerPlay.DueMs) + " " +
           std::to_string(fight.TimeTens) + " " + std::to_string(fight.TimeOnes) + " " +
           ChecksumText(Checksum(fight));
}

std::string PassWords(const PassInput& input) {
    // The resumed mark rides in player 1's byte, which ReadPass splits back off; a pass is four
    // hex digits, player 1's first.
    const uint8_t first = input.Player1.Bits() | (input.Resumed ? ResumedBit : 0);
    return Hex2(first) + Hex2(input.Player2.Bits());
}

std::string EndWords(const char* reason, const FightState& lastPass) {
    return std::string(reason) + " " + std::to_string(lastPass.Pass) + " " + ChecksumText(Checksum(lastPass));
}

void WriteStart(const FightState& fight, const std::string& code1, const std::string& code2) {
    Journal& journal = Journal::Get();
    if (journal.Recording()) journal.Record("fight", StartWords(fight, code1, code2));
}

void WritePass(const PassInput& input) {
    Journal& journal = Journal::Get();
    if (journal.Recording()) journal.Record("pass", PassWords(input));
}

void WriteEnd(const char* reason, const FightState& lastPass) {
    Journal& journal = Journal::Get();
    if (journal.Recording()) journal.Record("fightend", EndWords(reason, lastPass));
}

void ReadStart(FightState& fight, const std::string& code1, const std::string& code2) {
    Journal& journal = Journal::Get();
    const Journal::Entry* entry = journal.NextFightEntry();
    if (!entry || entry->Kind != "fight") Diverged("a fight starts where the record has none");
    const auto& w = entry->Words;
    // Word 5, the opponent level, is not compared here; the checksum covers it, since
    // OpponentLevel is serialised.
    if (w[1] != code1 || w[2] != code2 || w[3] != DeviceWord(fight.Player1Device) ||
        w[4] != DeviceWord(fight.Player2Device))
        Diverged("the fight " + code1 + " against " + code2 + " starts where the record has " + w[1] +
                 " against " + w[2]);
    // The generator, timer and clock digits are taken from the record before the checksum, so the
    // replay starts from them and the checksum then tests every field.
    fight.Random.Restore(static_cast<uint32_t>(std::stoul(w[6])), std::stoull(w[7]));
    fight.TimerPlay.Running = w[8] == "1";
    fight.TimerPlay.DueMs = std::stoll(w[9]);
    fight.TimeTens = static_cast<int16_t>(std::stoi(w[10]));
    fight.TimeOnes = static_cast<int16_t>(std::stoi(w[11]));
    if (ChecksumText(Checksum(fight)) != w[12]) Diverged("the fight " + code1 + " against " + code2 +
                                                         " starts from another state");
    journal.PopFightEntry();
}

std::vector<std::string> TakeCommands() {
    Journal& journal = Journal::Get();
    std::vector<std::string> commands;
    // Consumes each fightcommand entry at the head, joining its words with single spaces, and
    // stops at the first other kind.
    for (const Journal::Entry* entry; (entry = journal.NextFightEntry()) && entry->Kind == "fightcommand";) {
        std::string words;
        for (const std::string& word : entry->Words) words += (words.empty() ? "" : " ") + word;
        commands.push_back(words);
        journal.PopFightEntry();
    }
    return commands;
}

std::optional<PassInput> ReadPass() {
    Journal& journal = Journal::Get();
    const Journal::Entry* entry = journal.NextFightEntry();
    if (!entry || entry->Kind == "fight") Diverged("the fight goes on where the record's has ended");
    // Any other kind, such as a command or the end, stops the passes without being consumed.
    if (entry->Kind != "pass") return std::nullopt;
    const uint8_t first = HexByte(entry->Words[0], 0);
    PassInput input{ControlFlags::FromBits(first), ControlFlags::FromBits(HexByte(entry->Words[0], 2)),
                    (first & ResumedBit) != 0};
    journal.PopFightEntry();
    return input;
}

std::string EndReason() {
    const Journal::Entry* entry = Journal::Get().NextFightEntry();
    // Peeks without consuming, so CheckEnd still finds the entry.
    return entry && entry->Kind == "fightend" ? entry->Words[0] : "";
}

void CheckEnd(const FightState& lastPass) {
    Journal& journal = Journal::Get();
    const Journal::Entry* entry = journal.NextFightEntry();
    if (!entry || entry->Kind != "fightend") Diverged("the fight ends where the record goes on");
    // The end matches only when both the last pass number and the checksum agree.
    if (std::to_string(lastPass.Pass) != entry->Words[1] || ChecksumText(Checksum(lastPass)) != entry->Words[2])
        Diverged("the fight ends after pass " + std::to_string(lastPass.Pass) + " with checksum " +
                 ChecksumText(Checksum(lastPass)) + ", the record after pass " + entry->Words[1] +
                 " with checksum " + entry->Words[2]);
    journal.PopFightEntry();
}

}  // namespace talvara::FightRecording
