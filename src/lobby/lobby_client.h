#pragma once
// The lobby: where players find each other, on any standard XMPP server. The game is a client
// through libstrophe: one connection, logged in anonymously with a nickname or with an account, TLS
// checked against the system's certificate authorities or a file of them, in one multi-user chat
// room at a time. Presences carry each player's status; challenges, answers and private matches
// are messages between occupants (lobby_stanzas.h). What happens comes out as news for the lobby
// screen. Nothing here blocks on the network, but for resolving the server's name.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lobby/external_services.h"
#include "lobby/lobby_stanzas.h"

typedef struct _xmpp_conn_t xmpp_conn_t;

namespace talvara::lobby {

struct LobbyConfig {
    std::string Server;  // DOMAIN, or DOMAIN:PORT to skip the domain's SRV records
    std::string Room;    // the lobby room's address; empty: lobby@rooms.DOMAIN
    std::string Nickname;
    std::string Account, Password;  // no account: anonymous login
    std::string CaFile;             // no file: the system's store
};

struct LobbyNews {
    // Player: someone came or changed status once we are in the room; Joined brings those before.
    // Services: the server's answer about its STUN and TURN servers, which comes before Joined.
    enum class Kind { Connected, Unreachable, Joined, Player, Left, Match, Closed, Services };
    Kind Type = Kind::Connected;
    std::string Nick;    // the player it is about
    std::string Text;    // why, for Unreachable and Closed
    MatchMessage Match;  // for Match
};

class LobbyClient {
public:
    // A lobby that has not let us in by then says so.
    static constexpr int64_t ReachLimitMs = 5000;

    explicit LobbyClient(LobbyConfig config);
    ~LobbyClient();  // leaves the room and closes the connection
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // Connects, then enters `room` (empty: the lobby room).
    void Start(int64_t nowMs, const std::string& room = "");
    void Service(int64_t nowMs);
    std::vector<LobbyNews> TakeNews();

    // Leaves the room it is in for another (empty: the lobby room).
    void EnterRoom(const std::string& room);
    void SetStatus(Status status);
    void Send(const std::string& nick, const MatchMessage& message);

    bool Connected() const { return connected_; }
    bool InRoom() const { return inRoom_; }
    const std::string& Room() const { return room_; }
    const std::string& Nick() const { return nick_; }
    // Everyone in the game in the room but us, by nickname.
    const std::map<std::string, Presence>& Players() const { return players_; }
    std::optional<int> RoundTripMs() const { return roundTripMs_; }
    // The STUN and TURN servers the lobby's server hands out, once it has answered.
    const ExternalServices& Services() const { return services_; }
    const std::string& ServerName() const { return config_.Server; }
    // The room address of a room's local part on this lobby's room service.
    std::string RoomAddress(const std::string& local) const;

private:
    // libstrophe's callbacks, in lobby_client.cpp with the library's types.
    friend struct LobbyCallbacks;
    void Fail(LobbyNews::Kind kind, const std::string& why);
    void Join();
    void Tell(LobbyNews news) { news_.push_back(std::move(news)); }

    LobbyConfig config_;
    std::string domain_;
    uint16_t port_ = 0;
    xmpp_ctx_t* ctx_ = nullptr;
    xmpp_conn_t* conn_ = nullptr;
    bool connected_ = false, inRoom_ = false, ended_ = false;
    std::string room_, nick_;
    int nickTries_ = 0;
    Status status_ = Status::Idle;
    std::string untrusted_;  // why TLS refused the server's certificate
    int64_t nowMs_ = 0, startMs_ = 0, pingSentMs_ = 0;
    std::string pingId_;
    std::optional<int> roundTripMs_;
    std::string servicesId_;
    ExternalServices services_;
    std::map<std::string, Presence> players_;
    std::vector<LobbyNews> news_;
};

}  // namespace talvara::lobby
