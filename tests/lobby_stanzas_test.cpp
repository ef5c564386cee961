// What the game takes from the lobby: stanzas from other players through the server, private
// match codes and connection offers. Each reader keeps what is well formed and drops the rest.
#include <gtest/gtest.h>
#include <strophe.h>

#include <memory>
#include <random>
#include <set>

#include "lobby/external_services.h"
#include "lobby/lobby_stanzas.h"
#include "lobby/private_code.h"
#include "lobby/watch_offer.h"

using namespace talvara::lobby;

namespace {
// The room's bare address, which the readers are given to judge senders: only a sender inside this
// room with a non-empty nick after the slash is read, and that nick becomes the reader's From or
// Nick.
const std::string Room = "lobby@rooms.example.org";

// Owns one libstrophe context and every stanza a test parses or builds, so each case can hand a
// raw stanza to a reader without releasing it itself.
class Stanzas : public ::testing::Test {
protected:
    Stanzas() : ctx_(xmpp_ctx_new(nullptr, nullptr)) {}
    // The stanzas are released before the context that made them is freed; in the other order each
    // release would reach into a freed context.
    ~Stanzas() override {
        owned_.clear();
        xmpp_ctx_free(ctx_);
    }
    // The stanza parsed from text, released with the test.
    xmpp_stanza_t* Parse(const std::string& xml) {
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failed parse still goes into owned_, because a unique_ptr holding
        // null never calls its deleter.
        xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx_, xml.c_str());
        EXPECT_NE(stanza, nullptr) << xml;
        owned_.emplace_back(stanza, xmpp_stanza_release);
        return stanza;
    }
    xmpp_ctx_t* ctx_;
    // The deleter's type is a plain function pointer of xmpp_stanza_release's own signature, which
    // returns int.
    std::vector<std::unique_ptr<xmpp_stanza_t, int (*)(xmpp_stanza_t*)>> owned_;
};

// Game("status='idle'") gives <game xmlns='urn:talvara:lobby:1' status='idle'/>, the element a
// player's presence carries.
std::string Game(const std::string& attributes) {
    return "<game xmlns='urn:talvara:lobby:1' " + attributes + "/>";
}
}  // namespace

TEST_F(Stanzas, PresencesOfTheRoomsOccupants) {
    // Read says whether ReadPresence returns anything; the other fields are checked only when it
    // does, and every read presence must name the nick ann.
    struct Case {
        std::string Xml;
        bool Read = false;
        bool Available = false, Self = false, Player = false;
        Status State = Status::Idle;
        std::optional<int> RoundTrip = {};
        std::string Error = {};
    };
    // Rejected cases still list every field, so the table initialisers stay in one order.
    const std::string from = "<presence from='" + Room + "/ann'>";
    // A presence is read but not a Player when its game element is missing or has an unknown
    // status; rtt values of -3 or 999999 leave RoundTripMs empty without rejecting the presence;
    // status code 110 marks the reader's own seat; an error presence gives its condition's name,
    // or refused when it has none.
    const Case cases[] = {
        {from + Game("status='idle' rtt='42'") + "</presence>", true, true, false, true, Status::Idle, 42, ""},
        {from + Game("status='match'") + "</presence>", true, true, false, true, Status::InMatch, {}, ""},
        {from + Game("status='watching' rtt='-3'") + "</presence>", true, true, false, true, Status::Watching, {}, ""},
        {from + Game("status='watching' rtt='999999'") + "</presence>", true, true, false, true, Status::Watching, {}, ""},
        // A chat client in the room: there, but not a player.
        {from + "</presence>", true, true, false, false, Status::Idle, {}, ""},
        {from + Game("status='dancing'") + "</presence>", true, true, false, false, Status::Idle, {}, ""},
        {"<presence type='unavailable' from='" + Room + "/ann'/>", true, false, false, false, Status::Idle, {}, ""},
        {from + "<x xmlns='http://jabber.org/protocol/muc#user'><status code='110'/></x>" +
             Game("status='idle'") + "</presence>",
         true, true, true, true, Status::Idle, {}, ""},
        {"<presence type='error' from='" + Room + "/ann'><error type='cancel'>"
         "<conflict xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></presence>",
         true, false, false, false, Status::Idle, {}, "conflict"},
        {"<presence type='error' from='" + Room + "/ann'/>", true, false, false, false, Status::Idle, {}, "refused"},
        // Not from an occupant of this room, or not a presence the room sends.
        {"<presence from='other@rooms.example.org/ann'>" + Game("status='idle'") + "</presence>", false},
        {"<presence from='" + Room + "'>" + Game("status='idle'") + "</presence>", false},
        {"<presence from='" + Room + "/'/>", false},
        {"<presence from='" + Room + "/" + std::string(MaxNickBytes + 1, 'n') + "'/>", false},
        {"<presence type='subscribe' from='" + Room + "/ann'/>", false},
        {"<presence/>", false},
        {"<message from='" + Room + "/ann'/>", false},
    };
    // SCOPED_TRACE prints the failing case's XML, and the ASSERT ends the test at the first
    // presence read or dropped wrongly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        const std::optional<Presence> read = ReadPresence(Parse(c.Xml), Room);
        ASSERT_EQ(read.has_value(), c.Read);
        if (!read) continue;
        EXPECT_EQ(read->Nick, "ann");
        EXPECT_EQ(read->Available, c.Available);
        EXPECT_EQ(read->Self, c.Self);
        EXPECT_EQ(read->Player, c.Player);
        EXPECT_EQ(read->State, c.State);
        EXPECT_EQ(read->RoundTripMs, c.RoundTrip);
        EXPECT_EQ(read->Error, c.Error);
    }
}

TEST_F(Stanzas, MatchMessagesBetweenTwoPlayers) {
    // Blob is the text inside the match element; From and Id are checked the same for every case
    // that is read.
    struct Case {
        std::string Xml;
        bool Read = false;
        MatchKind Kind = MatchKind::Challenge;
        std::string Blob = {};
    };
    // The sender defaults to bob's seat in the room; the second argument lets a case send from
    // outside it.
    auto message = [](const std::string& inner, const std::string& from = Room + "/bob") {
        return "<message type='chat' from='" + from + "'>" + inner + "</message>";
    };
    const std::string ns = "xmlns='urn:talvara:lobby:1'";
    // Decline and watch are read without a blob, while challenge, accept and watch-answer need
    // one; exactly MaxBlobBytes is accepted and one byte more is not, and a decoded line feed or
    // any byte outside ASCII in the blob rejects the whole message.
    const Case cases[] = {
        {message("<match " + ns + " kind='challenge' id='a1'>direct 7600 10.0.0.2</match>"), true,
         MatchKind::Challenge, "direct 7600 10.0.0.2"},
        {message("<match " + ns + " kind='accept' id='a1'>direct ok</match>"), true, MatchKind::Accept, "direct ok"},
        {message("<match " + ns + " kind='decline' id='a1'/>"), true, MatchKind::Decline, ""},
        {message("<match " + ns + " kind='watch' id='a1'/>"), true, MatchKind::Watch, ""},
        {message("<match " + ns + " kind='watch-answer' id='a1'>answer</match>"), true, MatchKind::WatchAnswer,
         "answer"},
        {message("<match " + ns + " kind='watch-answer' id='a1'/>"), false},
        {message("<match " + ns + " kind='challenge' id='a1'>" + std::string(MaxBlobBytes, 'x') + "</match>"), true,
         MatchKind::Challenge, std::string(MaxBlobBytes, 'x')},
        // A challenge or an accept with nothing to connect by, or too much of it.
        {message("<match " + ns + " kind='challenge' id='a1'/>"), false},
        {message("<match " + ns + " kind='accept' id='a1'></match>"), false},
        {message("<match " + ns + " kind='challenge' id='a1'>" + std::string(MaxBlobBytes + 1, 'x') + "</match>"),
         false},
        {message("<match " + ns + " kind='challenge' id='a1'>line&#10;break</match>"), false},
        {message("<match " + ns + " kind='challenge' id='a1'>caf\xc3\xa9</match>"), false},
        // Ids, kinds, namespaces and senders that are not a match's.
        {message("<match " + ns + " kind='challenge'>offer</match>"), false},
        {message("<match " + ns + " kind='challenge' id=''>offer</match>"), false},
        {message("<match " + ns + " kind='challenge' id='" + std::string(MaxIdBytes + 1, 'i') + "'>offer</match>"),
         false},
        {message("<match " + ns + " kind='rematch' id='a1'>offer</match>"), false},
        {message("<match xmlns='urn:other' kind='challenge' id='a1'>offer</match>"), false},
        {message("<match " + ns + " kind='challenge' id='a1'>offer</match>", "bob@example.org/home"), false},
        {"<message type='error' from='" + Room + "/bob'><match " + ns + " kind='decline' id='a1'/></message>", false},
        {message("<body>hello</body>"), false},
    };
    // Each read message must name bob, the resource of the sender's address, and the id a1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        const std::optional<MatchMessage> read = ReadMatchMessage(Parse(c.Xml), Room);
        ASSERT_EQ(read.has_value(), c.Read);
        if (!read) continue;
        EXPECT_EQ(read->From, "bob");
        EXPECT_EQ(read->Id, "a1");
        EXPECT_EQ(read->Kind, c.Kind);
        EXPECT_EQ(read->Blob, c.Blob);
    }
}

// What the game writes, the other side's game reads back unchanged.
TEST_F(Stanzas, WhatIsWrittenIsReadBack) {
    // Challenge with an id and a blob of several spaced addresses; the last field is left empty.
    const MatchMessage sent{MatchKind::Challenge, "c0ffee", "direct 7600 192.168.1.20 127.0.0.1", ""};
    // Addressed to bob's seat, and handed to owned_ so the fixture releases it.
    xmpp_stanza_t* message = MakeMatchMessage(ctx_, Room + "/bob", sent);
    owned_.emplace_back(message, xmpp_stanza_release);
    // The room delivers it from the sender's seat.
    xmpp_stanza_set_from(message, (Room + "/ann").c_str());
    // Reading the built stanza back shows the writer keeps within the reader's own bounds on id,
    // blob and namespace.
    const std::optional<MatchMessage> read = ReadMatchMessage(message, Room);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Id, sent.Id);
    EXPECT_EQ(read->Blob, sent.Blob);
    EXPECT_EQ(read->From, "ann");

    // A built presence for ann in a match with a round trip of 35 ms must read back as a player
    // with that state and time.
    xmpp_stanza_t* presence = MakeRoomPresence(ctx_, Room + "/ann", Status::InMatch, 35, true);
    owned_.emplace_back(presence, xmpp_stanza_release);
    xmpp_stanza_set_from(presence, (Room + "/ann").c_str());
    const std::optional<Presence> seen = ReadPresence(presence, Room);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->Player);
    EXPECT_EQ(seen->State, Status::InMatch);
    EXPECT_EQ(seen->RoundTripMs, 35);
}

// The server's STUN and TURN servers (XEP-0215): the first usable UDP one of each kind, from our
// own server only, with TURN's credentials present and bounded.
TEST_F(Stanzas, TheServersExternalServices) {
    // Every table case is a result from the server itself, so Read is true throughout; only which
    // services are taken changes.
    struct Case {
        std::string Services;
        bool Read = false;
        std::string Stun = {}, Turn = {};  // HOST:PORT USER PASSWORD
    };
    const std::string stun = "<service type='stun' transport='udp' host='198.18.0.1' port='3478'/>";
    const std::string turn = "<service type='turn' transport='udp' host='turn.example.org' port='3479' "
                             "username='1797000000' password='c2VjcmV0'/>";
    // Each is one byte over its limit, and a service carrying it must be dropped.
    const std::string longName(MaxServiceHostBytes + 1, 'a');
    const std::string longPassword(MaxCredentialBytes + 1, 'p');
    // A STUN entry without a port takes 3478; a TURN entry without both credentials is dropped; a
    // host with a space, a port of 0, above 65535 or with trailing letters drops that service and
    // leaves the answer read.
    const Case cases[] = {
        {stun + turn, true, "198.18.0.1:3478", "turn.example.org:3479 1797000000 c2VjcmV0"},
        // TCP is not what the game relays over; the UDP one after it is taken.
        {"<service type='turn' transport='tcp' host='t' port='1' username='u' password='p'/>" + turn, true, "",
         "turn.example.org:3479 1797000000 c2VjcmV0"},
        {"<service type='stun' host='stun.example.org'/>", true, "stun.example.org:3478", ""},
        {"<service type='turn' host='t' port='5'/>", true, "", ""},
        {"<service type='turn' host='t' username='u' password='" + longPassword + "'/>", true, "", ""},
        {"<service type='stun' host='" + longName + "'/>", true, "", ""},
        {"<service type='stun' host='a b'/>", true, "", ""},
        {"<service type='stun' host='h' port='0'/>", true, "", ""},
        {"<service type='stun' host='h' port='65536'/>", true, "", ""},
        {"<service type='stun' host='h' port='12x'/>", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Services);
        // Each case's services are wrapped in an extdisco result iq from example.org, the domain
        // the reader is told to expect.
        const std::optional<ExternalServices> read = ReadExternalServices(
            Parse("<iq type='result' from='example.org' id='s1'><services xmlns='urn:xmpp:extdisco:2'>" + c.Services +
                  "</services></iq>"),
            "example.org");
        ASSERT_EQ(read.has_value(), c.Read);
        // Renders an absent service as an empty string and adds the user and password only when a
        // user is set, so a STUN entry prints as HOST:PORT alone.
        auto text = [](const std::optional<ExternalService>& s) {
            if (!s) return std::string();
            return s->Host + ":" + std::to_string(s->Port) + (s->User.empty() ? "" : " " + s->User + " " + s->Password);
        };
        EXPECT_EQ(text(read->Stun), c.Stun);
        EXPECT_EQ(text(read->Turn), c.Turn);
    }
    // From someone else, or not an answer: nothing. An error answer: no servers.
    EXPECT_FALSE(ReadExternalServices(Parse("<iq type='result' from='evil.example'><services xmlns='urn:xmpp:extdisco:2'>" +
                                            stun + "</services></iq>"),
                                      "example.org"));
    // A result with no services element is treated as no answer, unlike an error iq, which is read
    // as an answer with no servers.
    EXPECT_FALSE(ReadExternalServices(Parse("<iq type='result' from='example.org'/>"), "example.org"));
    const std::optional<ExternalServices> refused =
        ReadExternalServices(Parse("<iq type='error' from='example.org'/>"), "example.org");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Stun || refused->Turn);
}

TEST(PrivateCode, SixLettersWithoutLookAlikes) {
    // Codes are drawn from the system's random device, so each run sees different codes.
    std::random_device entropy;
    std::set<std::string> codes;
    // Each of 200 codes must have six characters, avoid every excluded letter and all digits, and
    // read back unchanged.
    for (int i = 0; i < 200; ++i) {
        const std::string code = NewPrivateCode(entropy);
        ASSERT_EQ(code.size(), 6u);
        EXPECT_EQ(code.find_first_of("BGILOQSUVZ0123456789"), std::string::npos) << code;
        EXPECT_EQ(ReadPrivateCode(code), code);
        codes.insert(code);
    }
    EXPECT_GT(codes.size(), 190u);  // 16 letters to the power of six: repeats are rare
    // Typed codes are upper-cased; a wrong length, a digit or any excluded letter (an o here, and
    // several in server) yields no code.
    const std::pair<std::string, std::optional<std::string>> typed[] = {
        {"kmhtrw", "KMHTRW"}, {"KmHtRw", "KMHTRW"}, {"kmhtr", {}},  {"kmhtrwa", {}},
        {"kmhtr1", {}},       {"kmhtro", {}},       {"server", {}}, {"10.0.0", {}},
    };
    for (const auto& [text, code] : typed) EXPECT_EQ(ReadPrivateCode(text), code) << text;
    // The room name lower-cases the code behind a fixed prefix.
    EXPECT_EQ(PrivateRoomName("KMHTRW"), "private-kmhtrw");
}

// A host answers WATCH with its addresses and port; the spectator calls one it can reach.
TEST(WatchOffer, TheSpectatorCallsAnAddressItCanReach) {
    // An Interface pairs an IPv4 address with its netmask, both as 32-bit numbers with the first
    // octet highest.
    const Interface loopback{0x7f000001, 0xff000000};
    const Interface lan{0xc0a80114, 0xffffff00};    // 192.168.1.20/24
    const Interface other{0x0a000005, 0xff000000};  // 10.0.0.5/8
    // The offer is the word watch, the port, then the host's addresses in the order given.
    const std::string offer = MakeWatchOffer(7600, {lan, loopback});
    EXPECT_EQ(offer, "watch 7600 192.168.1.20 127.0.0.1");
    struct Case {
        std::vector<Interface> Own;
        std::string Address;
    };
    // The choice goes by the spectator's own interfaces: sharing the host's own address means the
    // same machine, sharing its masked network means the same network.
    const Case cases[] = {
        {{lan, loopback}, "127.0.0.1"},                          // the same machine
        {{{0xc0a80133, 0xffffff00}, loopback}, "192.168.1.20"},  // the same network
        {{other, loopback}, "192.168.1.20"},                     // elsewhere: the host's first
    };
    for (const Case& c : cases) {
        const std::optional<Endpoint> endpoint = ChooseWatchEndpoint(offer, c.Own);
        ASSERT_TRUE(endpoint);
        EXPECT_EQ(endpoint->Address, c.Address);
        EXPECT_EQ(endpoint->Port, 7600);
    }
    // Rejected: nothing after the word, no port, a port of 0 or above 65535, a port with trailing
    // letters, a three-part address, a host name, or a first word other than watch.
    for (const std::string bad : {"", "watch", "watch 7600", "watch 0 10.0.0.1", "watch 70000 10.0.0.1",
                                  "watch 7600 10.0.0", "watch 7600 example.org", "direct 7600 10.0.0.1",
                                  "watch 7600x 10.0.0.1"})
        EXPECT_FALSE(ChooseWatchEndpoint(bad, {lan})) << bad;
    // Even the highest port, 40 interfaces and a 1024-byte connection offer must yield an offer
    // that fits one match message's blob.
    EXPECT_LE(MakeWatchOffer(65535, std::vector<Interface>(40, lan), std::string(1024, 'o')).size(), MaxBlobBytes);
}

// Across routers the host's answer carries a connection offer made for the spectator: taken whole
// after the word "ice", and only used when no address of the host is near.
TEST(WatchOffer, TheConnectionOfferComesAfterTheAddresses) {
    const Interface loopback{0x7f000001, 0xff000000};
    const Interface lan{0xc0a80114, 0xffffff00};    // 192.168.1.20/24
    const Interface other{0x0a000005, 0xff000000};  // 10.0.0.5/8
    const std::string ice = "talvara-offer/1 u p h,1,2,192.168.1.20,4000";
    // The connection offer follows the addresses behind the word ice and is carried whole.
    const std::string offer = MakeWatchOffer(7600, {lan, loopback}, ice);
    EXPECT_EQ(offer, "watch 7600 192.168.1.20 127.0.0.1 ice " + ice);
    struct Case {
        std::string Offer;
        std::vector<Interface> Own;
        std::optional<std::string> Address;
        bool Near = false;
        std::string ConnectionOffer = {};
    };
    // Near is set only for the same machine or network; the connection offer is handed over in
    // each case that has one, near or not, and an empty one after ice, no address before it, a
    // host name, or a word other than ice reject the whole offer.
    const Case cases[] = {
        {offer, {lan, loopback}, "127.0.0.1", true, ice},
        {offer, {{0xc0a80133, 0xffffff00}, loopback}, "192.168.1.20", true, ice},
        {offer, {other, loopback}, "192.168.1.20", false, ice},
        {"watch 7600 192.168.1.20", {other}, "192.168.1.20", false, ""},
        {"watch 7600 192.168.1.20 ice x", {other}, "192.168.1.20", false, "x"},
        // The offer's own words are its reader's (ParseOffer) to judge; the addresses must still be addresses.
        {"watch 7600 192.168.1.20 ice ", {other}, {}},
        {"watch 7600 ice " + ice, {other}, {}},
        {"watch 7600 example.org ice " + ice, {other}, {}},
        {"watch 7600 192.168.1.20 ice2 x", {other}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<Endpoint> endpoint = ChooseWatchEndpoint(c.Offer, c.Own);
        ASSERT_EQ(endpoint.has_value(), c.Address.has_value()) << c.Offer;
        if (!endpoint) continue;
        EXPECT_EQ(endpoint->Address, *c.Address) << c.Offer;
        EXPECT_EQ(endpoint->Near, c.Near) << c.Offer;
        EXPECT_EQ(endpoint->ConnectionOffer, c.ConnectionOffer) << c.Offer;
    }
}
