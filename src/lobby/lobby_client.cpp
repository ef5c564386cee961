/*
 * Keeps one XMPP connection to the lobby through libstrophe and turns its events into news. Start
 * connects. Service, called regularly with the time, runs the event loop once without waiting and
 * checks the reach limit. On connecting, the client asks for the STUN and TURN services and sends
 * a ping. Only the ping's reply leads to Join, which enters the room. After that, presence and
 * message handlers keep players_ up to date and queue news, which TakeNews hands out. Fail ends
 * the client for good.
 */
#include "lobby/lobby_client.h"

#include <strophe.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace talvara::lobby {

// Static functions that libstrophe calls with this client as their last argument. As a friend,
// they update the client's private state directly.
struct LobbyCallbacks {
    static void OnConnection(xmpp_conn_t*, xmpp_conn_event_t event, int error, xmpp_stream_error_t*, void* self);
    static int OnPresence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self);
    static int OnMessage(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self);
    static int OnPing(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self);
    static int OnServices(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self);
    static int OnUntrusted(const xmpp_tlscert_t* cert, const char* const why);
};

namespace {
// The certificate callback carries nothing of ours: it comes while this client runs the connection.
thread_local LobbyClient* running = nullptr;

struct StanzaRelease {
    void operator()(xmpp_stanza_t* stanza) const { xmpp_stanza_release(stanza); }
};

// The stanza is released when this function returns, so callers give up their stanza by passing it
// in.
void SendAndRelease(xmpp_conn_t* conn, xmpp_stanza_t* stanza) {
    std::unique_ptr<xmpp_stanza_t, StanzaRelease> owned(stanza);
    xmpp_send(conn, stanza);
}
}  // namespace

LobbyClient::LobbyClient(LobbyConfig config) : config_(std::move(config)) {
    // The server text is split at its last colon. For example, "example.org:5223" gives the domain
    // example.org and port 5223. Without a colon, the whole text is the domain and the port stays
    // 0.
    const size_t colon = config_.Server.rfind(':');
    domain_ = config_.Server.substr(0, colon);
    if (colon != std::string::npos) port_ = static_cast<uint16_t>(std::atoi(config_.Server.c_str() + colon + 1));
    nick_ = config_.Nickname;
}

LobbyClient::~LobbyClient() {
    if (!conn_) return;
    if (connected_) {
        if (inRoom_) SendAndRelease(conn_, MakeLeavePresence(ctx_, room_ + "/" + nick_));
        // Long enough to hand the goodbye to the socket, never long enough to hold up the game.
        xmpp_disconnect(conn_);
        // Each pass waits at most 1 ms. The disconnect event clears connected_ and ends the loop
        // early.
        for (int i = 0; i < 10 && connected_; ++i) xmpp_run_once(ctx_, 1);
    }
    xmpp_conn_release(conn_);
    xmpp_ctx_free(ctx_);
}

std::string LobbyClient::RoomAddress(const std::string& local) const {
    if (local.empty() && !config_.Room.empty()) return config_.Room;
    return (local.empty() ? "lobby" : local) + "@rooms." + domain_;
}

void LobbyClient::Start(int64_t nowMs, const std::string& room) {
    static std::once_flag initialised;
    // libstrophe is set up once per process, however many clients start.
    std::call_once(initialised, xmpp_initialize);
    nowMs_ = startMs_ = nowMs;
    room_ = RoomAddress(room);
    ctx_ = xmpp_ctx_new(nullptr, nullptr);
    conn_ = xmpp_conn_new(ctx_);
    xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_MANDATORY_TLS);
    if (!config_.CaFile.empty()) xmpp_conn_set_cafile(conn_, config_.CaFile.c_str());
    xmpp_conn_set_certfail_handler(conn_, LobbyCallbacks::OnUntrusted);
    // A bare domain logs in anonymously.
    xmpp_conn_set_jid(conn_, config_.Account.empty() ? domain_.c_str() : config_.Account.c_str());
    if (!config_.Account.empty()) xmpp_conn_set_pass(conn_, config_.Password.c_str());
    // With port 0, no host is passed, so libstrophe finds the server from the domain. An empty
    // domain or a failed start ends the client at once.
    if (domain_.empty() ||
        xmpp_connect_client(conn_, port_ ? domain_.c_str() : nullptr, port_, LobbyCallbacks::OnConnection, this) != XMPP_EOK)
        Fail(LobbyNews::Kind::Unreachable, "cannot reach the lobby at " + config_.Server);
}

void LobbyClient::Service(int64_t nowMs) {
    nowMs_ = nowMs;
    if (!conn_ || ended_) return;
    // Set only while the loop runs, so that OnUntrusted, which carries no client, can find this
    // one.
    running = this;
    xmpp_run_once(ctx_, 0);
    running = nullptr;
    // After ReachLimitMs, for example 5000 ms after starting, a client that is still not connected
    // fails as Unreachable.
    if (!ended_ && !inRoom_ && nowMs - startMs_ >= ReachLimitMs && !connected_)
        Fail(LobbyNews::Kind::Unreachable, "the lobby at " + config_.Server + " does not answer");
}

std::vector<LobbyNews> LobbyClient::TakeNews() {
    std::vector<LobbyNews> news;
    // Swapping hands out the queued news and leaves the queue empty.
    news.swap(news_);
    return news;
}

void LobbyClient::Fail(LobbyNews::Kind kind, const std::string& why) {
    // Only the first failure counts. Later calls queue nothing and do not disconnect again.
    if (ended_) return;
    ended_ = true;
    inRoom_ = false;
    players_.clear();
    if (conn_ && (connected_ || xmpp_conn_is_connecting(conn_))) xmpp_disconnect(conn_);
    Tell({kind, "", why, {}});
}

void LobbyCallbacks::OnConnection(xmpp_conn_t*, xmpp_conn_event_t event, int error, xmpp_stream_error_t*, void* self) {
    auto& client = *static_cast<LobbyClient*>(self);
    // The handlers are added only once the connection is up, so no presence or message arrives
    // before it.
    if (event == XMPP_CONN_CONNECT) {
        client.connected_ = true;
        xmpp_handler_add(client.conn_, OnPresence, nullptr, "presence", nullptr, self);
        xmpp_handler_add(client.conn_, OnMessage, nullptr, "message", nullptr, self);
        client.Tell({LobbyNews::Kind::Connected, "", "", {}});
        // Asked first, so that the STUN and TURN servers are known before anyone can be challenged.
        client.servicesId_ = "services-" + std::to_string(client.nowMs_);
        // Both ids are built from the same time and differ only in their prefixes.
        xmpp_id_handler_add(client.conn_, OnServices, client.servicesId_.c_str(), self);
        SendAndRelease(client.conn_, MakeServicesRequest(client.ctx_, client.domain_, client.servicesId_));
        // The round trip to the server, which every player's presence carries, comes before the room.
        client.pingId_ = "ping-" + std::to_string(client.nowMs_);
        client.pingSentMs_ = client.nowMs_;
        xmpp_id_handler_add(client.conn_, OnPing, client.pingId_.c_str(), self);
        SendAndRelease(client.conn_, MakePing(client.ctx_, client.domain_, client.pingId_));
        return;
    }
    // A drop after connecting is a closed lobby. A drop before connecting is an unreachable one.
    const bool was = client.connected_;
    client.connected_ = false;
    if (was) return client.Fail(LobbyNews::Kind::Closed, "the lobby at " + client.config_.Server + " closed the connection");
    // The reason is chosen in order: a refused certificate first, then the system error, then a
    // refused login.
    std::string why = "cannot reach the lobby at " + client.config_.Server;
    if (!client.untrusted_.empty()) why += ": its certificate is not trusted (" + client.untrusted_ + ")";
    else if (error) why += std::string(": ") + std::strerror(error);
    else why += ": it did not let us in";
    client.Fail(LobbyNews::Kind::Unreachable, why);
}

int LobbyCallbacks::OnUntrusted(const xmpp_tlscert_t*, const char* const why) {
    // Only the first reason is kept. Returning 0 makes libstrophe refuse the certificate.
    if (running && running->untrusted_.empty()) running->untrusted_ = why ? why : "unknown reason";
    return 0;
}

int LobbyCallbacks::OnPing(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto& client = *static_cast<LobbyClient*>(self);
    // Returning 1 keeps the handler waiting for the reply. Returning 0 removes it once the reply
    // has come.
    if (!IsPingReply(stanza, client.pingId_)) return 1;
    // The time is measured against nowMs_, the time of the latest Service call, and is capped at
    // MaxRoundTripMs.
    client.roundTripMs_ = static_cast<int>(std::min<int64_t>(client.nowMs_ - client.pingSentMs_, MaxRoundTripMs));
    client.Join();
    return 0;
}

int LobbyCallbacks::OnServices(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto& client = *static_cast<LobbyClient*>(self);
    const std::optional<ExternalServices> services = ReadExternalServices(stanza, client.domain_);
    // A stanza that is not a services answer keeps the handler waiting.
    if (!services) return 1;
    client.services_ = *services;
    client.Tell({LobbyNews::Kind::Services, "", "", {}});
    return 0;
}

void LobbyClient::Join() {
    // The client counts as out of the room until the room sends back our own presence, and the
    // player list is rebuilt from the presences that follow.
    inRoom_ = false;
    players_.clear();
    SendAndRelease(conn_, MakeRoomPresence(ctx_, room_ + "/" + nick_, status_, roundTripMs_, true));
}

void LobbyClient::EnterRoom(const std::string& room) {
    const std::string next = RoomAddress(room);
    if (connected_ && inRoom_) SendAndRelease(conn_, MakeLeavePresence(ctx_, room_ + "/" + nick_));
    room_ = next;
    nickTries_ = 0;
    nick_ = config_.Nickname;
    inRoom_ = false;
    players_.clear();
    // Without a measured round trip, the join waits for OnPing, which enters room_ as it is now.
    if (connected_ && roundTripMs_) Join();
}

void LobbyClient::SetStatus(Status status) {
    if (status == status_) return;
    status_ = status;
    // Outside a room, the new status is only stored, and the next Join carries it.
    if (inRoom_) SendAndRelease(conn_, MakeRoomPresence(ctx_, room_ + "/" + nick_, status_, roundTripMs_, false));
}

void LobbyClient::Send(const std::string& nick, const MatchMessage& message) {
    // Messages go to an occupant's address in the current room, and nothing is sent while out of
    // the room.
    if (inRoom_) SendAndRelease(conn_, MakeMatchMessage(ctx_, room_ + "/" + nick, message));
}

int LobbyCallbacks::OnPresence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto& client = *static_cast<LobbyClient*>(self);
    const std::optional<Presence> presence = ReadPresence(stanza, client.room_);
    if (!presence) return 1;
    if (!presence->Error.empty()) {
        // Someone else has our nickname there: try it with a digit after it.
        if (presence->Error == "conflict" && !client.inRoom_ && ++client.nickTries_ < 10) {
            // The tries give Nick2 up to Nick10. A tenth conflict fails the ++ test and falls to
            // the refusal below.
            client.nick_ = client.config_.Nickname + std::to_string(client.nickTries_ + 1);
            client.Join();
        } else if (!client.inRoom_) {
            // Errors that arrive after we are in the room are ignored.
            client.Fail(LobbyNews::Kind::Closed, "the lobby's room " + client.room_ + " refused us (" + presence->Error + ")");
        }
        return 1;
    }
    if (presence->Self) {
        if (!presence->Available) return 1;
        // Joined is queued once, and the nickname the room reports is adopted, since the room may
        // have changed it.
        if (!client.inRoom_) client.Tell({LobbyNews::Kind::Joined, presence->Nick, client.room_, {}});
        client.inRoom_ = true;
        client.nick_ = presence->Nick;
        return 1;
    }
    if (presence->Available && presence->Player) {
        // A presence from a player already listed replaces the stored one, so a status change also
        // brings Player news.
        client.players_[presence->Nick] = *presence;
        // Those the room lists before letting us in come with the news of our arrival.
        if (client.inRoom_) client.Tell({LobbyNews::Kind::Player, presence->Nick, "", {}});
    } else if (client.players_.erase(presence->Nick)) {
        // Left is queued only for a nickname that was listed, so other unavailable presences are
        // ignored.
        client.Tell({LobbyNews::Kind::Left, presence->Nick, "", {}});
    }
    return 1;
}

int LobbyCallbacks::OnMessage(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
    auto& client = *static_cast<LobbyClient*>(self);
    // Only messages read as match messages become news. Returning 1 keeps the handler for every
    // message.
    if (std::optional<MatchMessage> match = ReadMatchMessage(stanza, client.room_))
        client.Tell({LobbyNews::Kind::Match, match->From, "", std::move(*match)});
    return 1;
}

}  // namespace talvara::lobby
