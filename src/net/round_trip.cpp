#include "net/round_trip.h"

#include <algorithm>

namespace talvara::net {
namespace {
constexpr size_t StampsKept = 64;
// Long enough to hold several stamps of the slowest sender (the link's keep-alive, four a second),
// short enough that a slower route shows within seconds.
constexpr int64_t SampleWindowUs = 3'000'000;
// No honest round trip is this long; the silence rules end the session first.
constexpr int64_t LongestRoundTripUs = 5'000'000;
}  // namespace

PingStamp RoundTripMeter::Stamp(int64_t nowUs) {
    PingStamp stamp;
    stamp.SentUs = static_cast<uint32_t>(nowUs);
    if (sent_.size() == StampsKept) sent_.pop_front();
    sent_.push_back(stamp.SentUs);
    if (peerSentUs_) {
        stamp.EchoUs = *peerSentUs_;
        stamp.HeldUs = static_cast<uint32_t>(std::clamp<int64_t>(nowUs - peerArrivedUs_, 0, NoEcho - 1));
    }
    return stamp;
}

bool RoundTripMeter::Heard(const PingStamp& stamp, int64_t arrivedUs) {
    const bool echo = stamp.HeldUs != NoEcho;
    if (echo && std::find(sent_.begin(), sent_.end(), stamp.EchoUs) == sent_.end()) return false;
    peerSentUs_ = stamp.SentUs;
    peerArrivedUs_ = arrivedUs;
    if (!echo) return true;
    const int64_t roundTrip = int64_t(uint32_t(uint32_t(arrivedUs) - stamp.EchoUs)) - int64_t(stamp.HeldUs);
    if (roundTrip < 0 || roundTrip > LongestRoundTripUs) return true;
    while (!samples_.empty() && arrivedUs - samples_.front().first > SampleWindowUs) samples_.pop_front();
    samples_.emplace_back(arrivedUs, roundTrip);
    return true;
}

int RoundTripMeter::RoundTripMs() const {
    if (samples_.empty()) return 0;
    const int64_t least = std::min_element(samples_.begin(), samples_.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->second;
    return static_cast<int>((least + 500) / 1000);
}

}  // namespace talvara::net
