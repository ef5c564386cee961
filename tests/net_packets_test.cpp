/*
 * Round-trips every packet kind through Encode and Decode, then checks that each malformed byte
 * string is rejected with exactly one drop counted under the right reason. HeldInputs supplies a
 * baseline inputs packet whose encoded bytes are altered at fixed offsets. Those offsets are three
 * header bytes (magic, version, kind), then FirstPass ending at byte 6 and Count at byte 7. A last
 * check shows that a Hello of a different version still decodes far enough to read that version.
 */
#include <gtest/gtest.h>

#include "net/packets.h"

using namespace talvara::net;

namespace {
// Eleven passes whose repeated values form runs. The ack, confirmed-pass and checksum fields are
// all non-zero, so a field lost in either direction shows up in the comparison.
InputPacket HeldInputs() {
    InputPacket p;
    p.FirstPass = 1000, p.Count = 11, p.AckedPasses = 990, p.ConfirmedPasses = 985;
    p.ConfirmedChecksum = 0x0123456789ABCDEFull;
    const uint8_t held[11] = {0, 0, 0, 0, 0, 0x21, 0x21, 0x10, 0x3F, 0x3F, 0x3F};
    std::copy(held, held + 11, p.Inputs.begin());
    return p;
}
}  // namespace

TEST(NetPackets, EveryKindDecodesToWhatWasEncoded) {
    InputPacket full = HeldInputs();
    full.Count = MaxInputsPerPacket;
    // i*7%64 keeps every input within six bits and makes each neighbour differ (63 at i=9, then
    // 70%64=6 at i=10). No two passes can share a run byte, yet the packet must still fit
    // MaxPacketBytes.
    for (int i = 0; i < MaxInputsPerPacket; ++i) full.Inputs[i] = uint8_t(i * 7 % 64);
    const Packet packets[] = {
        HelloPacket{ProtocolVersion, 0xFEEDull, 0xBEEFull, 2, true},
        HeldInputs(),
        full,
        AckPacket{77, 80},
        QualityPacket{-5, {123456, 123000, 17}},
        HelloPacket{ProtocolVersion, 1, 2, 3, false, {}, {4000000000u, 5, NoEcho}},
        DisconnectPacket{DisconnectReason::Desync},
        SetupPacket{3, 0, 8, 0xDEADBEEF},
        ForfeitPacket{1234},
        PickPacket{4, 2, 8, true},
    };
    for (const Packet& packet : packets) {
        DropCounts drops;
        const std::vector<uint8_t> bytes = Encode(packet);
        EXPECT_LE(bytes.size(), MaxPacketBytes);
        const std::optional<Packet> back = Decode(bytes, drops);
        // index() names which variant alternative failed to come back.
        ASSERT_TRUE(back) << "kind " << packet.index();
        EXPECT_EQ(*back, packet);
        // A successful decode must leave every drop counter at zero.
        EXPECT_EQ(drops.Total(), 0u);
    }
    // The three header bytes and 21 bytes of fixed fields come first, then 5 run bytes. Read as
    // one byte per value held for up to four passes, the five zeros take two bytes, and the two
    // 0x21, the 0x10 and the three 0x3F take one each.
    EXPECT_EQ(Encode(HeldInputs()).size(), 3u + 21u + 5u) << "held controls share a byte, up to four passes";
}

TEST(NetPackets, AnythingElseIsDroppedAndCountedByReason) {
    const std::vector<uint8_t> input = Encode(HeldInputs());
    auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = input;
        bytes[at] = value;
        return bytes;
    };
    auto longer = [&](std::vector<uint8_t> bytes, size_t size, uint8_t fill) {
        bytes.resize(size, fill);
        return bytes;
    };
    // Byte 6 is the top byte of FirstPass. At 1000 it is zero, so 0x40 adds 2^30 and takes the
    // pass out of range while the rest stays well formed.
    std::vector<uint8_t> passPastTheEnd = input;
    passPastTheEnd[6] = 0x40;  // FirstPass 2^30 + 1000
    std::vector<uint8_t> ackPastTheEnd = Encode(AckPacket{MaxPass + 1, 0});
    std::vector<uint8_t> tooManyInputs = input;
    // Byte 7 is Count, set here to one more than a packet may carry.
    tooManyInputs[7] = MaxInputsPerPacket + 1;
    std::vector<uint8_t> badReason = Encode(DisconnectPacket{});
    // Byte 3 is the first byte after the header, which in a Disconnect is the reason.
    badReason[3] = 9;
    auto setup = [](int match, int slot1, int slot2) {
        return Encode(SetupPacket{uint8_t(match), uint8_t(slot1), uint8_t(slot2), 1});
    };
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        DropReason Reason;
    };
    // Each case breaks one rule. Size covers only missing fixed bytes or an oversize datagram. Run
    // bytes that end early or spill past Count are Inputs drops. Out-of-range field values (player
    // 3, fight 0, a fighter slot equal to FighterSlots, an unknown reason) fall under Kind. One
    // extra byte after the runs is an Inputs drop, but after an ack it is Trailing.
    const Case cases[] = {
        {"empty", {}, DropReason::Size},
        {"header only cut", {PacketMagic, ProtocolVersion}, DropReason::Size},
        {"larger than any packet", longer(input, MaxPacketBytes + 1, 0), DropReason::Size},
        {"cut inside its fields", std::vector<uint8_t>(input.begin(), input.begin() + 10), DropReason::Size},
        {"another magic", changed(0, 0x00), DropReason::Magic},
        {"another version", changed(1, ProtocolVersion + 1), DropReason::Version},
        {"unknown kind", changed(2, 9), DropReason::Kind},
        {"kind zero", changed(2, 0), DropReason::Kind},
        {"a pass past any fight", passPastTheEnd, DropReason::PassRange},
        {"an ack past any fight", ackPastTheEnd, DropReason::PassRange},
        {"no inputs", changed(7, 0), DropReason::Inputs},
        {"more inputs than a packet holds", tooManyInputs, DropReason::Inputs},
        {"runs longer than the count", longer(input, input.size() + 1, 0xC0), DropReason::Inputs},
        {"a forfeit past any fight", Encode(ForfeitPacket{MaxPass + 1}), DropReason::PassRange},
        {"a pick of player 3", Encode(PickPacket{1, 3, 0, false}), DropReason::Kind},
        {"a setup of fight 0", setup(0, 0, 0), DropReason::Kind},
        {"a setup with no such fighter", setup(1, 0, FighterSlots), DropReason::Kind},
        {"runs shorter than the count", std::vector<uint8_t>(input.begin(), input.end() - 1),
         DropReason::Inputs},
        {"bytes after an ack", longer(Encode(AckPacket{1, 2}), 12, 0), DropReason::Trailing},
        {"unknown disconnect reason", badReason, DropReason::Kind},
    };
    for (const Case& c : cases) {
        DropCounts drops;
        std::vector<uint8_t> bytes = c.Bytes;
        EXPECT_FALSE(Decode(bytes, drops)) << c.Name;
        // Exactly one counter rises, and only under the expected reason, so Decode stops at the
        // first check that fails.
        EXPECT_EQ(drops.ByReason[static_cast<size_t>(c.Reason)], 1u)
            << c.Name << ": " << DropReasonName(c.Reason);
        EXPECT_EQ(drops.Total(), 1u) << c.Name;
    }
}

TEST(NetPackets, AHelloOfAnotherVersionIsReadForItsVersionAlone) {
    DropCounts drops;
    // Unlike "another version" above, a Hello carrying a foreign version byte still decodes. Three
    // trailing bytes, fewer than a current Hello's fields, are enough for its version to be read.
    const std::vector<uint8_t> bytes = {PacketMagic, 9, uint8_t(PacketKind::Hello), 1, 2, 3};
    const std::optional<Packet> packet = Decode(bytes, drops);
    ASSERT_TRUE(packet);
    EXPECT_EQ(std::get<HelloPacket>(*packet).Version, 9);
}
