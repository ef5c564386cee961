#pragma once
// One online session, from the connection to the last rematch: a handshake that both sides run the
// same game, the host's word on which fight comes next, and a channel per fight, so that one
// fight's late datagrams never reach the next. Every datagram starts with its channel: 0 for this
// link's own packets, then the fight's number. Once the handshake has agreed the session's keys,
// every datagram is sealed (datagram_seal.h) and anything unsealed is dropped.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/datagram_seal.h"
#include "net/packets.h"
#include "net/round_trip.h"
#include "net/transport.h"

namespace talvara::net {

struct LinkConfig {
    bool Host = true;  // the host is player 1 and chooses the fights
    uint64_t BuildId = 0;
    uint64_t DataHash = 0;
};

class SessionLink;

// The datagrams of one fight, for its rollback session.
class FightChannel final : public Transport {
public:
    void Send(std::span<const uint8_t> datagram) override;
    std::optional<std::vector<uint8_t>> Receive() override;
    int64_t NowUs() const override;
    int64_t ArrivedUs() const override { return arrivedUs_; }

private:
    friend class SessionLink;
    explicit FightChannel(SessionLink& link) : link_(link) {}
    SessionLink& link_;
    int64_t arrivedUs_ = 0;
};

class SessionLink {
public:
    SessionLink(const LinkConfig& config, Transport& transport);

    // Reads and sorts what arrived, and keeps the handshake and the host's setup going. Once a frame.
    void Service(int64_t nowMs);
    bool Ready() const { return ready_ && problem_.empty(); }
    // Why the session is over, for the player; empty while it goes on.
    const std::string& Problem() const { return problem_; }
    // The problem is that the two sides run different versions.
    bool Mismatch() const { return mismatch_; }
    int LocalPlayer() const { return config_.Host ? 1 : 2; }

    // The host starts the next fight; the one who joined takes it from here.
    void StartFight(SetupPacket setup);
    std::optional<SetupPacket> TakeSetup();
    uint8_t NextMatch() const { return static_cast<uint8_t>(match_ % 255 + 1); }
    Transport& Channel() { return channel_; }
    // Tells the peer this side leaves the session.
    void Leave();

    // The character selection: where this side's cursor stands, sent until a fight starts, and the
    // other side's, as last heard.
    void SetPick(const PickPacket& pick);
    std::optional<PickPacket> PeerPick() const { return peerPick_; }

    uint64_t Dropped() const { return drops_.Total() + stale_; }
    const DropCounts& Drops() const { return drops_; }
    // The share of the peer's datagrams lost on the way here, the game's own, counted since the handshake.
    double Loss() const { return seal_.Loss(); }
    // The round trip to the peer in ms, from the times on the link's hellos; 0 before the first.
    int RoundTripMs() const { return meter_.RoundTripMs(); }
    // The peer's hello has come: it is the game, not a stranger that only connected.
    bool HeardPeer() const { return helloReceived_; }

private:
    friend class FightChannel;
    void Sort(std::span<const uint8_t> datagram, bool sealed, int64_t arrivedUs);
    void Receive(const Packet& packet, int64_t arrivedUs);
    void ReceiveHello(const HelloPacket& hello, int64_t arrivedUs);
    // Sealed once both sides are ready; before, only hellos and a goodbye go, in the clear.
    void Post(uint8_t channel, std::span<const uint8_t> packet);
    void SendLink(const Packet& packet);
    void End(const std::string& problem);

    LinkConfig config_;
    Transport& transport_;
    FightChannel channel_;
    std::deque<std::pair<std::vector<uint8_t>, int64_t>> fightDatagrams_;  // with their arrival
    uint8_t match_ = 0;  // the fight the channel carries; 0 before the first
    bool matchHeard_ = false;  // a datagram of this fight came from the peer
    std::optional<SetupPacket> setup_, unread_;
    std::optional<PickPacket> pick_, peerPick_;
    int64_t lastPickMs_ = -1000000;
    DatagramSeal seal_;
    RoundTripMeter meter_;
    bool helloReceived_ = false, helloSeen_ = false, sealedHeard_ = false, ready_ = false;
    std::string problem_;
    bool mismatch_ = false;
    int64_t nowMs_ = 0, lastHelloMs_ = -1000000, lastSetupMs_ = -1000000;
    std::optional<int64_t> lastHeardMs_;
    DropCounts drops_;
    uint64_t stale_ = 0;
};

}  // namespace talvara::net
