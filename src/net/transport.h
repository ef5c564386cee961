#pragma once
// What the rollback session needs of a network: unreliable, unordered datagrams to the one peer.
// ENet carries them in the game; tests join two sessions with a simulated link.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace talvara::net {

class Transport {
public:
    virtual ~Transport() = default;
    virtual void Send(std::span<const uint8_t> datagram) = 0;
    // The next datagram that has arrived, or nothing.
    virtual std::optional<std::vector<uint8_t>> Receive() = 0;
};

}  // namespace talvara::net
