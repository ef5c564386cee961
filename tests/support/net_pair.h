#pragma once
// Two rollback sessions in one process, each on its own clock, playing each other through a
// simulated link on virtual time with seeded, held controls.
#include <functional>
#include <vector>

#include "fighters/presenter.h"
#include "net/rollback_session.h"
#include "support/simulated_link.h"

namespace talvara::testing {

// A two-player fight as both machines start it.
FightState OnlineFightStart();

struct PeerLog {
    std::vector<net::NetEvent> Events;
    std::vector<double> EventMs;  // on the link's clock
    int Ran = 0, Waited = 0, Stalled = 0;
};

class SessionPair {
public:
    // `clockRateB` above 1 runs B's clock fast.
    SessionPair(uint32_t seed, LinkProfile aToB, LinkProfile bToA, std::vector<Blackout> blackouts = {},
                double clockRateB = 1.0, net::SessionConfig configB = {.LocalPlayer = 2});
    // Runs both sides until the link's clock reaches `untilMs`, in steps of a millisecond.
    // `beforePass` sees each side just before it runs a pass.
    void RunUntil(double untilMs,
                  const std::function<void(int side, net::RollbackSession&)>& beforePass = {});

    SimulatedLink Link;
    net::RollbackSession A, B;
    PeerLog Logs[2];
    Presenter* Presenters[2] = {nullptr, nullptr};  // where each side's passes draw; silent by default

private:
    ControlFlags Controls(int side, int tick);
    double nowMs_ = 0;
    double rates_[2];
    int ticks_[2] = {0, 0};
    uint32_t seed_;
    SilentPresenter silent_;
};

}  // namespace talvara::testing
