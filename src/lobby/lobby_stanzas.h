#pragma once
// The lobby's stanzas as the game reads and writes them: presences in a room, carrying each
// player's status and round trip to the server, and the messages of a match between two players
// (challenge, accept, decline), under the game's own namespace. Everything read here comes from
// other players through the server, so every reader checks what it takes.
#include <cstddef>
#include <optional>
#include <string>

// libstrophe's handles as its header names them, so that the game's screens need not see it.
typedef struct _xmpp_ctx_t xmpp_ctx_t;
typedef struct _xmpp_stanza_t xmpp_stanza_t;

namespace talvara::lobby {

inline constexpr const char* GameNamespace = "urn:talvara:lobby:1";
// The longest connection offer or answer a match message carries: a connection offer, and in the
// answer to WATCH the host's addresses before it.
inline constexpr size_t MaxBlobBytes = 1400;
inline constexpr size_t MaxNickBytes = 48;
inline constexpr size_t MaxIdBytes = 32;
inline constexpr int MaxRoundTripMs = 60000;

enum class Status { Idle, InMatch, Watching };
// As the lobby screen shows it: "idle", "in a match", "watching".
const char* StatusText(Status status);

// One occupant's presence in the room.
struct Presence {
    std::string Nick;
    bool Available = true;
    bool Self = false;    // the room's echo of our own presence
    bool Player = false;  // it carries the game's element: someone in the game, not a chat client
    Status State = Status::Idle;
    std::optional<int> RoundTripMs;  // theirs to the server
    std::string Error;               // a presence of type error: the condition (e.g. "conflict")
};
// Nothing when the stanza is not a presence from an occupant of `room` (a bare room address).
std::optional<Presence> ReadPresence(xmpp_stanza_t* stanza, const std::string& room);

// Watch: a spectator asks a player in a match to watch it; the host accepts with its offer, and a
// spectator across routers sends its connection answer back as WatchAnswer.
enum class MatchKind { Challenge, Accept, Decline, Watch, WatchAnswer };
// A challenge carries the host's connection offer, an accept the answer; both opaque here.
struct MatchMessage {
    MatchKind Kind = MatchKind::Challenge;
    std::string Id;
    std::string Blob;
    std::string From;  // the sender's nickname
};
// Nothing when the stanza is not a well-formed match message from an occupant of `room`.
std::optional<MatchMessage> ReadMatchMessage(xmpp_stanza_t* stanza, const std::string& room);

// Whether the stanza is the server's answer to our ping of that id.
bool IsPingReply(xmpp_stanza_t* stanza, const std::string& id);

// Stanzas the caller sends and then releases.
xmpp_stanza_t* MakeRoomPresence(xmpp_ctx_t* ctx, const std::string& occupant, Status status,
                                std::optional<int> roundTripMs, bool joining);
xmpp_stanza_t* MakeLeavePresence(xmpp_ctx_t* ctx, const std::string& occupant);
xmpp_stanza_t* MakeMatchMessage(xmpp_ctx_t* ctx, const std::string& occupant, const MatchMessage& message);
xmpp_stanza_t* MakePing(xmpp_ctx_t* ctx, const std::string& server, const std::string& id);

// Printable ASCII without control characters, as offers and ids must be.
bool IsPrintable(const std::string& text);

}  // namespace talvara::lobby
