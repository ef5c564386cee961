#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_settings.h"
#include "settings/ini_document.h"

namespace talvara::settings {

// The controls a player binds: the six of the fight and pause.
enum class Control { Left, Right, Up, Down, Punch, Kick, Pause };
constexpr int ControlCount = 7;

struct PlayerControls {
    bool Pad = false;                    // a pad instead of the keyboard
    std::array<int, ControlCount> Keys;  // virtual-key codes
    // Pad buttons for punch, kick and pause (-1: no button). The stick and D-pad always move; a
    // direction may also be held by a button of its own.
    int PadPunch = 1, PadKick = 0, PadPause = 6;
    int PadLeft = -1, PadRight = -1, PadUp = -1, PadDown = -1;
    int& PadButton(Control control);
    int PadButton(Control control) const { return const_cast<PlayerControls*>(this)->PadButton(control); }
    std::string PadId, PadName;  // the pad last chosen, to find it again
    bool operator==(const PlayerControls&) const = default;
};

using DisplaySettings = platform::DisplaySettings;

// How many passes late a player's controls may take effect online (and in training's imitation).
constexpr int MaxInputDelay = 8;

struct OnlineSettings {
    std::string Address;
    std::optional<int> InputDelay;  // passes; none: chosen for each fight from the measured ping
    bool operator==(const OnlineSettings&) const = default;
};

// The lobby where players find each other (an XMPP server), and who this player is there.
struct LobbySettings {
    std::string Server;    // DOMAIN or DOMAIN:PORT; none: no lobby
    std::string Room;      // the room's address; none: lobby@rooms.DOMAIN
    std::string Nickname;  // none: one is made up for each visit
    std::string Account, Password;  // none: anonymous login
    std::string CaFile;    // certificate authorities to trust; none: the system's
    bool operator==(const LobbySettings&) const = default;
};

// The servers that help two players behind routers find each other: STUN tells a player the
// address the world sees, TURN relays when nothing direct answers. Its credentials come from the
// player or the lobby, never from the game.
struct TraversalSettings {
    std::string Stun, Turn;  // HOST[:PORT]; empty: none
    std::string TurnUser, TurnPassword;
    bool operator==(const TraversalSettings&) const = default;
};

// What the settings file holds: only the player's own options; the game settings of the menus are
// never saved.
struct UserSettings {
    PlayerControls Player1 = DefaultControls(1), Player2 = DefaultControls(2);
    DisplaySettings Display;
    OnlineSettings Online;
    LobbySettings Lobby;
    TraversalSettings Traversal;
    bool operator==(const UserSettings&) const = default;

    // Today's keys: A D W S , . for player 1, the arrows and keypad 0 and . for player 2; P pauses.
    static PlayerControls DefaultControls(int player);
    // Player 2 without a keypad, as on a laptop: the arrows, Control punches and Shift kicks.
    static PlayerControls LaptopControls();
};

constexpr int SettingsVersion = 1;

// Reads every known key of `doc`; a bad or missing value keeps its default, and each bad one is
// named in `problems`.
UserSettings ReadSettings(const IniDocument& doc, std::vector<std::string>& problems);
// Writes every known key, and the version, into `doc`, leaving the rest of it as it was.
void WriteSettings(const UserSettings& settings, IniDocument& doc);

const char* ControlName(Control control);

// The first key that two fight controls share (one player's or both players'), or a pause key that
// is also a fight control, said as a sentence; nothing when the keys are clear. Both players may
// pause with the same key.
std::optional<std::string> FindConflict(const UserSettings& settings);
// The same for one player's pad buttons: a button that two controls share.
std::optional<std::string> FindPadConflict(const PlayerControls& controls, int player);

}  // namespace talvara::settings
