#pragma once
// What an online fight leaves on disk: its recording, which replays offline to the same end, and
// on a desync the two states this side had, for comparing with the other side's file.
#include <string>
#include <vector>

#include "core/advance.h"

namespace talvara::OnlineRecords {

// $XDG_DATA_HOME/talvara/replays/ (else ~/.local/share/...), and $XDG_STATE_HOME/talvara/ (else
// ~/.local/state/...).
std::string ReplayFolder();
std::string StateFolder();

// Writes a record that `talvara --replay` plays as a two-player fight: the start, the confirmed
// passes, and the end ("out" when the round ended, "stop" when a player gave up). Returns the file's
// path; throws platform::ErrorReport naming it when it cannot be written.
std::string SaveRecording(const std::string& code1, const std::string& code2, const FightState& start,
                          const std::vector<PassInput>& passes, const char* endReason, const FightState& end);

// Writes the confirmed and the shown state field by field; returns the path, or throws as above.
std::string SaveDesync(int32_t pass, const FightState& confirmed, const FightState& shown);

}  // namespace talvara::OnlineRecords
