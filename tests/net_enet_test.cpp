#include <gtest/gtest.h>

#include <functional>

#include <enet/enet.h>

#include <chrono>

#include "net/enet_transport.h"
#include "net/online_session.h"
#include "net/rollback_session.h"
#include "support/net_pair.h"
#include "support/relay_process.h"

using namespace talvara;
using net::EnetTransport;
using talvara::testing::LoopbackSocket;

namespace {
// Services every transport until `done` holds, for at most two seconds.
bool ServiceUntil(std::initializer_list<EnetTransport*> transports, const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i)
        for (EnetTransport* t : transports) t->Service(t == *transports.begin() ? 1 : 0);
    return done();
}
}  // namespace

TEST(EnetTransport, OnePeerOverLoopbackAndAThirdIsTurnedAwayPolitely) {
    auto host = EnetTransport::Host(0);
    ASSERT_NE(host->Port(), 0);
    auto joiner = EnetTransport::Join("127.0.0.1", host->Port());
    ASSERT_TRUE(
        ServiceUntil({host.get(), joiner.get()}, [&] { return host->Connected() && joiner->Connected(); }));
    EXPECT_NE(host->PeerName().find("127.0.0.1:"), std::string::npos);

    const std::vector<uint8_t> hello = {1, 2, 3}, reply = {4, 5};
    joiner->Send(hello);
    host->Send(reply);
    std::optional<std::vector<uint8_t>> atHost, atJoiner;
    ASSERT_TRUE(ServiceUntil({host.get(), joiner.get()}, [&] {
        if (!atHost) atHost = host->Receive();
        if (!atJoiner) atJoiner = joiner->Receive();
        return atHost && atJoiner;
    }));
    EXPECT_EQ(*atHost, hello);
    EXPECT_EQ(*atJoiner, reply);

    host->KeepPeer();  // as the session does once the two have shaken hands
    auto third = EnetTransport::Join("127.0.0.1", host->Port());
    ASSERT_TRUE(
        ServiceUntil({host.get(), joiner.get(), third.get()}, [&] { return !third->Problem().empty(); }));
    EXPECT_EQ(third->Problem(), "the other machine already has a player");
    EXPECT_FALSE(third->Connected());
    EXPECT_EQ(host->Refused(), 1u);
    EXPECT_TRUE(host->Connected()) << "the first player stays";

    joiner.reset();
    ASSERT_TRUE(ServiceUntil({host.get()}, [&] { return !host->Connected(); }));
    EXPECT_EQ(host->Problem(), "the other player disconnected");
}

TEST(EnetTransport, TwoSessionsFightOverLoopback) {
    auto host = EnetTransport::Host(0);
    auto joiner = EnetTransport::Join("localhost", host->Port());
    ASSERT_TRUE(
        ServiceUntil({host.get(), joiner.get()}, [&] { return host->Connected() && joiner->Connected(); }));
    net::RollbackSession a({}, talvara::testing::OnlineFightStart(), *host);
    net::RollbackSession b({.LocalPlayer = 2}, talvara::testing::OnlineFightStart(), *joiner);
    SilentPresenter silent;
    for (int pass = 0; pass < 240; ++pass) {
        host->Service(1), joiner->Service(1);
        const int64_t nowMs = pass * 17;
        a.Poll(nowMs), b.Poll(nowMs);
        a.RunPass(ControlFlags::FromBits(uint8_t(pass / 10 % 64)), silent);
        b.RunPass(ControlFlags::FromBits(uint8_t(pass / 13 % 64)), silent);
    }
    ASSERT_EQ(a.Phase(), net::SessionPhase::Running);
    ASSERT_EQ(b.Phase(), net::SessionPhase::Running);
    const int32_t common = std::min(a.ConfirmedPasses(), b.ConfirmedPasses());
    ASSERT_GT(common, 200);
    EXPECT_EQ(a.ConfirmedChecksum(common - 1), b.ConfirmedChecksum(common - 1));
}

TEST(EnetTransport, APortInUseAndAnUnknownAddressAreNamed) {
    auto first = EnetTransport::Host(0);
    try {
        EnetTransport::Host(first->Port());
        ADD_FAILURE() << "a second host on the same port";
    } catch (const net::NetError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot wait for a player on port " + std::to_string(first->Port()) + ": it is in use");
    }
    EXPECT_THROW(EnetTransport::Join("no.such.host.invalid", net::DefaultPort), net::NetError);
}

// A call that nobody answers has given up by the first look after five seconds, though ENet alone
// would wait for its next resend of the call, two and a half seconds later.
TEST(EnetTransport, ACallNobodyAnswersGivesUpAfterFiveSeconds) {
    using std::chrono::steady_clock;
    LoopbackSocket silent;
    const auto beforeJoin = steady_clock::now();
    auto joiner = EnetTransport::Join("127.0.0.1", uint16_t(silent.Port()));
    const auto afterJoin = steady_clock::now();
    // The call started between the two readings. Bounds on both sides of that window hold however
    // slow the machine is; the slack is only ENet's clock counting whole milliseconds.
    const auto giveUp = std::chrono::milliseconds(net::JoinGiveUpMs);
    constexpr auto Rounding = std::chrono::milliseconds(2);
    // Serviced as a frame would, so that ENet sends its call again on its own schedule.
    joiner->Service(0);
    EXPECT_EQ(joiner->Problem(), "");
    while (joiner->Problem().empty()) {
        const auto serviceStart = steady_clock::now();
        ASSERT_LT(serviceStart - afterJoin, giveUp + Rounding) << "still calling more than five seconds in";
        joiner->Service(10);
    }
    EXPECT_GE(steady_clock::now() - beforeJoin, giveUp - Rounding) << "gave up before five seconds";
    EXPECT_EQ(joiner->Problem(), "no answer from 127.0.0.1:" + std::to_string(silent.Port()));
    EXPECT_FALSE(joiner->Connected());
}

namespace {
// A caller that sends ENet's connect and never answers again: half open, holding a slot.
class HalfOpenCaller {
public:
    explicit HalfOpenCaller(uint16_t port) : client_(enet_host_create(nullptr, 1, 1, 0, 0)) {
        client_->checksum = enet_crc32;  // as the game's own, so that the host takes its call
        ENetAddress to{};
        enet_address_set_host(&to, "127.0.0.1");
        to.port = port;
        enet_host_connect(client_, &to, 1, net::ConnectTag);
        enet_host_flush(client_);
    }
    ~HalfOpenCaller() { enet_host_destroy(client_); }

private:
    ENetHost* client_;
};
}  // namespace

// More half-open callers than the host has slots are forgotten, and the real player gets in.
TEST(EnetTransport, HalfOpenCallersDoNotKeepThePlayerOut) {
    auto host = EnetTransport::Host(0);
    std::vector<std::unique_ptr<HalfOpenCaller>> strangers;
    for (int i = 0; i < 18; ++i) strangers.push_back(std::make_unique<HalfOpenCaller>(host->Port()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::unique_ptr<EnetTransport> joiner;
    while (!(joiner && joiner->Connected()) && std::chrono::steady_clock::now() < deadline) {
        // A player whose call gives up calls again.
        if (!joiner || !joiner->Problem().empty()) joiner = EnetTransport::Join("127.0.0.1", host->Port());
        host->Service(1), joiner->Service(0);
    }
    ASSERT_TRUE(joiner->Connected());
    ASSERT_TRUE(ServiceUntil({host.get(), joiner.get()}, [&] { return host->Connected(); }));
}

// A caller that connects with the game's tag and never says hello is dropped after the silence
// rule's five seconds, and the player who called behind it takes its place without being refused.
TEST(OnlineSession, ASilentCallerIsDroppedForTheRealPlayer) {
    net::OnlineSession& online = net::OnlineSession::Get();
    online.Host(0);
    const uint16_t port = online.Connection().Port();
    auto squatter = EnetTransport::Join("127.0.0.1", port);
    int64_t now = 0;  // the session's clock, virtual; ENet keeps its own
    for (int i = 0; i < 2000 && !squatter->Connected(); ++i) online.Service(now), squatter->Service(1);
    ASSERT_TRUE(squatter->Connected());

    auto player = EnetTransport::Join("127.0.0.1", port);
    net::SessionLink link({false, net::OnlineSession::BuildId(), net::OnlineSession::DataHash()}, *player);
    for (int i = 0; i < 3000 && !(link.Ready() && online.Link().Ready()); ++i) {
        online.Service(now += 10);
        squatter->Service(0), player->Service(1);
        link.Service(now);
    }
    EXPECT_TRUE(link.Ready() && online.Link().Ready());
    EXPECT_EQ(player->Problem(), "");
    EXPECT_EQ(online.Connection().Refused(), 0u);
    for (int i = 0; i < 200 && squatter->Connected(); ++i) squatter->Service(1);
    EXPECT_FALSE(squatter->Connected());
    online.End("the test is over");
}

// A caller of another protocol version is let in, so that its hello can say what is wrong: the
// player is told of the version, not that the host is busy.
TEST(OnlineSession, AnotherProtocolVersionIsToldAsSuch) {
    net::OnlineSession& online = net::OnlineSession::Get();
    online.Host(0);
    auto caller = EnetTransport::Join("127.0.0.1", online.Connection().Port());
    const std::vector<uint8_t> hello = {0, net::PacketMagic, net::ProtocolVersion + 1, uint8_t(net::PacketKind::Hello)};
    int64_t now = 0;
    for (int i = 0; i < 2000 && online.Link().Problem().empty(); ++i) {
        online.Service(now += 10);
        caller->Service(1);
        if (caller->Connected()) caller->Send(hello);
    }
    EXPECT_EQ(online.Link().Problem(), "the other player runs a different version");
    EXPECT_TRUE(online.Link().Mismatch());
    EXPECT_EQ(caller->Problem(), "");
    online.End("the test is over");
}

// The automatic delay covers the one-way trip with the prediction window and a margin of three
// passes, never below the old default nor past the most a player may choose.
TEST(OnlineSession, TheAutomaticInputDelayFollowsThePing) {
    const struct {
        int RoundTripMs, Delay;
    } cases[] = {{0, 2}, {100, 2}, {200, 2}, {250, 3}, {300, 4}, {400, 7}, {2000, 8}};
    for (const auto& c : cases) EXPECT_EQ(net::AutomaticInputDelay(c.RoundTripMs), c.Delay) << c.RoundTripMs;
}
