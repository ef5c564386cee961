// The online fight's figures, in CPU time and side by side in one run:
//   net_bench
// - the frame that rolls back 8 passes and shows the next one, against a frame that only runs one;
// - bytes a second each way at 60 passes a second, over links of several delays;
// - rollbacks a second at 80 ms one way.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <vector>

#include "net/rollback_session.h"
#include "support/net_pair.h"

using namespace talvara;

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The peer as a script: what it "sent" is queued here, what the session sends is thrown away.
class ScriptedPeer final : public net::Transport {
public:
    void Send(std::span<const uint8_t>) override {}
    std::optional<std::vector<uint8_t>> Receive() override {
        if (queued_.empty()) return std::nullopt;
        std::vector<uint8_t> bytes = std::move(queued_.front());
        queued_.pop_front();
        return bytes;
    }
    void Queue(const net::Packet& packet) { queued_.push_back(net::Encode(packet)); }

private:
    std::deque<std::vector<uint8_t>> queued_;
};

ControlFlags Busy(int pass) {
    return ControlFlags::FromBits(static_cast<uint8_t>((pass / 6) * 37 % 64));
}

constexpr uint32_t KnownPasses = 320;

// A session 320 passes into a fight, with the peer's inputs for them all and 8 passes run since
// on predictions alone.
net::RollbackSession EightPassesPredicted(ScriptedPeer& peer, SilentPresenter& silent) {
    peer.Queue(net::HelloPacket{net::ProtocolVersion, 0, 0, 0, true});
    net::RollbackSession session({.InputDelay = 0}, testing::OnlineFightStart(), peer);
    session.Poll(0);
    for (uint32_t pass = 0; pass < KnownPasses; pass += net::PredictionWindow) {
        net::InputPacket inputs;
        inputs.FirstPass = pass, inputs.Count = net::PredictionWindow;
        for (int i = 0; i < inputs.Count; ++i) inputs.Inputs[i] = Busy(pass + i + 3).Bits();
        peer.Queue(inputs);
        session.Poll(0);
        while (session.NextPass() < int32_t(pass) + net::PredictionWindow)
            session.RunPass(Busy(session.NextPass()), silent);
    }
    while (session.NextPass() < int32_t(KnownPasses) + net::PredictionWindow)
        session.RunPass(Busy(session.NextPass()), silent);
    return session;
}

void RollbackFrame() {
    ScriptedPeer peer;
    SilentPresenter silent;
    const net::RollbackSession ready = EightPassesPredicted(peer, silent);
    net::InputPacket late;
    late.FirstPass = KnownPasses;
    late.Count = net::PredictionWindow;
    for (int i = 0; i < late.Count; ++i) late.Inputs[i] = 0x15;  // nothing like the prediction
    std::vector<double> plain, rolled;
    for (int rep = 0; rep < 2000; ++rep) {
        net::RollbackSession session = ready;
        peer.Queue(late);
        session.Poll(0);
        double start = CpuSeconds();
        session.RunPass(Busy(rep), silent);
        rolled.push_back(CpuSeconds() - start);
        if (session.Stats().DeepestRollback != net::PredictionWindow) std::printf("no 8-pass rollback\n");
        start = CpuSeconds();
        session.RunPass(Busy(rep + 1), silent);
        plain.push_back(CpuSeconds() - start);
    }
    std::sort(plain.begin(), plain.end());
    std::sort(rolled.begin(), rolled.end());
    std::printf("frame with an 8-pass rollback: median %.1f us, worst %.1f us (target 1000 us)\n",
                rolled[rolled.size() / 2] * 1e6, rolled.back() * 1e6);
    std::printf("frame of one pass:             median %.1f us, worst %.1f us; rollback frame / plain %.1f\n",
                plain[plain.size() / 2] * 1e6, plain.back() * 1e6,
                rolled[rolled.size() / 2] / plain[plain.size() / 2]);
}

void Links() {
    constexpr double Seconds = 20;
    std::printf("\n%-28s %10s %10s %12s %12s\n", "link", "A to B B/s", "B to A B/s", "rollbacks/s",
                "stalls A/B");
    const double delays[] = {0, 30, 80, 150};
    for (double delay : delays) {
        testing::LinkProfile link{delay, 0.2, 0.01, 0, 0};
        testing::SessionPair pair(3, link, link);
        pair.RunUntil(Seconds * 1000);
        char name[64];
        std::snprintf(name, sizeof name, "%.0f ms one way, jitter 20%%", delay);
        // Each datagram carries one byte more in the game: the session link's channel.
        auto sent = [](const net::SessionStats& stats) {
            return double(stats.BytesSent + stats.PacketsSent) / Seconds;
        };
        std::printf("%-28s %10.0f %10.0f %12.2f %6d/%-5d\n", name, sent(pair.A.Stats()), sent(pair.B.Stats()),
                    (pair.A.Stats().Rollbacks + pair.B.Stats().Rollbacks) / 2.0 / Seconds,
                    pair.Logs[0].Stalled, pair.Logs[1].Stalled);
    }
    std::printf("(payload bytes with the channel byte; ENet and UDP add their headers; target 2048 B/s each way)\n");
}

}  // namespace

int main() {
    RollbackFrame();
    Links();
    return 0;
}
