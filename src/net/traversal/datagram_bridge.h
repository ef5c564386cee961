#pragma once
// Carries the ENet session's datagrams between ENet's own socket and the ICE agent: ENet talks to a
// socket of ours on loopback as if it were the other player, and what it sends there goes out on
// the path ICE chose, direct or relayed. The session's seal travels inside, so it covers every path.
#include <cstdint>

#include "net/traversal/ice_agent.h"

namespace talvara::net::traversal {

class DatagramBridge {
public:
    // Throws NetError when no loopback socket can be had.
    DatagramBridge();
    ~DatagramBridge();
    DatagramBridge(const DatagramBridge&) = delete;
    DatagramBridge& operator=(const DatagramBridge&) = delete;

    // Where ENet sends to reach the other player.
    uint16_t Port() const { return port_; }
    // ENet's own port on loopback: only its datagrams go out, and what comes in goes there.
    void Attach(uint16_t gamePort) { gamePort_ = gamePort; }
    void Pump(IceAgent& agent);

    uint64_t BytesSent() const { return bytesSent_; }
    uint64_t BytesReceived() const { return bytesReceived_; }
    uint64_t Datagrams() const { return datagrams_; }

private:
    int socket_ = -1;
    uint16_t port_ = 0, gamePort_ = 0;
    uint64_t bytesSent_ = 0, bytesReceived_ = 0, datagrams_ = 0;
};

}  // namespace talvara::net::traversal
