#pragma once
// Script lines and launchers of headless games that meet in a lobby, for the tests on loopback and
// those across the home routers of tests/nat.
#include <string>
#include <vector>

namespace talvara::testing {

// The menus to the online screen, then Down and Enter: the lobby.
extern const std::string ToLobby;
// The menus to the online screen, then JOIN: the field where an address or a code is typed.
extern const std::string ToJoin;
// Once in the session: each chooses a fighter, the host gives the fight up after two seconds, and
// both leave when the selection is back.
extern const std::string HostFight;
extern const std::string JoinFight;

// A launcher that links the game's trace (written in its work folder) to `trace`, for another
// game's script to read while this one runs.
std::vector<std::string> ShareTrace(const std::string& trace);
// A launcher that starts the game once the lobby's match has begun in `trace`.
std::vector<std::string> AfterTheMatchBegins(const std::string& trace);
// A launcher that waits for a private match's code in `trace`, then puts the taps that type it
// where the script's line "# the code" is.
std::vector<std::string> TypeCodeFrom(const std::string& trace);

}  // namespace talvara::testing
