#include <gtest/gtest.h>

#include <functional>

#include "net/session_link.h"
#include "support/simulated_link.h"

using namespace talvara;
using net::LinkConfig;
using net::SessionLink;
using talvara::testing::LinkProfile;
using talvara::testing::SimulatedLink;

namespace {
// Keeps what passes through it, as a stranger on the path could.
class Tap final : public net::Transport {
public:
    explicit Tap(net::Transport& inner) : inner_(inner) {}
    void Send(std::span<const uint8_t> datagram) override {
        Sent.emplace_back(datagram.begin(), datagram.end());
        inner_.Send(datagram);
    }
    std::optional<std::vector<uint8_t>> Receive() override { return inner_.Receive(); }
    int64_t NowUs() const override { return inner_.NowUs(); }
    int64_t ArrivedUs() const override { return inner_.ArrivedUs(); }
    std::vector<std::vector<uint8_t>> Sent;

private:
    net::Transport& inner_;
};

// A host and one who joined, on a simulated link, serviced every 5 ms of virtual time.
struct LinkedPair {
    explicit LinkedPair(LinkProfile profile, uint64_t joinBuild = 7)
        : wire(11, profile, profile),
          hostTap(wire.A()),
          host(LinkConfig{true, 7, 9}, hostTap),
          join(LinkConfig{false, joinBuild, 9}, wire.B()) {}

    bool RunUntil(const std::function<bool()>& done, double forMs = 3000) {
        for (double end = now + forMs; now < end; now += 5) {
            wire.SetNow(now);
            host.Service(int64_t(now));
            join.Service(int64_t(now));
            if (done()) return true;
        }
        return false;
    }

    SimulatedLink wire;
    Tap hostTap;
    SessionLink host, join;
    double now = 0;
};

const LinkProfile Lossy{40, 0.3, 0.2, 0.1, 0.1};
}  // namespace

// The host's word on the next fight gets through a lossy link, and each fight's datagrams reach
// only that fight: a late one of the first never reaches the second.
TEST(SessionLink, FightsAreAnnouncedAndKeptApart) {
    LinkedPair pair(Lossy);
    ASSERT_TRUE(pair.RunUntil([&] { return pair.host.Ready() && pair.join.Ready(); }));
    EXPECT_EQ(pair.host.LocalPlayer(), 1);
    EXPECT_EQ(pair.join.LocalPlayer(), 2);

    std::optional<net::SetupPacket> heard;
    pair.host.StartFight({0, 2, 7, 1234});
    ASSERT_TRUE(pair.RunUntil([&] { return (heard = pair.join.TakeSetup()).has_value(); }));
    EXPECT_EQ(*heard, (net::SetupPacket{1, 2, 7, 1234}));

    // The link may lose it: it goes until it arrives, as a fight's session would send it.
    const std::vector<uint8_t> first = {0xAA};
    std::optional<std::vector<uint8_t>> atHost;
    ASSERT_TRUE(pair.RunUntil([&] {
        pair.join.Channel().Send(first);
        return (atHost = pair.host.Channel().Receive()).has_value();
    }));
    EXPECT_EQ(*atHost, first);
    EXPECT_FALSE(pair.RunUntil([&] { return pair.join.TakeSetup().has_value(); }, 500))
        << "a setup heard from is not sent again";

    // The second fight starts while a datagram of the first is still on its way.
    pair.join.Channel().Send(first);
    pair.host.StartFight({0, 3, 4, 99});
    ASSERT_TRUE(pair.RunUntil([&] { return (heard = pair.join.TakeSetup()).has_value(); }));
    EXPECT_EQ(heard->Match, 2);
    EXPECT_FALSE(pair.RunUntil([&] { return pair.host.Channel().Receive().has_value(); }, 500));
    EXPECT_GT(pair.host.Dropped(), 0u);
}

// Each side moves only its own cursor, for the fight about to be chosen.
TEST(SessionLink, PicksCountOnlyForTheirOwnPlayerAndFight) {
    LinkedPair pair(LinkProfile{});
    ASSERT_TRUE(pair.RunUntil([&] { return pair.host.Ready() && pair.join.Ready(); }));
    const struct {
        net::PickPacket Sent;
        bool Counts;
    } cases[] = {
        {{1, 2, 5, false}, true},
        {{1, 2, 6, true}, true},
        {{1, 1, 3, true}, false},  // claims the host's own cursor
        {{2, 2, 8, true}, false},  // for a fight after the next
    };
    for (const auto& c : cases) {
        pair.join.SetPick(c.Sent);
        pair.RunUntil([] { return false; }, 50);
        EXPECT_EQ(pair.host.PeerPick() == c.Sent, c.Counts) << int(c.Sent.Player) << " " << int(c.Sent.Match);
    }
}

TEST(SessionLink, AnotherBuildOrSilenceEndsTheSessionWithAReason) {
    LinkedPair other(LinkProfile{}, 8);
    EXPECT_TRUE(other.RunUntil([&] { return !other.host.Problem().empty() && !other.join.Problem().empty(); }));
    EXPECT_EQ(other.host.Problem(), "the other player runs a different version");
    EXPECT_EQ(other.join.Problem(), "the other player runs a different version");
    EXPECT_TRUE(other.host.Mismatch() && other.join.Mismatch());

    LinkedPair pair(LinkProfile{});
    ASSERT_TRUE(pair.RunUntil([&] { return pair.host.Ready(); }));
    pair.wire.Cut();
    const double cut = pair.now;
    ASSERT_TRUE(pair.RunUntil([&] { return !pair.host.Problem().empty(); }, 7000));
    EXPECT_EQ(pair.host.Problem(), "the other player is gone");
    EXPECT_FALSE(pair.host.Mismatch());
    EXPECT_NEAR(pair.now - cut, 5000, 300);
}

// Anything at all may arrive; the link takes what it can use and drops the rest.
TEST(SessionLink, GarbageIsDroppedAndAFloodIsBounded) {
    LinkedPair pair(LinkProfile{});
    ASSERT_TRUE(pair.RunUntil([&] { return pair.host.Ready() && pair.join.Ready(); }));
    pair.host.StartFight({0, 0, 1, 5});
    ASSERT_TRUE(pair.RunUntil([&] { return pair.join.TakeSetup().has_value(); }));
    const std::vector<std::vector<uint8_t>> garbage = {{}, {0}, {0, 0xD7}, {0, 0xD7, 1, 8, 1}, {77, 1, 2}};
    for (const auto& bytes : garbage) pair.wire.B().Send(bytes);
    for (int i = 0; i < 5000; ++i) pair.wire.B().Send(std::vector<uint8_t>{1, 0xD7, 1, 2});
    pair.RunUntil([] { return false; }, 100);
    int queued = 0;
    while (pair.host.Channel().Receive()) ++queued;
    EXPECT_LE(queued, 1024);
    EXPECT_TRUE(pair.host.Ready());
}

std::vector<uint8_t> OnLinkChannel(const net::Packet& packet, uint8_t channel = 0) {
    std::vector<uint8_t> bytes = {channel};
    for (uint8_t byte : net::Encode(packet)) bytes.push_back(byte);
    return bytes;
}

// A stranger who sends from the other player's address, with packets made up or seen on the way,
// changes nothing once the two sides have shaken hands: only what the peer sealed counts.
TEST(SessionLink, OnlyThePeersSealedDatagramsCount) {
    LinkedPair pair(LinkProfile{10});
    ASSERT_TRUE(pair.RunUntil([&] { return pair.host.Ready() && pair.join.Ready(); }));
    pair.host.StartFight({0, 2, 7, 1234});
    const std::vector<uint8_t> firstSetup = pair.hostTap.Sent.back();
    ASSERT_TRUE(pair.RunUntil([&] { return pair.join.TakeSetup().has_value(); }));
    pair.host.StartFight({0, 3, 4, 99});
    ASSERT_TRUE(pair.RunUntil([&] { return pair.join.TakeSetup().has_value(); }));

    net::InputPacket inputs;
    inputs.Count = 1;
    const struct {
        const char* Name;
        int At;  // 0 the host, 1 the one who joined
        std::vector<uint8_t> Bytes;
    } attacks[] = {
        {"a goodbye", 0, OnLinkChannel(net::DisconnectPacket{net::DisconnectReason::Left})},
        {"a hello of another build", 0, OnLinkChannel(net::HelloPacket{net::ProtocolVersion, 1, 9, 0, true, {}})},
        {"a hello of another version", 1, OnLinkChannel(net::HelloPacket{net::ProtocolVersion + 1, 7, 9, 0, true, {}})},
        {"a pick", 0, OnLinkChannel(net::PickPacket{3, 2, 5, true})},
        {"a fight's inputs", 0, OnLinkChannel(inputs, 2)},
        {"the first fight's setup again", 1, firstSetup},
        {"the host's last datagram again", 1, pair.hostTap.Sent.back()},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(attack.Name);
        pair.wire.Inject(attack.At, attack.Bytes);
        pair.RunUntil([] { return false; }, 50);
        EXPECT_EQ(pair.host.Problem(), "");
        EXPECT_EQ(pair.join.Problem(), "");
        EXPECT_FALSE(pair.host.PeerPick().has_value());
        EXPECT_FALSE(pair.host.Channel().Receive().has_value());
        EXPECT_FALSE(pair.join.TakeSetup().has_value());
    }
    EXPECT_GE(pair.host.Drops().ByReason[size_t(net::DropReason::Unsealed)] +
                  pair.join.Drops().ByReason[size_t(net::DropReason::Unsealed)],
              std::size(attacks));
    EXPECT_TRUE(pair.host.Ready() && pair.join.Ready());
}

// The ping is the link's own round trip, though each side reads its datagrams only every 5 ms and a
// keep-alive waits up to a quarter of a second for its answer.
TEST(SessionLink, TheRoundTripIsTheLinksOwn) {
    for (double delay : {1.0, 77.0, 150.0}) {
        LinkedPair pair(LinkProfile{delay});
        pair.RunUntil([] { return false; }, 2000);
        EXPECT_EQ(pair.host.RoundTripMs(), int(2 * delay)) << delay;
        EXPECT_EQ(pair.join.RoundTripMs(), int(2 * delay)) << delay;
    }
}
