/*
 * Drives two rollback sessions against each other over a SimulatedLink, in one-millisecond steps
 * of virtual time. Both start from the same OnlineFightStart state. Each side's clock runs at its
 * own rate, and a side runs a pass whenever its clock reaches its next tick, at 60 ticks per
 * second. Verdicts and events are tallied per side in Logs.
 */
#include "support/net_pair.h"

#include <cmath>

namespace talvara::testing {

FightState OnlineFightStart() {
    FightState fight;
    fight.ResetFighters();
    fight.FightActive = fight.FightRunning = true;
    fight.Player1Device = fight.Player2Device = InputDevice::Keyboard;
    fight.TimerPlay.Start(0);
    // A fixed seed, so both sides start from identical state.
    fight.Random.Reseed(5);
    return fight;
}

SessionPair::SessionPair(uint32_t seed, LinkProfile aToB, LinkProfile bToA, std::vector<Blackout> blackouts,
                         double clockRateB, net::SessionConfig configB)
    : Link(seed, aToB, bToA, std::move(blackouts)),
      A(net::SessionConfig{}, OnlineFightStart(), Link.A()),
      B(configB, OnlineFightStart(), Link.B()),
      rates_{1.0, clockRateB},
      seed_(seed) {}

// Held controls that change every few passes, as a player's do: walks, jumps, punches and kicks.
ControlFlags SessionPair::Controls(int side, int tick) {
    // The seven-tick span, the seed and the side are mixed together, so controls hold for seven
    // ticks, differ between the sides and repeat for a given seed. A mixed value divisible by 5
    // gives no flags; any other value keeps its low six bits.
    const uint32_t span = static_cast<uint32_t>(tick / 7);
    const uint32_t hash = (span * 2654435761u) ^ (seed_ * 40503u) ^ (side ? 0x9E3779B9u : 0u);
    const uint32_t mixed = hash ^ (hash >> 13) ^ (hash >> 21);
    return ControlFlags::FromBits(static_cast<uint8_t>(mixed % 5 == 0 ? 0 : mixed & 0x3F));
}

void SessionPair::RunUntil(double untilMs,
                           const std::function<void(int, net::RollbackSession&)>& beforePass) {
    net::RollbackSession* sessions[2] = {&A, &B};
    for (; nowMs_ < untilMs; nowMs_ += 1) {
        Link.SetNow(nowMs_);
        for (int side = 0; side < 2; ++side) {
            const double localMs = nowMs_ * rates_[side];
            // Tick t is due at local time t * 1000 / 60 ms. Tick 3 is due at 50 ms, which B
            // reaches at link time 25 when clockRateB is 2.
            if (localMs < ticks_[side] * 1000.0 / 60.0) continue;
            net::RollbackSession& session = *sessions[side];
            session.Poll(static_cast<int64_t>(std::floor(localMs)));
            if (beforePass) beforePass(side, session);
            Presenter& presenter = Presenters[side] ? *Presenters[side] : silent_;
            const net::PassVerdict verdict = session.RunPass(Controls(side, ticks_[side]), presenter);
            ++ticks_[side];
            PeerLog& log = Logs[side];
            log.Ran += verdict == net::PassVerdict::Ran;
            log.Waited += verdict == net::PassVerdict::Waited;
            log.Stalled += verdict == net::PassVerdict::Stalled;
            for (net::NetEvent& event : session.TakeEvents()) {
                log.Events.push_back(std::move(event));
                log.EventMs.push_back(nowMs_);
            }
        }
    }
}

}  // namespace talvara::testing
