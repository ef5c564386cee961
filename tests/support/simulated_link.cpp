/*
 * Simulates a two-way network in one thread. Each End is a Transport: its sends go through Post
 * into the other end's in-flight list with a drawn arrival time. Its receives Take the earliest
 * datagram that is already due at the link's current time. All fault draws come from one seeded
 * generator, so a run repeats exactly for the same seed and traffic.
 */
#include "support/simulated_link.h"

#include <algorithm>

namespace talvara::testing {

class SimulatedLink::End final : public net::Transport {
public:
    End(SimulatedLink& link, int self) : link_(link), self_(self) {}
    void Send(std::span<const uint8_t> datagram) override {
        link_.Post(1 - self_, std::vector<uint8_t>(datagram.begin(), datagram.end()));
    }
    std::optional<std::vector<uint8_t>> Receive() override {
        std::vector<uint8_t> bytes;
        if (!link_.Take(self_, bytes)) return std::nullopt;
        return bytes;
    }
    int64_t NowUs() const override { return static_cast<int64_t>(link_.nowMs_ * 1000); }
    int64_t ArrivedUs() const override { return static_cast<int64_t>(link_.arrivedMs_[self_] * 1000); }

private:
    SimulatedLink& link_;
    int self_;
};

SimulatedLink::SimulatedLink(uint32_t seed, LinkProfile aToB, LinkProfile bToA,
                             std::vector<Blackout> blackouts)
    : random_(seed), profiles_{bToA, aToB}, blackouts_(std::move(blackouts)) {
    ends_[0] = std::make_unique<End>(*this, 0);
    ends_[1] = std::make_unique<End>(*this, 1);
}

SimulatedLink::~SimulatedLink() = default;

net::Transport& SimulatedLink::A() {
    return *ends_[0];
}

net::Transport& SimulatedLink::B() {
    return *ends_[1];
}

bool SimulatedLink::Dark(double ms) const {
    return std::any_of(blackouts_.begin(), blackouts_.end(),
                       [&](const Blackout& b) { return ms >= b.FromMs && ms < b.ToMs; });
}

void SimulatedLink::Post(int to, std::vector<uint8_t> bytes) {
    const LinkProfile& p = profiles_[to];
    std::uniform_real_distribution<double> unit(0, 1);
    // Blackouts are judged at send time, so a datagram sent just before a blackout still arrives
    // during it.
    if (Dark(nowMs_) || unit(random_) < p.Loss) return;
    const int copies = unit(random_) < p.Duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        // Each copy gets its own delay. DelayMs 40 with Jitter 0.5 gives 20 to 60 ms, and a
        // reordered copy gets 30 ms more.
        double delay = p.DelayMs * (1 + p.Jitter * (2 * unit(random_) - 1));
        // A reordered datagram is held back behind the next few.
        if (unit(random_) < p.Reorder) delay += 20 + p.DelayMs * 0.25;
        inFlight_[to].push_back({nowMs_ + delay, order_++, bytes});
    }
}

bool SimulatedLink::Take(int at, std::vector<uint8_t>& bytes) {
    auto& queue = inFlight_[at];
    // Ties on arrival time go to the datagram posted earlier, so copies with equal delays keep
    // their send order.
    auto due = std::min_element(queue.begin(), queue.end(), [](const Datagram& a, const Datagram& b) {
        return a.ArrivesMs != b.ArrivesMs ? a.ArrivesMs < b.ArrivesMs : a.Order < b.Order;
    });
    if (due == queue.end() || due->ArrivesMs > nowMs_) return false;
    bytes = std::move(due->Bytes);
    lastArrivalMs_[at] = nowMs_;
    arrivedMs_[at] = due->ArrivesMs;
    queue.erase(due);
    return true;
}

}  // namespace talvara::testing
