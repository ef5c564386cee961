/*
 * Turns libstrophe stanzas into the lobby's plain types, and builds new stanzas from them. The
 * readers ReadPresence and ReadMatchMessage accept a stanza only when its name, type, sender and
 * game element all pass their checks; otherwise they return nothing. Both rely on OccupantNick to
 * confirm that the sender speaks through the given room. The makers build new stanzas in the
 * caller's context and attach the game's element, carrying status, round trip, kind, id and blob.
 * WireName and StatusOfWire share the wire words between writing and reading, so a status written
 * as "match" reads back as InMatch.
 */
#include "lobby/lobby_stanzas.h"

#include <strophe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace talvara::lobby {
namespace {
const char* MucNamespace = "http://jabber.org/protocol/muc";
const char* MucUserNamespace = "http://jabber.org/protocol/muc#user";
const char* StanzaErrorNamespace = "urn:ietf:params:xml:ns:xmpp-stanzas";
const char* PingNamespace = "urn:xmpp:ping";

// Any status other than InMatch or Watching goes out as "idle"; StatusOfWire maps the same three
// words back.
const char* WireName(Status status) {
    switch (status) {
        case Status::InMatch:
            return "match";
        case Status::Watching:
            return "watching";
        default:
            return "idle";
    }
}

// Null or an unknown word gives nothing, which ReadPresence takes to mean the sender is not a
// player.
std::optional<Status> StatusOfWire(const char* name) {
    if (!name) return std::nullopt;
    const std::string text = name;
    if (text == "idle") return Status::Idle;
    if (text == "match") return Status::InMatch;
    if (text == "watching") return Status::Watching;
    return std::nullopt;
}

// Challenge falls to the default here, and ReadMatchMessage matches the same five words by hand,
// so a new kind needs both places.
const char* WireName(MatchKind kind) {
    switch (kind) {
        case MatchKind::Accept:
            return "accept";
        case MatchKind::Decline:
            return "decline";
        case MatchKind::Watch:
            return "watch";
        case MatchKind::WatchAnswer:
            return "watch-answer";
        default:
            return "challenge";
    }
}

// Folds ASCII case byte by byte so the room part of a sender's address compares without regard to
// case; going through unsigned char keeps bytes above 0x7f from reaching tolower as negative
// values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The nickname of an occupant of `room` that sent the stanza, or nothing: the sender must be the
// room itself speaking for one occupant ("room@service/nick").
std::optional<std::string> OccupantNick(xmpp_stanza_t* stanza, const std::string& room) {
    const char* from = xmpp_stanza_get_from(stanza);
    if (!from) return std::nullopt;
    const std::string sender = from;
    // The first slash splits the room address from the nick, so a nick may itself contain slashes;
    // a sender with no slash is the room or a bare address, not an occupant.
    const size_t slash = sender.find('/');
    if (slash == std::string::npos || Lower(sender.substr(0, slash)) != Lower(room)) return std::nullopt;
    std::string nick = sender.substr(slash + 1);
    // Length is counted in bytes, so a 48-byte UTF-8 nick may hold fewer than 48 characters; bytes
    // 0x80 and above pass the control-character check below.
    if (nick.empty() || nick.size() > MaxNickBytes) return std::nullopt;
    if (std::any_of(nick.begin(), nick.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return std::nullopt;
    return nick;
}

// Accepts only a whole decimal in [0, MaxRoundTripMs]: "120" gives 120, while "120ms", "-5", " 7"
// or "70000" give nothing, and a value too large for int fails in from_chars.
std::optional<int> ReadRoundTrip(const char* text) {
    if (!text) return std::nullopt;
    const std::string value = text;
    int ms = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
    if (ec != std::errc() || end != value.data() + value.size() || ms < 0 || ms > MaxRoundTripMs) return std::nullopt;
    return ms;
}

// Deleter that returns text from xmpp_stanza_get_text to the libstrophe context that allocated it.
struct TextFree {
    xmpp_ctx_t* Ctx;
    void operator()(char* text) const { xmpp_free(Ctx, text); }
};

// A null ns leaves the element's namespace unset.
xmpp_stanza_t* Element(xmpp_ctx_t* ctx, const char* name, const char* ns) {
    xmpp_stanza_t* element = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(element, name);
    if (ns) xmpp_stanza_set_ns(element, ns);
    return element;
}

// The 0 asks libstrophe not to clone the child, so the parent takes over the caller's reference,
// and releasing the parent releases the child.
void AddChild(xmpp_stanza_t* parent, xmpp_stanza_t* child) {
    xmpp_stanza_add_child_ex(parent, child, 0);
}
}  // namespace

// Only bytes 0x20 through 0x7e pass; an empty string passes too, so callers check emptiness
// themselves.
bool IsPrintable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

std::optional<Presence> ReadPresence(xmpp_stanza_t* stanza, const std::string& room) {
    const char* name = xmpp_stanza_get_name(stanza);
    if (!name || std::string(name) != "presence") return std::nullopt;
    const std::optional<std::string> nick = OccupantNick(stanza, room);
    if (!nick) return std::nullopt;
    Presence presence;
    presence.Nick = *nick;
    const char* type = xmpp_stanza_get_type(stanza);
    const std::string kind = type ? type : "";
    // A presence of type error is still returned, marked unavailable. Error is set to the first
    // stanza-error condition other than "text", or stays "refused" when the error element is
    // missing or names no condition.
    if (kind == "error") {
        xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(stanza, "error");
        presence.Error = "refused";
        for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c)) {
            const char* ns = xmpp_stanza_get_ns(c);
            const char* condition = xmpp_stanza_get_name(c);
            if (ns && condition && std::string(ns) == StanzaErrorNamespace && std::string(condition) != "text") {
                presence.Error = condition;
                break;
            }
        }
        presence.Available = false;
        return presence;
    }
    // Other types, such as subscribe or probe, are dropped; no type means available, and
    // "unavailable" means the occupant left.
    if (!kind.empty() && kind != "unavailable") return std::nullopt;
    presence.Available = kind.empty();
    // Status code 110 in the muc#user element marks the room's reflection of our own presence.
    if (xmpp_stanza_t* user = xmpp_stanza_get_child_by_name_and_ns(stanza, "x", MucUserNamespace)) {
        for (xmpp_stanza_t* c = xmpp_stanza_get_children(user); c; c = xmpp_stanza_get_next(c)) {
            const char* element = xmpp_stanza_get_name(c);
            const char* code = xmpp_stanza_get_attribute(c, "code");
            if (element && code && std::string(element) == "status" && std::string(code) == "110") presence.Self = true;
        }
    }
    // Player is set only for a known status word; an unknown one leaves it false with State Idle.
    // A missing or malformed rtt leaves RoundTripMs empty without rejecting the presence.
    if (xmpp_stanza_t* game = xmpp_stanza_get_child_by_name_and_ns(stanza, "game", GameNamespace)) {
        const std::optional<Status> status = StatusOfWire(xmpp_stanza_get_attribute(game, "status"));
        presence.Player = status.has_value();
        presence.State = status.value_or(Status::Idle);
        presence.RoundTripMs = ReadRoundTrip(xmpp_stanza_get_attribute(game, "rtt"));
    }
    return presence;
}

std::optional<MatchMessage> ReadMatchMessage(xmpp_stanza_t* stanza, const std::string& room) {
    const char* name = xmpp_stanza_get_name(stanza);
    const char* type = xmpp_stanza_get_type(stanza);
    // Error messages are dropped before the sender is checked; a message with no type passes.
    if (!name || std::string(name) != "message" || (type && std::string(type) == "error")) return std::nullopt;
    const std::optional<std::string> nick = OccupantNick(stanza, room);
    if (!nick) return std::nullopt;
    xmpp_stanza_t* match = xmpp_stanza_get_child_by_name_and_ns(stanza, "match", GameNamespace);
    if (!match) return std::nullopt;
    const char* kind = xmpp_stanza_get_attribute(match, "kind");
    const char* id = xmpp_stanza_get_attribute(match, "id");
    if (!kind || !id) return std::nullopt;
    MatchMessage message;
    message.From = *nick;
    message.Id = id;
    // The id must be 1 to MaxIdBytes bytes of printable ASCII.
    if (message.Id.empty() || message.Id.size() > MaxIdBytes || !IsPrintable(message.Id)) return std::nullopt;
    const std::string wire = kind;
    if (wire == "challenge") message.Kind = MatchKind::Challenge;
    else if (wire == "accept") message.Kind = MatchKind::Accept;
    else if (wire == "decline") message.Kind = MatchKind::Decline;
    else if (wire == "watch") message.Kind = MatchKind::Watch;
    else if (wire == "watch-answer") message.Kind = MatchKind::WatchAnswer;
    else return std::nullopt;
    // The text is released through TextFree on every return path, including the rejections below.
    const std::unique_ptr<char, TextFree> text(xmpp_stanza_get_text(match), TextFree{xmpp_stanza_get_context(stanza)});
    if (text) message.Blob = text.get();
    // An empty blob passes here; the next check decides which kinds may go without one.
    if (message.Blob.size() > MaxBlobBytes || !IsPrintable(message.Blob)) return std::nullopt;
    // A challenge without an offer, or an accept or a watch answer without an answer, cannot start a match.
    if (message.Kind != MatchKind::Decline && message.Kind != MatchKind::Watch && message.Blob.empty())
        return std::nullopt;
    return message;
}

// Matches on id and on either result or error, so a server that refuses the ping still counts as
// answering; the sender is not checked.
bool IsPingReply(xmpp_stanza_t* stanza, const std::string& id) {
    const char* name = xmpp_stanza_get_name(stanza);
    const char* type = xmpp_stanza_get_type(stanza);
    const char* got = xmpp_stanza_get_id(stanza);
    return name && type && got && std::string(name) == "iq" && id == got &&
           (std::string(type) == "result" || std::string(type) == "error");
}

// `occupant` is the room address with our nick. Joining adds the MUC element asking for no
// history, which a later status update leaves out; rtt is written only when known.
xmpp_stanza_t* MakeRoomPresence(xmpp_ctx_t* ctx, const std::string& occupant, Status status,
                                std::optional<int> roundTripMs, bool joining) {
    xmpp_stanza_t* presence = xmpp_presence_new(ctx);
    xmpp_stanza_set_to(presence, occupant.c_str());
    if (joining) {
        // No chat history: the lobby has nothing to catch up on.
        xmpp_stanza_t* muc = Element(ctx, "x", MucNamespace);
        xmpp_stanza_t* history = Element(ctx, "history", nullptr);
        xmpp_stanza_set_attribute(history, "maxstanzas", "0");
        AddChild(muc, history);
        AddChild(presence, muc);
    }
    xmpp_stanza_t* game = Element(ctx, "game", GameNamespace);
    xmpp_stanza_set_attribute(game, "status", WireName(status));
    if (roundTripMs) xmpp_stanza_set_attribute(game, "rtt", std::to_string(*roundTripMs).c_str());
    AddChild(presence, game);
    return presence;
}

// Type unavailable with no game element tells the room we leave.
xmpp_stanza_t* MakeLeavePresence(xmpp_ctx_t* ctx, const std::string& occupant) {
    xmpp_stanza_t* presence = xmpp_presence_new(ctx);
    xmpp_stanza_set_to(presence, occupant.c_str());
    xmpp_stanza_set_type(presence, "unavailable");
    return presence;
}

// Sent as type chat to one occupant. An empty blob, as a decline or watch may have, gets no text
// node, which ReadMatchMessage accepts for those kinds.
xmpp_stanza_t* MakeMatchMessage(xmpp_ctx_t* ctx, const std::string& occupant, const MatchMessage& message) {
    xmpp_stanza_t* stanza = xmpp_message_new(ctx, "chat", occupant.c_str(), nullptr);
    xmpp_stanza_t* match = Element(ctx, "match", GameNamespace);
    xmpp_stanza_set_attribute(match, "kind", WireName(message.Kind));
    xmpp_stanza_set_attribute(match, "id", message.Id.c_str());
    if (!message.Blob.empty()) {
        xmpp_stanza_t* text = xmpp_stanza_new(ctx);
        xmpp_stanza_set_text(text, message.Blob.c_str());
        AddChild(match, text);
    }
    AddChild(stanza, match);
    return stanza;
}

// An iq get carrying the ping element; the caller keeps `id` to recognise the answer with
// IsPingReply.
xmpp_stanza_t* MakePing(xmpp_ctx_t* ctx, const std::string& server, const std::string& id) {
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", id.c_str());
    xmpp_stanza_set_to(iq, server.c_str());
    AddChild(iq, Element(ctx, "ping", PingNamespace));
    return iq;
}

}  // namespace talvara::lobby
