#pragma once
// Getting two machines behind home routers connected, with no address typed: the host asks its
// router for a port mapping, both sides gather their candidates and hand them over as a connection
// offer and its answer (through the lobby, or two files: offer_exchange.h), and ICE finds the
// path, direct, through the mapping or relayed by TURN.
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "net/traversal/datagram_bridge.h"
#include "net/traversal/ice_agent.h"
#include "net/traversal/offer_exchange.h"
#include "net/traversal/port_mapping.h"

namespace talvara::net::traversal {

struct TraversalSetup {
    bool Host = false;
    std::shared_ptr<OfferExchange> Exchange;
    IceServers Servers;
    // The host of a match asks its router for a port mapping; paths for its spectators go without.
    bool MapPort = true;
};

// The servers from the settings' texts, "HOST" or "HOST:PORT"; throws NetError naming a bad one.
IceServers ServersFromSettings(const std::string& stun, const std::string& turn, const std::string& turnUser,
                               const std::string& turnPassword);

class Traversal {
public:
    // Throws NetError naming a server that cannot be found.
    explicit Traversal(TraversalSetup setup);
    // Gives the router's mapping back and traces what the path carried.
    ~Traversal();

    void Service(int64_t nowMs);
    // A path answers: the ENet session may start over the bridge.
    bool Ready() const { return step_ == Step::Ready; }
    // Why no path can be had; empty while all is well.
    const std::string& Problem() const { return problem_; }
    // What the player sees while waiting.
    std::string Status() const;
    // "direct", "mapped" or "relayed", once ready.
    const std::string& Path() const { return path_; }
    const std::string& PeerName() const { return peer_; }
    // Where the other side's line comes from, as Status says it.
    std::string Where() const { return setup_.Exchange->Where(!setup_.Host); }
    uint16_t BridgePort() const { return bridge_.Port(); }
    void Attach(uint16_t gamePort) { bridge_.Attach(gamePort); }

private:
    enum class Step { Gathering, Exchanging, Checking, Ready, Failed };
    void Gather();
    void Exchange(int64_t nowMs);
    void Check(int64_t nowMs);
    void Fail(const std::string& problem);
    void WriteOwn(bool answer);
    bool ReadOther();
    void ChoosePath();

    TraversalSetup setup_;
    std::unique_ptr<IceAgent> agent_;
    DatagramBridge bridge_;
    std::future<std::unique_ptr<PortMapping>> asking_;
    std::unique_ptr<PortMapping> mapping_;
    Step step_ = Step::Gathering;
    std::string problem_, path_, peer_, turnProblem_;
    bool turnChecked_ = false, mappingAsked_ = false;
    int64_t checkingSinceMs_ = -1;
    int64_t lastLookMs_ = -1;
};

}  // namespace talvara::net::traversal
