#include <gtest/gtest.h>

#include <functional>

#include "net/enet_transport.h"
#include "net/rollback_session.h"
#include "support/net_pair.h"

using namespace talvara;
using net::EnetTransport;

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
