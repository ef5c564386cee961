// A third process that sends ENet's own datagrams from the other player's address, through the
// relay: it knows the protocol and can guess the small numbers in its header, but not the
// connection's own id, so nothing it sends reaches the session.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "net/enet_transport.h"
#include "net/packets.h"
#include "net/session_link.h"
#include "support/relay_process.h"

using namespace talvara;
using net::EnetTransport;
using talvara::testing::LoopbackSocket;
using talvara::testing::RelayProcess;

namespace {

template <class Command>
std::vector<uint8_t> Bytes(const Command& command) {
    const auto* first = reinterpret_cast<const uint8_t*>(&command);
    return {first, first + sizeof command};
}

// ENet's header for one peer slot and session, with a checksum field made without the connection's
// id when `checksummed`, and one command after it.
std::vector<uint8_t> Forged(int peer, int session, bool checksummed, const std::vector<uint8_t>& command) {
    const uint16_t peerField = htons(uint16_t(peer | session << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
    std::vector<uint8_t> bytes(sizeof peerField);
    std::memcpy(bytes.data(), &peerField, sizeof peerField);
    if (checksummed) bytes.resize(bytes.size() + sizeof(enet_uint32));
    bytes.insert(bytes.end(), command.begin(), command.end());
    if (checksummed) {
        ENetBuffer buffer{bytes.data(), bytes.size()};
        const enet_uint32 sum = enet_crc32(&buffer, 1);
        std::memcpy(bytes.data() + sizeof peerField, &sum, sizeof sum);
    }
    return bytes;
}

std::vector<uint8_t> Disconnect() {
    ENetProtocolDisconnect command{};
    command.header.command = ENET_PROTOCOL_COMMAND_DISCONNECT;
    command.header.channelID = 0xFF;
    return Bytes(command);
}

std::vector<uint8_t> Unsequenced(uint16_t group, const std::vector<uint8_t>& data) {
    ENetProtocolSendUnsequenced command{};
    command.header.command = ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED | int(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED);
    command.unsequencedGroup = htons(group);
    command.dataLength = htons(uint16_t(data.size()));
    std::vector<uint8_t> bytes(sizeof command + data.size());
    std::memcpy(bytes.data(), &command, sizeof command);
    std::copy(data.begin(), data.end(), bytes.begin() + sizeof command);
    return bytes;
}

// Every peer slot of the host and every session number, with and without a checksum.
void SendEveryGuess(const LoopbackSocket& stranger, int port, const std::function<std::vector<uint8_t>(int)>& command) {
    int n = 0;
    for (int peer = 0; peer < 16; ++peer)
        for (int session = 0; session < 4; ++session)
            for (bool checksummed : {false, true}) stranger.SendTo(port, Forged(peer, session, checksummed, command(n++)));
}

bool ServiceUntil(std::initializer_list<EnetTransport*> transports, const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i)
        for (EnetTransport* t : transports) t->Service(t == *transports.begin() ? 1 : 0);
    return done();
}

// The host, the relay in front of it, and the player calling through the relay.
struct RelayedPair {
    std::unique_ptr<EnetTransport> Host = EnetTransport::Host(0);
    RelayProcess Relay{{"--listen", "0", "--to", "127.0.0.1:" + std::to_string(Host->Port())}};
    int RelayPort = Relay.ListeningPort();
    std::unique_ptr<EnetTransport> Joiner = EnetTransport::Join("127.0.0.1", uint16_t(RelayPort));
};

}  // namespace

// A forged disconnection, with the reason that tells a caller the host is busy: the player stays, and
// the datagrams the player sends after it still arrive.
TEST(EnetForgery, AForgedDisconnectionEndsNothing) {
    RelayedPair pair;
    ASSERT_GT(pair.RelayPort, 0);
    ASSERT_TRUE(ServiceUntil({pair.Host.get(), pair.Joiner.get()},
                             [&] { return pair.Host->Connected() && pair.Joiner->Connected(); }));
    pair.Host->KeepPeer();
    LoopbackSocket stranger;
    SendEveryGuess(stranger, pair.RelayPort, [](int) { return Disconnect(); });

    int arrived = 0;
    ServiceUntil({pair.Host.get(), pair.Joiner.get()}, [&] {
        pair.Joiner->Send(std::vector<uint8_t>{7});
        while (pair.Host->Receive()) ++arrived;
        return arrived >= 50 || !pair.Host->Connected();
    });
    EXPECT_TRUE(pair.Host->Connected());
    EXPECT_EQ(pair.Host->Problem(), "");
    EXPECT_GE(arrived, 50);
}

// A hello of another version sent before the player's own: the two still shake hands.
TEST(EnetForgery, AForgedFirstHelloIsNeverRead) {
    RelayedPair pair;
    ASSERT_GT(pair.RelayPort, 0);
    ASSERT_TRUE(ServiceUntil({pair.Host.get(), pair.Joiner.get()},
                             [&] { return pair.Host->Connected() && pair.Joiner->Connected(); }));
    LoopbackSocket stranger;
    const std::vector<uint8_t> otherVersion = {0, net::PacketMagic, net::ProtocolVersion + 1,
                                               uint8_t(net::PacketKind::Hello)};
    SendEveryGuess(stranger, pair.RelayPort, [&](int n) { return Unsequenced(uint16_t(512 + n), otherVersion); });

    net::SessionLink host({true, 1, 2}, *pair.Host), joiner({false, 1, 2}, *pair.Joiner);
    int64_t now = 0;
    ServiceUntil({pair.Host.get(), pair.Joiner.get()}, [&] {
        host.Service(now += 5), joiner.Service(now);
        return (host.Ready() && joiner.Ready()) || !host.Problem().empty();
    });
    EXPECT_EQ(host.Problem(), "");
    EXPECT_TRUE(host.Ready() && joiner.Ready());
}
