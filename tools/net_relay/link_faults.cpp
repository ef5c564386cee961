#include "link_faults.h"

#include <algorithm>

namespace talvara::relay {

namespace {
constexpr double TwoToThe32 = 4294967296.0;
}

FaultyDirection::FaultyDirection(const LinkFaults& faults, std::vector<Blackout> blackouts, uint32_t seed)
    : faults_(faults), blackouts_(std::move(blackouts)), random_(seed) {}

// Straight from the generator's 32-bit output rather than through a distribution, whose results
// differ between standard libraries: a seed gives the same decisions everywhere.
bool FaultyDirection::Chance(double percent) {
    return random_() < percent / 100 * TwoToThe32;
}

double FaultyDirection::Unit() {
    return random_() / (TwoToThe32 - 1);
}

bool FaultyDirection::InBlackout(double ms) {
    ++accepted_;
    for (Blackout& b : blackouts_)
        if (b.AfterDatagrams == accepted_) b.StartMs = static_cast<int64_t>(ms);
    return std::any_of(blackouts_.begin(), blackouts_.end(), [&](const Blackout& b) {
        if (b.AfterDatagrams > accepted_) return false;
        return ms >= static_cast<double>(b.StartMs) && ms < static_cast<double>(b.StartMs + b.LengthMs);
    });
}

void FaultyDirection::Accept(double nowMs, std::span<const uint8_t> datagram) {
    // Every datagram draws the same numbers whatever the settings, so that changing one fault (or a
    // blackout) leaves the other decisions of a seeded run as they were.
    const bool lost = Chance(faults_.LossPercent);
    const bool duplicated = Chance(faults_.DuplicatePercent);
    double jitter[2];
    bool held[2];
    for (int i = 0; i < 2; ++i) {
        jitter[i] = (2 * Unit() - 1) * faults_.JitterPercent / 100;
        held[i] = Chance(faults_.ReorderPercent);
    }
    if (lost || InBlackout(nowMs)) {
        ++counts_.Dropped;
        return;
    }
    const int copies = duplicated ? 2 : 1;
    if (queuedBytes_ + copies * datagram.size() > MaxQueuedBytes) {
        ++counts_.Dropped;
        return;
    }
    if (duplicated) ++counts_.Duplicated;
    for (int i = 0; i < copies; ++i) {
        double delay = faults_.DelayMs * (1 + jitter[i]);
        if (held[i]) {
            delay += std::max<double>(faults_.DelayMs, MinHoldBackMs);
            ++counts_.Reordered;
        }
        queue_.push_back({nowMs + delay, order_++, std::vector<uint8_t>(datagram.begin(), datagram.end())});
        std::push_heap(queue_.begin(), queue_.end());
        queuedBytes_ += datagram.size();
    }
}

std::optional<double> FaultyDirection::NextDueMs() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.front().DueMs;
}

std::optional<std::vector<uint8_t>> FaultyDirection::TakeDue(double nowMs) {
    if (queue_.empty() || queue_.front().DueMs > nowMs) return std::nullopt;
    std::pop_heap(queue_.begin(), queue_.end());
    std::vector<uint8_t> bytes = std::move(queue_.back().Bytes);
    queue_.pop_back();
    queuedBytes_ -= bytes.size();
    ++counts_.Forwarded;
    return bytes;
}

}  // namespace talvara::relay
