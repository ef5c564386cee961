/*
 * Runs pairs of RollbackSessions against each other over simulated links and checks what each side
 * sees. SessionPair joins A and B through a seeded SimulatedLink, advances both with RunUntil, and
 * logs each side's events in Logs. Tests compare the two sides' confirmed checksums, replay
 * confirmed inputs offline, and time warnings, disconnects and desync reports against the link's
 * last arrival. Later tests swap in a flooding transport, inject forged packets, or alter one
 * side's state or version. They expect the fight either to go on unchanged or to end with the same
 * message on both sides.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/fight_checksum.h"
#include "support/net_pair.h"

using namespace talvara;
using namespace talvara::testing;

namespace {

// 60 passes a second, about 16.67 ms each.
constexpr double PassMs = 1000.0 / 60.0;
// Past this one-way latency the peer's inputs come later than the delay and the window cover.
constexpr double CoveredMs = (net::DefaultInputDelay + net::PredictionWindow) * PassMs;

// None forbids any stall after StartMs on either side. Some demands at least one stall across both
// sides. Allowed checks neither.
enum class Stalls { None, Some, Allowed };

struct Profile {
    const char* Name;
    LinkProfile AToB, BToA;
    std::vector<Blackout> Blackouts;
    // B's clock runs at this multiple; 1.005 is 0.5% fast.
    double ClockRateB;
    Stalls Expected;
};

// Jitter and loss are fractions here, 0.5 for 50%. The last two fields, left at 0, are the
// duplication and reordering of the "duplicated and reordered" profile.
LinkProfile Delay(double ms, double jitter = 0, double loss = 0) {
    return {ms, jitter, loss, 0, 0};
}

const std::vector<Profile>& Profiles() {
    // Built once on first call. Blackouts here are start and end times, so 2000 to 2100 is the 100
    // ms one. Only the 250 ms and blackout profiles must stall; the jittery 150 ms and 20% loss
    // profiles may.
    static const std::vector<Profile> profiles = {
        {"0 ms", Delay(0), Delay(0), {}, 1.0, Stalls::None},
        {"30 ms", Delay(30), Delay(30), {}, 1.0, Stalls::None},
        {"80 ms", Delay(80), Delay(80), {}, 1.0, Stalls::None},
        {"150 ms", Delay(150), Delay(150), {}, 1.0, Stalls::None},
        {"250 ms", Delay(250), Delay(250), {}, 1.0, Stalls::Some},
        {"80 ms, jitter 50%", Delay(80, 0.5), Delay(80, 0.5), {}, 1.0, Stalls::None},
        {"150 ms, jitter 50%", Delay(150, 0.5), Delay(150, 0.5), {}, 1.0, Stalls::Allowed},
        {"30 ms, loss 1%", Delay(30, 0, 0.01), Delay(30, 0, 0.01), {}, 1.0, Stalls::None},
        {"80 ms, loss 5%", Delay(80, 0, 0.05), Delay(80, 0, 0.05), {}, 1.0, Stalls::None},
        {"80 ms, loss 20%", Delay(80, 0.2, 0.2), Delay(80, 0.2, 0.2), {}, 1.0, Stalls::Allowed},
        {"80 ms, duplicated and reordered",
         {80, 0.3, 0.02, 0.2, 0.2},
         {80, 0.3, 0.02, 0.2, 0.2},
         {},
         1.0,
         Stalls::None},
        {"30 ms one way, 150 ms back", Delay(30), Delay(150), {}, 1.0, Stalls::None},
        {"blackouts 100, 300, 500 ms",
         Delay(30),
         Delay(30),
         {{2000, 2100}, {4000, 4300}, {6500, 7000}},
         1.0,
         Stalls::Some},
        {"80 ms, B's clock 0.5% fast", Delay(80, 0.2), Delay(80, 0.2), {}, 1.005, Stalls::None},
    };
    return profiles;
}

// The fight offline, pass by pass, on the inputs a session confirmed.
FightState Offline(const std::vector<PassInput>& inputs) {
    // Starts from OnlineFightStart with a presenter that shows nothing, so the result depends only
    // on the inputs and can be set against ConfirmedState.
    FightState fight = OnlineFightStart();
    SilentPresenter silent;
    for (const PassInput& input : inputs) Advance(fight, input, silent);
    return fight;
}

// At the start one side may wait while the other's first inputs travel: a lost hello leaves one
// side starting a round trip before the other. Time sync evens that out within the first second.
constexpr double StartMs = 1000;

// Counts stall events logged strictly after StartMs, ignoring the start-up wait.
int StallsAfterTheStart(const PeerLog& log) {
    int stalls = 0;
    for (size_t i = 0; i < log.Events.size(); ++i)
        stalls += log.Events[i].Kind == net::NetEventKind::Stall && log.EventMs[i] > StartMs;
    return stalls;
}

// True if any event of that kind was logged at any time.
bool Reported(const PeerLog& log, net::NetEventKind kind) {
    for (const net::NetEvent& e : log.Events)
        if (e.Kind == kind) return true;
    return false;
}

}  // namespace

TEST(RollbackSession, EveryLinkProfileKeepsBothSidesInStep) {
    std::printf("%-34s %9s %9s %7s %9s %7s %9s\n", "link", "rollbacks", "deepest", "stalls", "waits",
                "passes", "confirmed");
    // Each profile gets its own seed, counting up from 1, and the same one on every run.
    uint32_t seed = 1;
    for (const Profile& profile : Profiles()) {
        SCOPED_TRACE(profile.Name);
        SessionPair pair(seed++, profile.AToB, profile.BToA, profile.Blackouts, profile.ClockRateB);
        pair.RunUntil(9000);
        const net::RollbackSession* sides[2] = {&pair.A, &pair.B};
        // Only passes both sides have confirmed can be compared. More than 300 of the roughly 540
        // passes in 9 s must be, each with equal checksums.
        const int32_t common = std::min(pair.A.ConfirmedPasses(), pair.B.ConfirmedPasses());
        ASSERT_GT(common, 300) << "the fight went on";
        for (int32_t pass = 0; pass < common; ++pass)
            ASSERT_EQ(pair.A.ConfirmedChecksum(pass), pair.B.ConfirmedChecksum(pass)) << "pass " << pass;
        for (int side = 0; side < 2; ++side) {
            const net::RollbackSession& s = *sides[side];
            EXPECT_EQ(s.Phase(), net::SessionPhase::Running) << "side " << side;
            // Replaying the confirmed inputs offline must reproduce the confirmed state exactly,
            // so rollbacks and re-simulation leave no trace. FirstDifference returns "" when the
            // states match.
            const FightState offline = Offline(s.ConfirmedInputs());
            EXPECT_EQ(FirstDifference(offline, s.ConfirmedState()), "") << "side " << side;
            // No rollback may go back further than PredictionWindow passes.
            EXPECT_LE(s.Stats().DeepestRollback, net::PredictionWindow);
            EXPECT_FALSE(Reported(pair.Logs[side], net::NetEventKind::Desync));
            EXPECT_FALSE(Reported(pair.Logs[side], net::NetEventKind::Disconnected));
            if (profile.Expected == Stalls::None) {
                EXPECT_EQ(StallsAfterTheStart(pair.Logs[side]), 0) << "side " << side;
            }
        }
        if (profile.Expected == Stalls::Some) {
            EXPECT_GT(pair.Logs[0].Stalled + pair.Logs[1].Stalled, 0)
                << "latency past " << CoveredMs << " ms";
        }
        // One row per profile: A/B pairs of rollbacks, deepest rollback, stalls and waits, then
        // A's next pass and the common confirmed count.
        std::printf("%-34s %4llu/%-4llu %4d/%-4d %3d/%-3d %4d/%-4d %7d %9d\n", profile.Name,
                    (unsigned long long)pair.A.Stats().Rollbacks,
                    (unsigned long long)pair.B.Stats().Rollbacks, pair.A.Stats().DeepestRollback,
                    pair.B.Stats().DeepestRollback, pair.Logs[0].Stalled, pair.Logs[1].Stalled,
                    pair.Logs[0].Waited, pair.Logs[1].Waited, pair.A.NextPass(), common);
    }
}

// The ping is the link's round trip, each way on its own terms, though each side reads what arrived
// only once a pass and answers a report with its own up to a fifth of a second later.
TEST(RollbackSession, TheRoundTripIsTheLinksOwnThoughReadOnceAPass) {
    const struct {
        double AToB, BToA;
    } links[] = {{1, 1}, {30, 95}, {150, 150}};
    for (const auto& link : links) {
        SessionPair pair(12, Delay(link.AToB), Delay(link.BToA));
        pair.RunUntil(3000);
        // The sum of the one-way delays, e.g. 30 and 95 give 125 ms, which both sides must report
        // exactly.
        const int expected = int(link.AToB + link.BToA);
        EXPECT_EQ(pair.A.Stats().RoundTripMs, expected) << link.AToB << " and " << link.BToA;
        EXPECT_EQ(pair.B.Stats().RoundTripMs, expected) << link.AToB << " and " << link.BToA;
    }
}

TEST(RollbackSession, SilenceWarnsAfterASecondAndEndsAfterFive) {
    SessionPair pair(7, Delay(30), Delay(30));
    // Two seconds of normal running, then Cut stops all traffic.
    pair.RunUntil(2000);
    pair.Link.Cut();
    pair.RunUntil(8000);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const PeerLog& log = pair.Logs[side];
        // Timing counts from each side's own last arrival, not from the cut.
        const double heard = pair.Link.LastArrivalMs(side);
        double warnedMs = -1, droppedMs = -1;
        for (size_t i = 0; i < log.Events.size(); ++i) {
            if (log.Events[i].Kind == net::NetEventKind::Warning) warnedMs = log.EventMs[i];
            if (log.Events[i].Kind == net::NetEventKind::Disconnected) droppedMs = log.EventMs[i];
        }
        // The warning must come after WarningSilenceMs and the drop after DropSilenceMs, each no
        // more than two passes (about 33 ms) past its threshold.
        EXPECT_GT(warnedMs - heard, net::WarningSilenceMs);
        EXPECT_LE(warnedMs - heard, net::WarningSilenceMs + 2 * PassMs);
        EXPECT_GT(droppedMs - heard, net::DropSilenceMs);
        EXPECT_LE(droppedMs - heard, net::DropSilenceMs + 2 * PassMs);
    }
    EXPECT_EQ(pair.A.Phase(), net::SessionPhase::Ended);
    EXPECT_EQ(pair.B.Phase(), net::SessionPhase::Ended);
}

TEST(RollbackSession, AShortBlackoutWarnsAndTheFightGoesOn) {
    // A blackout from 1500 to 3000 ms lasts 1.5 s. That passes the one-second warning named by the
    // test above but falls short of its five-second end, so both sides warn, resume and go past
    // 200 confirmed passes.
    SessionPair pair(8, Delay(30), Delay(30), {{1500, 3000}});
    pair.RunUntil(5000);
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(Reported(pair.Logs[side], net::NetEventKind::Warning));
        EXPECT_TRUE(Reported(pair.Logs[side], net::NetEventKind::Resumed));
        EXPECT_FALSE(Reported(pair.Logs[side], net::NetEventKind::Disconnected));
    }
    EXPECT_GT(pair.A.ConfirmedPasses(), 200);
}

TEST(RollbackSession, AStateOutOfStepIsFoundOnBothSidesWithinASecond) {
    SessionPair pair(9, Delay(50, 0.3), Delay(50, 0.3));
    constexpr int32_t faultPass = 240;
    double faultMs = -1;
    // The hook runs for each side. Once only, when B (side 1) reaches pass 240, it adds 3 to
    // Player1Damage in B's state, a change A never makes. faultMs takes B's last arrival time as
    // the moment of the fault.
    pair.RunUntil(8000, [&](int side, net::RollbackSession& session) {
        if (side == 1 && session.NextPass() == faultPass && faultMs < 0) {
            session.MutableState().Player1Damage += 3;
            faultMs = pair.Link.LastArrivalMs(1);
        }
    });
    ASSERT_GE(faultMs, 0);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const PeerLog& log = pair.Logs[side];
        ASSERT_FALSE(log.Events.empty());
        const net::NetEvent& last = log.Events.back();
        // Desync must be each side's last event and must come within a second of the fault.
        EXPECT_EQ(last.Kind, net::NetEventKind::Desync);
        EXPECT_LE(log.EventMs.back() - faultMs, 1000);
    }
    // The side that found it names the pass; the one told by its peer gets the peer's word.
    const net::NetEvent& found = pair.Logs[0].Events.back();
    EXPECT_GE(found.Pass, faultPass - 1);
    EXPECT_EQ(found.Text, "the fight went out of step at pass " + std::to_string(found.Pass));
}

TEST(RollbackSession, AnotherVersionIsNamedOnBothSides) {
    struct Case {
        const char* Name;
        net::SessionConfig B;
    };
    // B differs from A's default config only in BuildId or DataHash, as player 2.
    const Case cases[] = {
        {"build", {.LocalPlayer = 2, .BuildId = 1}},
        {"data", {.LocalPlayer = 2, .DataHash = 0xABC}},
    };
    for (const Case& c : cases) {
        SessionPair pair(10, Delay(20), Delay(20), {}, 1.0, c.B);
        pair.RunUntil(1000);
        for (int side = 0; side < 2; ++side) {
            ASSERT_FALSE(pair.Logs[side].Events.empty()) << c.Name;
            EXPECT_EQ(pair.Logs[side].Events.back().Kind, net::NetEventKind::Mismatch) << c.Name;
            EXPECT_EQ(pair.Logs[side].Events.back().Text, "the other player runs a different version");
            // Ran stays 0: no pass runs once the versions differ.
            EXPECT_EQ(pair.Logs[side].Ran, 0);
        }
    }
}

namespace {
// Garbage and forged packets in among the peer's own, many each pass.
class Flooded final : public net::Transport {
public:
    explicit Flooded(net::Transport& inner) : inner_(inner) {}
    void Send(std::span<const uint8_t> datagram) override { inner_.Send(datagram); }
    // Forty-nine of every fifty calls return garbage; only every fiftieth asks the inner
    // transport, which may itself return nothing. A reader that drains until empty therefore sees
    // up to 49 bad datagrams per real one. Send passes straight through.
    std::optional<std::vector<uint8_t>> Receive() override {
        ++count_;
        if (count_ % 50 != 0) return Garbage();
        return inner_.Receive();
    }

private:
    std::vector<uint8_t> Garbage() {
        // A length of count_ % 40 gives 0 to 39 bytes, the empty datagram included.
        std::vector<uint8_t> bytes(count_ % 40);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(count_ * 31 + i * 7);
        // On every third call, counted by count_, a well-formed inputs packet from far outside the
        // fight is returned instead.
        if (count_ % 3 == 0) {
            // Well formed, but from another fight: inputs far ahead, acks of passes never sent.
            net::InputPacket forged;
            forged.FirstPass = 100000 + count_ % 1000, forged.Count = 3, forged.AckedPasses = 90000;
            return net::Encode(forged);
        }
        return bytes;
    }
    net::Transport& inner_;
    uint64_t count_ = 0;
};
}  // namespace

TEST(RollbackSession, GarbageAndForgedPacketsAreCountedAndTheFightGoesOn) {
    // Only B reads through the flood; A reads its side of the link directly.
    SimulatedLink link(11, Delay(40, 0.3, 0.02), Delay(40, 0.3, 0.02));
    Flooded flooded(link.B());
    net::RollbackSession a({}, OnlineFightStart(), link.A());
    net::RollbackSession b({.LocalPlayer = 2}, OnlineFightStart(), flooded);
    SilentPresenter silent;
    for (int ms = 0; ms < 6000; ++ms) {
        // The link's clock moves every millisecond, but the sessions poll and run a pass only
        // every 17 ms, close to one pass.
        link.SetNow(ms);
        if (ms % 17 != 0) continue;
        a.Poll(ms), b.Poll(ms);
        // Each side's controls change on their own schedule, every 300 or 500 ms, cycling through
        // 64 flag patterns.
        a.RunPass(ControlFlags::FromBits(uint8_t(ms / 300 % 64)), silent);
        b.RunPass(ControlFlags::FromBits(uint8_t(ms / 500 % 64)), silent);
    }
    EXPECT_EQ(b.Phase(), net::SessionPhase::Running);
    // Garbage must be counted as drops and forgeries as implausible. Meanwhile B keeps confirming
    // passes, and the last common checksum matches A's.
    EXPECT_GT(b.Stats().Drops.Total(), 1000u);
    EXPECT_GT(b.Stats().Implausible, 100u);
    EXPECT_GT(b.ConfirmedPasses(), 250);
    const int32_t common = std::min(a.ConfirmedPasses(), b.ConfirmedPasses());
    EXPECT_EQ(a.ConfirmedChecksum(common - 1), b.ConfirmedChecksum(common - 1));
}

// A stranger's acks that name passes the peer never got stop the host resending them; the peer
// then waits for them, and the host for the peer. Packets still flow, so only a rule on progress
// itself ends it, and the side told says what the side that found it says.
TEST(RollbackSession, AFightThatStopsEndsOnBothSidesWithOneMessage) {
    // What A sends in the blackout is lost; the forged ack says it arrived.
    SessionPair pair(13, Delay(40), Delay(40), {{1900, 2000}});
    pair.RunUntil(2000);
    // The last pass A has sent inputs for is its next pass plus the input delay. The forged ack
    // claiming all of them is delivered to side 0, A.
    const uint32_t sent = static_cast<uint32_t>(pair.A.NextPass() + net::DefaultInputDelay);
    pair.Link.Inject(0, net::Encode(net::AckPacket{sent, static_cast<uint32_t>(pair.B.NextPass())}));
    pair.RunUntil(14000);
    double stoppedMs[2] = {-1, -1};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ASSERT_FALSE(pair.Logs[side].Events.empty());
        const net::NetEvent& last = pair.Logs[side].Events.back();
        EXPECT_EQ(last.Kind, net::NetEventKind::Disconnected);
        EXPECT_EQ(last.Text, net::StalledText);
        stoppedMs[side] = pair.Logs[side].EventMs.back();
    }
    EXPECT_EQ(pair.A.Phase(), net::SessionPhase::Ended);
    EXPECT_EQ(pair.B.Phase(), net::SessionPhase::Ended);
    // Both sides must end within DropStallMs plus a second of the forgery at 2000 ms.
    EXPECT_LT(std::max(stoppedMs[0], stoppedMs[1]), 2000 + net::DropStallMs + 1000);
}

// One datagram with a value the receiver can check against what it knows changes nothing when the
// check fails: the forged run is the honest run of the same seed, pass for pass.
TEST(RollbackSession, ImplausibleValuesChangeNothing) {
    net::InputPacket farAhead;
    // Each forged packet carries a value A can check: inputs far ahead, an ack of a pass not
    // reached, an advantage of 100 passes, and an echo of a stamp never sent.
    farAhead.FirstPass = 100000, farAhead.Count = 1;
    net::QualityPacket ahead{.Advantage = -100, .Ping = {}};
    net::QualityPacket wrongEcho{.Advantage = 0, .Ping = {.SentUs = 0, .EchoUs = 1, .HeldUs = 0}};
    const struct {
        const char* Name;
        net::Packet Packet;
    } cases[] = {
        {"inputs at pass 100000", farAhead},
        {"an ack from pass 4000000", net::AckPacket{0, 4000000}},
        {"a report of running 100 passes behind", ahead},
        {"the echo of a stamp never sent", wrongEcho},
    };
    // The honest run uses the same seed and links, so any difference after the injection at 2000
    // ms comes from the forged datagram.
    SessionPair honest(14, Delay(60, 0.2, 0.02), Delay(60, 0.2, 0.02));
    honest.RunUntil(10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SessionPair forged(14, Delay(60, 0.2, 0.02), Delay(60, 0.2, 0.02));
        forged.RunUntil(2000);
        forged.Link.Inject(0, net::Encode(c.Packet));
        forged.RunUntil(10000);
        // Exactly one more implausible count, and every other measure equal at 10 s.
        EXPECT_EQ(forged.A.Stats().Implausible, honest.A.Stats().Implausible + 1);
        EXPECT_EQ(forged.A.NextPass(), honest.A.NextPass());
        EXPECT_EQ(forged.A.Stats().Waits, honest.A.Stats().Waits);
        EXPECT_EQ(forged.A.Stats().Stalls, honest.A.Stats().Stalls);
        EXPECT_EQ(forged.A.Stats().Rollbacks, honest.A.Stats().Rollbacks);
        EXPECT_EQ(forged.A.Stats().RoundTripMs, honest.A.Stats().RoundTripMs);
    }
}

TEST(RollbackSession, OneSideLeavingEndsTheOther) {
    SessionPair pair(12, Delay(30), Delay(30));
    pair.RunUntil(1000);
    // A leaves at 1000 ms. Within 200 ms B must end with the reason it was given, and A must have
    // connected before.
    pair.A.Leave();
    pair.RunUntil(1200);
    EXPECT_EQ(pair.A.Phase(), net::SessionPhase::Ended);
    EXPECT_EQ(pair.B.Phase(), net::SessionPhase::Ended);
    ASSERT_FALSE(pair.Logs[1].Events.empty());
    EXPECT_EQ(pair.Logs[1].Events.back().Kind, net::NetEventKind::Disconnected);
    EXPECT_EQ(pair.Logs[1].Events.back().Text, "the other player left");
    EXPECT_TRUE(Reported(pair.Logs[0], net::NetEventKind::Connected));
}
