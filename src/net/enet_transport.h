#pragma once
// The game's transport: ENet over UDP, one peer only. A host takes the first machine that connects
// and turns any other away with a reason it can show; datagrams go unreliable and unsequenced, since
// the rollback session resends what matters itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "net/transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace talvara::net {

constexpr uint16_t DefaultPort = 7600;

// A network failure to tell the player about, naming the address or port.
class NetError : public std::runtime_error {
public:
    explicit NetError(const std::string& message) : std::runtime_error(message) {}
};

class EnetTransport final : public Transport {
public:
    // Waits on `port` (0: any free one) for the other player.
    static std::unique_ptr<EnetTransport> Host(uint16_t port);
    // Calls the host at `address` (a name or numbers) on `port`.
    static std::unique_ptr<EnetTransport> Join(const std::string& address, uint16_t port);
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

    void Send(std::span<const uint8_t> datagram) override;
    std::optional<std::vector<uint8_t>> Receive() override;

private:
    EnetTransport(ENetHost* host, ENetPeer* peer);
    ENetHost* host_;
    ENetPeer* peer_;  // the one peer, or the host a joiner calls
    bool connected_ = false;
    std::string problem_;
    std::deque<std::vector<uint8_t>> arrived_;
    uint64_t refused_ = 0;
};

}  // namespace talvara::net
