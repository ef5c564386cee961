// The connection offer players hand each other: what it reads, what it refuses and why, and that
// what the game writes always fits the 1 KiB a lobby message carries.
#include <gtest/gtest.h>

#include "net/enet_transport.h"
#include "net/traversal/connection_offer.h"
#include "net/traversal/traversal.h"

namespace talvara::net::traversal {
namespace {

// One candidate of each kind, the last on an IPv6 address, so that a round trip carries every kind
// and both address families.
const ConnectionOffer Sample{false, "Ab3d", "0123456789abcdefghijkl",
                             {{CandidateKind::Host, "1", 2130706431, "198.19.1.2", 40000},
                              {CandidateKind::Mapped, "m", 1778384895, "198.18.2.2", 40000},
                              {CandidateKind::Reflexive, "2", 1694498815, "198.18.1.2", 40000},
                              {CandidateKind::Relayed, "3", 16777215, "2001:db8::1", 20017}}};

TEST(ConnectionOffer, ReadsBackWhatItWrites) {
    // Both values of Answer are tried, so that the flag is shown to be written and read, not just
    // left at its default.
    for (bool answer : {false, true}) {
        ConnectionOffer offer = Sample;
        offer.Answer = answer;
        std::string problem;
        // The added newline stands for a line pasted from chat, which the parser must accept as
        // the same offer.
        const std::optional<ConnectionOffer> read = ParseOffer(FormatOffer(offer) + "\n", problem);
        ASSERT_TRUE(read) << problem;
        EXPECT_EQ(*read, offer);
    }
}

TEST(ConnectionOffer, RefusesWhatIsNotOneAndSaysWhy) {
    // A valid header and both credentials with a trailing space, so that each case below only
    // changes the address list.
    const std::string credentials = "talvara-offer/1 Ab3d 0123456789abcdefghijkl ";
    const struct {
        std::string Text, Problem;
    } cases[] = {
        {"", "not a connection offer"},
        {"talvara-offer/2 Ab3d 0123456789abcdefghijkl h,1,1,198.18.0.1,1", "not a connection offer"},
        {"talvara-offer/1 Ab3d 0123456789abcdefghijkl", "no credentials or no address"},
        {"talvara-offer/1 Ab3 0123456789abcdefghijkl h,1,1,198.18.0.1,1", "no credentials"},
        {"talvara-offer/1 Ab3d short h,1,1,198.18.0.1,1", "no credentials"},
        {"talvara-offer/1 Ab3d 0123456789abcdefghij;l h,1,1,198.18.0.1,1", "no credentials"},
        {credentials + "x,1,1,198.18.0.1,1", "address 1 is unreadable"},
        {credentials + "h,1,1,198.18.0.1,1 h,1,1,198.18.0.300,1", "address 2 is unreadable"},
        {credentials + "h,1,1,example.org,1", "address 1"},
        {credentials + "h,1,1,198.18.0.1,0", "address 1"},
        {credentials + "h,1,1,198.18.0.1,65536", "address 1"},
        {credentials + "h,1,4294967296,198.18.0.1,1", "address 1"},
        {credentials + "h,1,-1,198.18.0.1,1", "address 1"},
        {credentials + "h,,1,198.18.0.1,1", "address 1"},
        {credentials + "h,1,1,198.18.0.1", "address 1"},
        {credentials + "h,1,1,198.18.0.1,1,", "address 1"},
        {credentials + "h,1,1,198.18.0.1,1  h,1,1,198.18.0.1,1", "address 2"},
        {credentials + std::string(1100, 'h'), "longer than 1024 bytes"},
    };
    // Each case must fail and must name its fault.
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(ParseOffer(c.Text, problem)) << c.Text;
        // The message is matched as a substring, so "address 1" passes for "address 1 is
        // unreadable" as well.
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Text << ": " << problem;
    }
    // Seventeen valid addresses are one past the limit, so only their count can be refused, and
    // the exact message is checked.
    std::string many = credentials;
    // The space goes only between entries, so no empty address makes the offer fail for another
    // reason.
    for (int i = 0; i < 17; ++i) many += (i ? " " : "") + std::string("h,1,1,198.18.0.1,1");
    std::string problem;
    EXPECT_FALSE(ParseOffer(many, problem));
    EXPECT_EQ(problem, "more than 16 addresses");
}

// A machine with many interfaces has more candidates than fit: the first, the best, are kept.
TEST(ConnectionOffer, KeepsTheFirstCandidatesThatFitInOneKibibyte) {
    ConnectionOffer offer = Sample;
    // Forty long IPv6 host candidates with priorities 100 down to 61 follow Sample's four and push
    // the line well past 1024 bytes.
    for (int i = 0; i < 40; ++i)
        offer.Candidates.push_back({CandidateKind::Host, "f" + std::to_string(i), 100u - i,
                                    "2001:db8:aaaa:bbbb:cccc:dddd:eeee:" + std::to_string(1000 + i), 50000});
    const std::string line = FormatOffer(offer);
    EXPECT_LE(line.size(), OfferMaxBytes);
    std::string problem;
    const std::optional<ConnectionOffer> read = ParseOffer(line, problem);
    ASSERT_TRUE(read) << problem;
    // At least Sample's four candidates survive, and no more than the cap.
    ASSERT_GE(read->Candidates.size(), Sample.Candidates.size());
    EXPECT_LE(read->Candidates.size(), OfferMaxCandidates);
    // What is read is a prefix of the list in its own order, so the dropping happens only at the
    // end.
    for (size_t i = 0; i < read->Candidates.size(); ++i) EXPECT_EQ(read->Candidates[i], offer.Candidates[i]);
}

// The servers' settings: HOST or HOST:PORT, and a clear word for anything else.
TEST(TraversalServers, ReadFromTheSettingsOrNamedWhenWrong) {
    // The STUN setting has no port, so 3478 is added. The TURN setting's own port 5349 is kept.
    const IceServers servers = ServersFromSettings("198.18.0.1", "turn.example.org:5349", "u", "p");
    EXPECT_EQ(servers.Stun.Name(), "198.18.0.1:3478");
    EXPECT_EQ(servers.Turn.Name(), "turn.example.org:5349");
    // Empty settings mean no server was given, not an error.
    EXPECT_FALSE(ServersFromSettings("", "", "", "").Stun.Given());
    // Empty host, empty port, port zero, a port past 65535 and a port with a letter each throw and
    // quote the setting back.
    for (const char* bad : {":3478", "host:", "host:0", "host:65536", "host:12a"}) {
        try {
            ServersFromSettings(bad, "", "", "");
            ADD_FAILURE() << bad << " was taken";
        } catch (const NetError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("the STUN server \"") + bad + "\" is not HOST or HOST:PORT");
        }
    }
}

}  // namespace
}  // namespace talvara::net::traversal
