#pragma once
// The online session this run is in, if any: the ENet connection, the session link over it, and the
// player's choices for it. The online screen starts and ends it; the fight screen plays its fights.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/enet_transport.h"
#include "net/session_link.h"
#include "net/watcher_hub.h"
#include "net/traversal/traversal.h"

namespace talvara::net {

// The input delay that keeps stalls rare at this round trip: the other side's inputs are due a
// one-way trip late, and the prediction window and the delay between them cover that, with a margin
// for lost and late datagrams.
int AutomaticInputDelay(int roundTripMs);

class OnlineSession {
public:
    static OnlineSession& Get();

    // Throw NetError naming the port or address when the network refuses.
    void Host(uint16_t port);
    void Join(const std::string& address, uint16_t port);
    // Across routers: the path is found first, and the session then starts over it.
    void Traverse(traversal::TraversalSetup setup);
    // Still finding the path: there is no link yet.
    bool Traversing() const { return traversal_ && !link_; }
    const traversal::Traversal* Path() const { return traversal_.get(); }
    // The other player's address, and the path to it when one was found.
    std::string PeerName() const;
    // Lets ENet and the link do their work; once a frame, fights included.
    void Service(int64_t nowMs);
    // Leaves the session, telling the peer, and keeps why it ended for the menu to show.
    void End(const std::string& why);

    bool Active() const { return link_ != nullptr; }
    SessionLink& Link() { return *link_; }
    EnetTransport& Connection() { return *transport_; }
    // The host's spectators; none on the side that joined.
    SpectatorHub* Spectators() { return spectators_.get(); }
    bool Hosting() const { return hosting_; }
    std::string Address() const { return address_; }

    // The player's input delay in passes; none: chosen for each fight from the measured ping.
    std::optional<int> ManualDelay;
    // The delay of this fight (or the next), as ChooseDelay last chose it.
    int FightDelay = 2;
    int ChooseDelay();
    // The round trip to the other player in ms, from the times the datagrams carry; 0 before the first.
    int RoundTripMs() const;
    // What the players see before a fight: the ping, the share of the other side's datagrams lost
    // and the delay the next fight will use.
    std::string Figures() const;
    // The share of the other side's datagrams lost on the way here; 0 without a session.
    double Loss() const { return Active() ? link_->Loss() : 0; }
    std::optional<int32_t> DesyncAt;  // a fault for tests: this side goes out of step at that pass
    std::string LastProblem;          // why the last session ended, until the player has seen it
    std::string LastResult;           // how the last fight ended, for the selection of the next

    // What both sides must share: the build and the data files the fights are made of.
    static uint64_t BuildId();
    static uint64_t DataHash();

private:
    void Start(std::unique_ptr<EnetTransport> transport, bool host, std::string address);
    // A host's caller that has not said hello within the silence rule's time is not the game: it goes.
    void WatchCaller(int64_t nowMs);

    // Before the transport, so that it goes after it: ENet's goodbye leaves through its bridge.
    std::unique_ptr<traversal::Traversal> traversal_;
    std::unique_ptr<EnetTransport> transport_;
    std::unique_ptr<SessionLink> link_;
    std::unique_ptr<SpectatorHub> spectators_;  // on the transport, so before it goes
    bool hosting_ = false;
    std::string address_;
    uint64_t linkedPeer_ = 0;  // the caller the link shakes hands with, by the transport's count
    int64_t peerSinceMs_ = 0;
};

}  // namespace talvara::net
