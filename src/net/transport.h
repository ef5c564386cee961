#pragma once
// What the rollback session needs of a network: unreliable, unordered datagrams to the one peer,
// and a clock that times them. ENet carries them in the game; tests join two sessions with a
// simulated link.
#include <chrono>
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
    // The clock the datagrams are timed on, in microseconds; a simulated network keeps its own.
    virtual int64_t NowUs() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // When the datagram Receive gave last reached this machine, on that clock.
    virtual int64_t ArrivedUs() const { return NowUs(); }
};

}  // namespace talvara::net
