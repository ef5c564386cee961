#pragma once
// ICE through libnice: gathers this machine's candidates (its own addresses, the address a STUN
// server sees, a TURN relay), checks pairs with the other side's and keeps the best that answers;
// a relay is the path only when nothing direct does. The agent's GLib context is our own, turned
// without blocking from the game's loop.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/traversal/connection_offer.h"

typedef struct _NiceAgent NiceAgent;
typedef struct _GMainContext GMainContext;

namespace talvara::net::traversal {

struct Server {
    std::string Host;  // a name or numbers
    uint16_t Port = 3478;
    bool Given() const { return !Host.empty(); }
    std::string Name() const { return Host + ":" + std::to_string(Port); }
};

struct IceServers {
    Server Stun, Turn;
    std::string TurnUser, TurnPassword;
};

class IceAgent {
public:
    // The host's agent controls the checks. Throws NetError when a server's name does not resolve.
    IceAgent(bool controlling, const IceServers& servers);
    ~IceAgent();
    IceAgent(const IceAgent&) = delete;
    IceAgent& operator=(const IceAgent&) = delete;

    void Service();
    bool Gathered() const { return gathered_; }
    bool Connected() const { return connected_; }
    bool Failed() const { return failed_; }
    // The local port of the first host candidate: the one a router mapping forwards to.
    uint16_t HostPort() const;
    // This side's credentials and candidates, best first, with `mapped` among them.
    ConnectionOffer LocalOffer(bool answer, const std::optional<Candidate>& mapped) const;
    // Whether gathering found a candidate of that kind (reflexive: one a STUN or TURN server saw).
    bool Has(CandidateKind kind) const;
    void SetRemote(const ConnectionOffer& remote);

    void Send(std::span<const uint8_t> datagram);
    std::optional<std::vector<uint8_t>> Receive();

    // The pair in use, once connected.
    struct Pair {
        CandidateKind Local = CandidateKind::Host, Remote = CandidateKind::Host;
        std::string LocalAddress, RemoteAddress;
    };
    std::optional<Pair> Selected() const;

private:
    static void OnGathered(NiceAgent*, unsigned stream, void* self);
    static void OnState(NiceAgent*, unsigned stream, unsigned component, unsigned state, void* self);
    static void OnReceive(NiceAgent*, unsigned stream, unsigned component, unsigned length, char* bytes, void* self);

    GMainContext* context_;
    NiceAgent* agent_;
    unsigned stream_ = 0;
    bool gathered_ = false, connected_ = false, failed_ = false;
    std::vector<std::string> remoteMapped_;  // the other side's router mappings, "address:port"
    std::deque<std::vector<uint8_t>> arrived_;
};

}  // namespace talvara::net::traversal
