#pragma once
// The round trip to the other machine, from times that ride on the datagrams: each side puts in
// when it sent the datagram, and the last such time it heard from the other side with how long it
// held it. The round trip is then the time from our send to the echo's arrival, less the hold. The
// arrival is when the datagram reached this machine, not when a frame got round to reading it.
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace talvara::net {

constexpr uint32_t NoEcho = UINT32_MAX;

// Microseconds, on each sender's own clock and modulo 2^32 (71 minutes): only differences count.
struct PingStamp {
    uint32_t SentUs = 0;
    uint32_t EchoUs = 0;         // the other side's last SentUs heard
    uint32_t HeldUs = NoEcho;    // how long since it arrived; NoEcho while none has
    bool operator==(const PingStamp&) const = default;
};

class RoundTripMeter {
public:
    // The stamp for a datagram about to leave at `nowUs`.
    PingStamp Stamp(int64_t nowUs);
    // A stamp that arrived at `arrivedUs`; false, changing nothing, when it echoes a time this side
    // never sent.
    bool Heard(const PingStamp& stamp, int64_t arrivedUs);
    // The least round trip of the last few seconds, in ms (scheduling only ever adds to a
    // sample); 0 before the first.
    int RoundTripMs() const;

private:
    std::deque<uint32_t> sent_;  // the last stamps sent: only their echoes time a round trip
    std::optional<uint32_t> peerSentUs_;
    int64_t peerArrivedUs_ = 0;
    std::deque<std::pair<int64_t, int64_t>> samples_;  // when taken, and the round trip, in us
};

}  // namespace talvara::net
