// The spectator stream: its reader, the host's hub with spectators' links over an in-memory wire,
// and the host's ENet connection taking spectators over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "net/enet_transport.h"
#include "net/rollback_session.h"
#include "net/watcher_hub.h"
#include "net/watcher_link.h"
#include "net/watch_packets.h"
#include "support/relay_process.h"

using namespace talvara;
using namespace talvara::net;

namespace {

// Encodes with the real encoder, so every malformed case below starts from bytes that would
// otherwise decode, and changes exactly one thing.
std::vector<uint8_t> Valid(const SpectatorPacket& packet) {
    return EncodeSpectator(packet);
}

// Fills Count passes of fight 3 from pass 1000, keeping each value below 64 so only the six low
// bits the decoder accepts are set; for example, i = 70 gives player 1 the value 6 and player 2
// the value 57.
SpectatorInputs SomeInputs(uint8_t count) {
    SpectatorInputs inputs;
    inputs.Match = 3, inputs.FirstPass = 1000, inputs.Count = count;
    for (int i = 0; i < count; ++i) inputs.Player1[i] = uint8_t(i % 64), inputs.Player2[i] = uint8_t(63 - i % 64);
    return inputs;
}

TEST(SpectatorPackets, EveryKindComesBackAsItWent) {
    const SpectatorPacket packets[] = {
        SpectatorHello{1, 2, PublicKey{7, 8}}, SpectatorRefusal{RefusalReason::Full},
        SpectatorSetup{SetupPacket{4, 2, 8, 0xDEADBEEF}}, SomeInputs(MaxSpectatorInputs),
        SpectatorEnd{5, 600, 0x0123456789ABCDEFull}, SpectatorAck{5, 600, true}, SpectatorAck{0, 0, false}};
    for (const SpectatorPacket& packet : packets) {
        const std::vector<uint8_t> bytes = EncodeSpectator(packet);
        // Adding SealBytes checks that each kind still fits in MaxPacketBytes once it is sealed,
        // including the fullest inputs packet.
        EXPECT_LE(bytes.size() + SealBytes, MaxPacketBytes);
        // index() prints the variant's alternative number, so a failure names the kind that did
        // not survive the round trip.
        EXPECT_EQ(DecodeSpectator(bytes), packet) << packet.index();
    }
}

// Each hostile change of a valid packet is refused whole.
TEST(SpectatorPackets, AnythingOutOfRangeIsRefused) {
    // The bytes are taken by value, so each case edits its own copy; at() throws on an offset past
    // the packet, turning a wrong offset into a test error rather than an out-of-bounds write.
    auto changed = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    auto longer = [](std::vector<uint8_t> bytes) {
        bytes.push_back(0);
        return bytes;
    };
    auto shorter = [](std::vector<uint8_t> bytes) {
        bytes.pop_back();
        return bytes;
    };
    // The case names tie each offset to a field: 0 magic, 1 version, 2 kind, 3 fight, and for
    // inputs 8 the count, then the control bytes of each player.
    const std::vector<uint8_t> inputs = Valid(SomeInputs(2));
    const std::vector<uint8_t> setup = Valid(SpectatorSetup{SetupPacket{1, 0, 0, 0}});
    const std::vector<uint8_t> ack = Valid(SpectatorAck{1, 10, false});
    SpectatorInputs nearTheEnd = SomeInputs(2);
    // Two inputs from MaxPass - 1 cover passes up to MaxPass, which the decoder must refuse as
    // past the longest fight.
    nearTheEnd.FirstPass = MaxPass - 1;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"magic", changed(ack, 0, PacketMagic)},
        {"version", changed(ack, 1, SpectatorVersion + 1)},
        {"kind 0", changed(ack, 2, 0)},
        {"kind 7", changed(ack, 2, 7)},
        {"short", shorter(ack)},
        {"trailing", longer(ack)},
        {"ack of no fight with passes", Valid(SpectatorAck{0, 1, false})},
        {"ack past the longest fight", Valid(SpectatorAck{1, MaxPass + 1, false})},
        {"ack's end flag 2", changed(ack, 8, 2)},
        {"setup of fight 0", changed(setup, 3, 0)},
        {"setup's fighter slot 9", changed(setup, 4, FighterSlots)},
        {"inputs of fight 0", changed(inputs, 3, 0)},
        {"no inputs", changed(inputs, 8, 0)},
        {"too many inputs", changed(inputs, 8, MaxSpectatorInputs + 1)},
        {"a control bit above the six", changed(inputs, 9, 0x40)},
        {"player 2's bit above the six", changed(inputs, 12, 0x80)},
        {"inputs past the longest fight", Valid(nearTheEnd)},
        {"end past the longest fight", Valid(SpectatorEnd{1, MaxPass + 1, 0})},
        {"refusal for no reason", changed(Valid(SpectatorRefusal{}), 3, 0)},
        {"oversized", std::vector<uint8_t>(MaxPacketBytes + 1, 0)},
    };
    // Each case must decode to an empty optional, not to a partial packet.
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeSpectator(bytes)) << name;
}

// The host's wire and each spectator's transport, in memory. A spectator can be cut off: nothing
// goes either way, as when its machine vanishes.
class Wires final : public SpectatorWire {
public:
    // One spectator's transport: Send queues towards the host unless this number is cut, and
    // Receive pops this number's own queue in order.
    class End final : public Transport {
    public:
        End(Wires& wires, uint32_t number) : wires_(wires), number_(number) {}
        void Send(std::span<const uint8_t> datagram) override {
            if (!wires_.cut_.count(number_)) wires_.toHost_.push_back({number_, {datagram.begin(), datagram.end()}});
        }
        std::optional<std::vector<uint8_t>> Receive() override {
            auto& queue = wires_.toSpectator_[number_];
            if (queue.empty()) return std::nullopt;
            std::vector<uint8_t> next = std::move(queue.front());
            queue.pop_front();
            return next;
        }

    private:
        Wires& wires_;
        uint32_t number_;
    };

    // Datagrams reach the host in the order they were sent, whichever spectator sent them.
    std::optional<Datagram> ReceiveFromSpectator() override {
        if (toHost_.empty()) return std::nullopt;
        Datagram next = std::move(toHost_.front());
        toHost_.pop_front();
        return next;
    }
    void SendToSpectator(uint32_t spectator, std::span<const uint8_t> datagram) override {
        // The count grows even for a cut spectator, so a test can measure what the hub spends on
        // one that hears nothing.
        ++sent_[spectator];
        if (!cut_.count(spectator)) toSpectator_[spectator].emplace_back(datagram.begin(), datagram.end());
    }
    // Only the connected set changes; the spectator's End and its queues stay in place.
    void DropSpectator(uint32_t spectator) override { connected_.erase(spectator); }
    std::vector<uint32_t> Spectators() const override { return {connected_.begin(), connected_.end()}; }

    // emplace leaves an existing entry in place, so a number connected twice gets its first End
    // back; the reference stays valid because a unique_ptr's target never moves inside the map.
    Transport& Connect(uint32_t number) {
        connected_.insert(number);
        return *ends_.emplace(number, std::make_unique<End>(*this, number)).first->second;
    }
    void Cut(uint32_t number) { cut_.insert(number); }
    // A datagram that claims to be from the spectator.
    void Forge(uint32_t number, std::vector<uint8_t> bytes) { toHost_.push_back({number, std::move(bytes)}); }
    // operator[] inserts a zero count for a number never sent to, which is why this is not const.
    uint64_t SentTo(uint32_t number) { return sent_[number]; }
    bool Connected(uint32_t number) const { return connected_.count(number); }

private:
    std::set<uint32_t> connected_, cut_;
    std::map<uint32_t, std::unique_ptr<End>> ends_;
    std::deque<Datagram> toHost_;
    std::map<uint32_t, std::deque<std::vector<uint8_t>>> toSpectator_;
    std::map<uint32_t, uint64_t> sent_;
};

// The same pass always yields the same input, and the modulo keeps both players within six bits;
// for example, pass 10 gives 70 % 64 = 6 and 130 % 64 = 2.
PassInput InputOf(int pass) {
    return {ControlFlags::FromBits(uint8_t(pass * 7 % 64)), ControlFlags::FromBits(uint8_t(pass * 13 % 64))};
}

// A host's hub and a few spectators' links on a clock of its own, a frame at a time.
struct Match {
    static constexpr uint64_t Build = 11, Data = 22;
    Wires wires;
    SpectatorHub hub{Build, Data, wires};
    std::map<uint32_t, std::unique_ptr<SpectatorLink>> links;
    int64_t nowMs = 0;

    // A number already in use returns its existing link, and the build argument is ignored for it.
    SpectatorLink& Spectator(uint32_t number, uint64_t build = Build) {
        return *links.emplace(number, std::make_unique<SpectatorLink>(build, Data, wires.Connect(number)))
                    .first->second;
    }
    // Each frame advances 16 ms and services every link before the hub.
    void Frame() {
        nowMs += 16;
        for (auto& [number, link] : links) link->Service(nowMs);
        hub.Service(nowMs);
    }
    // Frames until `done`; a fault shows as a failed expectation, not a hang.
    template <class Done>
    bool FramesUntil(Done done, int most = 2000) {
        // done is checked before each frame and once after the last, so at most `most` frames run.
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

TEST(SpectatorHub, SpectatorsGetEveryConfirmedPassAndTheEnd) {
    Match match;
    SpectatorLink& early = match.Spectator(1);
    // Both conditions are needed: the link may count itself ready a frame before the hub counts it
    // as watching, or the other way round.
    ASSERT_TRUE(match.FramesUntil([&] { return early.Ready() && match.hub.Watching() == 1; }));
    match.hub.StartFight(SetupPacket{1, 3, 4, 99});
    for (int pass = 0; pass < 700; ++pass) {
        match.hub.Add(InputOf(pass));
        match.Frame();
    }
    // One who comes late gets the fight from its first pass.
    SpectatorLink& late = match.Spectator(2);
    // The late spectator is added only after all 700 passes have been given to the hub, so it must
    // receive them from the hub's record.
    match.hub.EndFight(700, 0xC0FFEE);
    for (SpectatorLink* link : {&early, &late}) {
        // Received() == 700 shows that the late link also got pass 0 onwards, not only what came
        // after it arrived.
        ASSERT_TRUE(match.FramesUntil([&] { return link->End() && link->Received() == 700; }));
        EXPECT_EQ(link->Fight()->Seed, 99u);
        EXPECT_EQ(link->End()->Checksum, 0xC0FFEEu);
        for (int pass = 0; pass < 700; ++pass) ASSERT_EQ(link->Input(pass), InputOf(pass)) << pass;
    }
    EXPECT_EQ(match.hub.Dropped(), 0u);
}

// A spectator who falls silent costs the host a bounded number of datagrams a frame, is dropped,
// and the other spectator never notices.
TEST(SpectatorHub, ASilentSpectatorIsDroppedAndCostsLittle) {
    Match match;
    SpectatorLink& staying = match.Spectator(1);
    match.Spectator(2);
    ASSERT_TRUE(match.FramesUntil([&] { return match.hub.Watching() == 2; }));
    match.hub.StartFight(SetupPacket{1, 0, 1, 5});
    match.wires.Cut(2);
    // The count is taken after the cut, so only datagrams the hub sends into the silence are
    // measured.
    const uint64_t sentBefore = match.wires.SentTo(2);
    int frames = 0;
    for (int pass = 0; match.wires.Connected(2); ++pass, ++frames) {
        match.hub.Add(InputOf(pass));
        match.Frame();
        // No more than six datagrams a frame since the cut, counting the frame just run; the loop
        // ends when the hub calls DropSpectator.
        ASSERT_LE(match.wires.SentTo(2) - sentBefore, uint64_t(frames + 1) * 6);
        // This guards against a hub that never drops the silent spectator.
        ASSERT_LT(frames, 1000);
    }
    const std::vector<SpectatorNews> news = match.hub.TakeNews();
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.back().What, SpectatorNews::Kind::Left);
    EXPECT_EQ(news.back().Why, "it fell silent");
    // The drop may not come earlier than DropSilenceMs, allowing two frames of slack for when
    // silence began and when it was checked.
    EXPECT_GE(frames * 16 + 32, DropSilenceMs);
    EXPECT_TRUE(staying.Ready());
    // One pass is added per frame, so the staying spectator must end with exactly `frames` passes.
    EXPECT_TRUE(match.FramesUntil([&] { return staying.Received() == frames; }));
}

// Before the handshake only a hello counts; after it only what the spectator sealed. Nothing
// forged changes what the host sends, and a spectator of another build is told so.
TEST(SpectatorHub, ForgedAndGarbageDatagramsChangeNothing) {
    Match match;
    SpectatorLink& honest = match.Spectator(1);
    // Number 3 is on the wire but has no SpectatorLink, so it never sends a hello of its own.
    match.wires.Connect(3);  // connected, never shakes hands, only sends garbage
    ASSERT_TRUE(match.FramesUntil([&] { return honest.Ready(); }));
    match.hub.StartFight(SetupPacket{1, 0, 1, 5});
    for (int pass = 0; pass < 100; ++pass) match.hub.Add(InputOf(pass));
    const std::vector<std::vector<uint8_t>> forged = {
        {},
        {0xD8},
        Valid(SpectatorAck{1, 100, true}),  // in the clear after the handshake
        Valid(SpectatorHello{Match::Build, Match::Data, PublicKey{1}}),  // another key
        std::vector<uint8_t>(200, 0xAA),
    };
    // The forgeries come from a spectator that shook hands, one that is connected but never did,
    // and one never connected.
    for (uint32_t from : {1u, 3u, 4u})
        for (const auto& bytes : forged) match.wires.Forge(from, bytes);
    ASSERT_TRUE(match.FramesUntil([&] { return honest.Received() == 100; }));
    // At least nine of the fifteen forged datagrams must show up in the hub's drop count.
    EXPECT_GE(match.hub.Dropped(), 2 * forged.size() - 1);
    // The forged hello with another key must not add a watcher.
    EXPECT_EQ(match.hub.Watching(), 1);

    // Only the build differs from the hub's; the data number matches.
    SpectatorLink& other = match.Spectator(5, Match::Build + 1);
    ASSERT_TRUE(match.FramesUntil([&] { return !other.Problem().empty(); }));
    EXPECT_EQ(other.Problem(), "the host runs a different version");
    // The hub both tells this spectator why and removes it from the wire.
    EXPECT_FALSE(match.wires.Connected(5));
}

// Over ENet on loopback: eight spectators are taken, the ninth is told why not, and a stranger's
// datagrams reach nothing.
TEST(SpectatorConnection, TheNinthSpectatorIsRefusedAndStrangersReachNothing) {
    std::unique_ptr<EnetTransport> host = EnetTransport::Host(0);
    std::vector<std::unique_ptr<EnetTransport>> spectators;
    // The host is filled to MaxSpectators before the extra one tries.
    for (int i = 0; i < MaxSpectators; ++i) spectators.push_back(EnetTransport::Watch("127.0.0.1", host->Port()));
    auto serviceAll = [&] {
        host->Service(1);
        for (auto& spectator : spectators) spectator->Service();
    };
    auto allIn = [&] {
        return host->Spectators().size() == size_t(MaxSpectators) &&
               std::all_of(spectators.begin(), spectators.end(), [](auto& s) { return s->Connected(); });
    };
    // Up to 3000 rounds of servicing, so a failed connection shows as a failed assertion rather
    // than a hang.
    for (int i = 0; i < 3000 && !allIn(); ++i) serviceAll();
    ASSERT_TRUE(allIn());

    spectators.push_back(EnetTransport::Watch("127.0.0.1", host->Port()));
    for (int i = 0; i < 3000 && spectators.back()->Problem().empty(); ++i) serviceAll();
    // The refusal reaches the spectator as readable text naming the limit.
    EXPECT_EQ(spectators.back()->Problem(), "the match already has 8 spectators, all it takes");
    EXPECT_EQ(host->SpectatorsRefused(), 1u);
    EXPECT_EQ(host->Spectators().size(), size_t(MaxSpectators));

    // A plain loopback socket, not an ENet peer, sends straight to the host's port.
    talvara::testing::LoopbackSocket stranger;
    for (const auto& bytes : {Valid(SpectatorAck{1, 5, false}), std::vector<uint8_t>(64, 0x55)})
        stranger.SendTo(host->Port(), bytes);
    // A valid ack from a connected spectator gives the loop something that should arrive.
    spectators.front()->Send(Valid(SpectatorAck{0, 0, false}));
    std::optional<SpectatorWire::Datagram> heard;
    for (int i = 0; i < 3000 && !heard; ++i) {
        serviceAll();
        heard = host->ReceiveFromSpectator();
    }
    // Only the spectator's own datagram arrived, from the first spectator; the stranger's did not.
    ASSERT_TRUE(heard);
    // The datagram is credited to the spectator that sent it, the first in the host's list.
    EXPECT_EQ(heard->Spectator, host->Spectators().front());
    EXPECT_EQ(heard->Bytes, Valid(SpectatorAck{0, 0, false}));
    // One more round shows that nothing else is queued: no stranger's bytes on the spectator side,
    // and none on the player channel.
    serviceAll();
    EXPECT_FALSE(host->ReceiveFromSpectator());
    EXPECT_FALSE(host->Receive());
}

}  // namespace
