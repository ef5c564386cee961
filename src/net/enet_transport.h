#pragma once
// The game's transport: ENet over UDP, one peer only. A host takes the first machine that connects;
// others wait behind it until the session keeps it (they are then turned away with a reason they
// can show) or drops it (the next takes its place). Datagrams go unreliable and unsequenced, since
// the rollback session resends what matters itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "net/watch_wire.h"
#include "net/transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace talvara::net {

constexpr uint16_t DefaultPort = 7600;
// Sent with the connection, so that a host takes only the game's own calls. The same in every
// version: another version is told as such by the session's hello, not turned away here.
constexpr uint32_t ConnectTag = 0x7A1A0000u;
// A spectator's call: it never takes the player's place, and a host takes a few of them at once.
constexpr uint32_t WatchTag = 0x7A1A5700u;
// A caller that has not finished ENet's own handshake by then is forgotten, and so is one turned
// away that has not taken its answer: neither holds a place the real player needs.
constexpr uint32_t HalfOpenMs = 2000;
// A joiner gives up on a host that does not answer after this long.
constexpr uint32_t JoinGiveUpMs = 5000;

// A network failure to tell the player about, naming the address or port.
class NetError : public std::runtime_error {
public:
    explicit NetError(const std::string& message) : std::runtime_error(message) {}
};

class EnetTransport final : public Transport, public SpectatorWire {
public:
    // Waits on `port` (0: any free one) for the other player.
    static std::unique_ptr<EnetTransport> Host(uint16_t port);
    // Calls the host at `address` (a name or numbers) on `port`.
    static std::unique_ptr<EnetTransport> Join(const std::string& address, uint16_t port);
    // Calls the host at `address` on `port` as a spectator.
    static std::unique_ptr<EnetTransport> Watch(const std::string& address, uint16_t port);
    ~EnetTransport() override;

    // Handles what ENet has for us: connections, departures and datagrams. Once a frame at least;
    // `waitMs` lets a caller with nothing else to do wait for the network.
    void Service(uint32_t waitMs = 0);
    bool Connected() const { return connected_; }
    uint16_t Port() const;
    // The other player's address and port, once connected.
    std::string PeerName() const;
    // Why there is no connection any more, or none came: empty while all is well.
    const std::string& Problem() const { return problem_; }
    uint64_t Refused() const { return refused_; }
    // Spectators turned away because the match had all it takes.
    uint64_t SpectatorsRefused() const { return spectatorsRefused_; }
    // What this machine has sent on the wire: datagrams, and their bytes with ENet's, UDP's and
    // IPv4's headers.
    uint64_t DatagramsSent() const;
    uint64_t WireBytesSent() const;
    // How many callers have been the peer so far: a new one starts a new handshake.
    uint64_t PeersTaken() const { return peersTaken_; }
    // The session has shaken hands with the peer: every other caller is turned away from now on.
    void KeepPeer();
    // The peer never said a word of the game: it goes, and the next caller waiting takes its place.
    void DropPeer();

    void Send(std::span<const uint8_t> datagram) override;
    std::optional<std::vector<uint8_t>> Receive() override;
    int64_t ArrivedUs() const override { return lastArrivedUs_; }

    std::optional<SpectatorWire::Datagram> ReceiveFromSpectator() override;
    void SendToSpectator(uint32_t spectator, std::span<const uint8_t> datagram) override;
    void DropSpectator(uint32_t spectator) override;
    std::vector<uint32_t> Spectators() const override;

    // A datagram ENet read, and when the system says it reached this machine.
    struct Read {
        std::vector<uint8_t> Bytes;
        int64_t ArrivedUs;
    };

private:
    EnetTransport(ENetHost* host, ENetPeer* peer);
    static std::unique_ptr<EnetTransport> Call(const std::string& address, uint16_t port, uint32_t tag);
    void TakeSpectator(ENetPeer* peer);
    struct SpectatorPeer {
        uint32_t Number;
        ENetPeer* Peer;
        std::deque<std::vector<uint8_t>> Arrived;
    };
    std::vector<SpectatorPeer>::iterator SpectatorOf(const ENetPeer* peer);
    void Refuse(ENetPeer* peer);
    void TakeNextCaller();
    void ForgetHalfOpen();
    void GiveUpCalling();
    int64_t ArrivalOf(const uint8_t* packet, size_t size) const;

    ENetHost* host_;
    ENetPeer* peer_;  // the one peer, or the host a joiner calls
    bool connected_ = false;
    bool kept_ = false;
    bool watching_ = false;  // this side called as a spectator
    std::deque<ENetPeer*> waiting_;  // callers behind the peer the session has not kept yet
    std::unordered_map<ENetPeer*, std::pair<uint32_t, uint32_t>> unfinished_;  // connect id, since
    uint64_t peersTaken_ = 0;
    std::optional<uint32_t> callingSinceMs_;  // a joiner's call, on ENet's clock, until answered
    std::string problem_;
    std::vector<Read> read_;  // by this Service, for the arrival of each packet in them
    std::deque<Read> arrived_;  // the packets, with the arrival of the datagram that held each
    int64_t lastArrivedUs_ = 0;
    uint64_t refused_ = 0;
    std::vector<SpectatorPeer> spectators_;
    uint32_t lastSpectator_ = 0;
    uint64_t spectatorsRefused_ = 0;
};

}  // namespace talvara::net
