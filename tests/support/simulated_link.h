#pragma once
// Two transports joined by a seeded, simulated network on virtual time: delay with jitter, loss,
// duplicates, reordering and blackouts, each way on its own terms.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "net/transport.h"

namespace talvara::testing {

struct LinkProfile {
    double DelayMs = 0;
    double Jitter = 0;  // the delay varies by up to this share either way
    double Loss = 0, Duplicate = 0, Reorder = 0;
};

struct Blackout {
    double FromMs, ToMs;  // nothing sent in between arrives
};

class SimulatedLink {
public:
    SimulatedLink(uint32_t seed, LinkProfile aToB, LinkProfile bToA, std::vector<Blackout> blackouts = {});
    ~SimulatedLink();
    net::Transport& A();
    net::Transport& B();
    void SetNow(double ms) { nowMs_ = ms; }
    // A datagram from a third party, arriving at `end` now, past the link's faults and draws.
    void Inject(int end, std::vector<uint8_t> bytes) { inFlight_[end].push_back({nowMs_, order_++, std::move(bytes)}); }
    // Cuts the link for good from now on.
    void Cut() { blackouts_.push_back({nowMs_, 1e18}); }
    // What last arrived at each end, on the link's clock.
    double LastArrivalMs(int end) const { return lastArrivalMs_[end]; }

private:
    class End;
    struct Datagram {
        double ArrivesMs;
        uint64_t Order;
        std::vector<uint8_t> Bytes;
    };
    void Post(int to, std::vector<uint8_t> bytes);
    bool Take(int at, std::vector<uint8_t>& bytes);
    bool Dark(double ms) const;

    std::mt19937 random_;
    LinkProfile profiles_[2];  // by receiving end: [1] is A to B
    std::vector<Blackout> blackouts_;
    std::vector<Datagram> inFlight_[2];
    std::unique_ptr<End> ends_[2];
    double nowMs_ = 0;
    double lastArrivalMs_[2] = {0, 0};
    double arrivedMs_[2] = {0, 0};  // when the datagram last taken at each end was due, a little earlier
    uint64_t order_ = 0;
};

}  // namespace talvara::testing
