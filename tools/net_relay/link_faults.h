#pragma once
// One direction of the relay's imperfect link, on a clock the caller gives: which datagrams are
// lost, copied or held back, and when each one that survives is due. No sockets here, so tests and
// the fuzzer drive it on virtual time.
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace talvara::relay {

struct LinkFaults {
    int DelayMs = 0;           // one way
    double JitterPercent = 0;  // the delay varies by up to this share of it, either way
    double LossPercent = 0;
    double DuplicatePercent = 0;
    double ReorderPercent = 0;  // held back an extra delay, so later datagrams overtake it
};

// Measured from the relay's start, or from the arrival of a direction's Nth datagram: a datagram
// that reaches the relay within the window is dropped. Counting datagrams puts the window at a
// point of the session however slowly the machine gets there.
struct Blackout {
    int64_t StartMs = 0;
    int64_t LengthMs = 0;
    uint64_t AfterDatagrams = 0;  // when not 0, the window opens at that datagram's arrival
};

struct DirectionCounts {
    uint64_t Forwarded = 0;   // released, copies included
    uint64_t Dropped = 0;     // lost, blacked out, or over the queue's limit
    uint64_t Duplicated = 0;  // extra copies made
    uint64_t Reordered = 0;   // copies held back
    uint64_t Unsent = 0;      // released but refused by the socket
};

class FaultyDirection {
public:
    // Copies queued at once never hold more than this; a flood beyond it is dropped, not stored.
    static constexpr size_t MaxQueuedBytes = 32u << 20;
    // A reordered datagram waits at least this long extra, so that reordering works at no delay too.
    static constexpr double MinHoldBackMs = 10;

    FaultyDirection(const LinkFaults& faults, std::vector<Blackout> blackouts, uint32_t seed);

    // A datagram that reached the relay at `nowMs`.
    void Accept(double nowMs, std::span<const uint8_t> datagram);
    // When the earliest queued copy is due, if any.
    std::optional<double> NextDueMs() const;
    // The earliest copy due by `nowMs`, in order of due time and then of arrival.
    std::optional<std::vector<uint8_t>> TakeDue(double nowMs);
    void NoteUnsent() { ++counts_.Unsent; }
    const DirectionCounts& Counts() const { return counts_; }

private:
    struct Copy {
        double DueMs;
        uint64_t Order;
        std::vector<uint8_t> Bytes;
        // Later copies sort first, so that the heap's front is the earliest.
        bool operator<(const Copy& other) const {
            return DueMs != other.DueMs ? DueMs > other.DueMs : Order > other.Order;
        }
    };
    bool Chance(double percent);
    double Unit();  // uniform in [0, 1]
    bool InBlackout(double ms);

    LinkFaults faults_;
    std::vector<Blackout> blackouts_;
    std::mt19937 random_;
    std::vector<Copy> queue_;  // a heap
    size_t queuedBytes_ = 0;
    uint64_t order_ = 0;
    uint64_t accepted_ = 0;
    DirectionCounts counts_;
};

}  // namespace talvara::relay
