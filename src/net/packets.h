#pragma once
// The online fight's datagrams: what two machines say to each other, and the one place that turns
// hostile bytes into them. Every packet starts with a magic byte, the protocol version and its kind.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "net/round_trip.h"

namespace talvara::net {

constexpr uint8_t PacketMagic = 0xD7;
constexpr uint8_t ProtocolVersion = 3;
// Larger datagrams are dropped before anything reads them.
constexpr size_t MaxPacketBytes = 256;
// An input packet carries at most this many passes; the oldest unacknowledged go first.
constexpr int MaxInputsPerPacket = 64;
// No fight runs this long (about 19 hours at 60 passes a second); any pass number past it is hostile.
constexpr uint32_t MaxPass = 1u << 22;
// Controls are six bits (L R U D P K). On the wire the two bits above them repeat the byte's
// controls for up to three more passes, since held controls are the rule.
constexpr uint8_t ControlBitsMask = 0x3F;

enum class PacketKind : uint8_t { Hello = 1, Input = 2, Ack = 3, Quality = 4, Disconnect = 5, Setup = 6, Forfeit = 7, Pick = 8 };

// The public half of a side's key pair for the session (see datagram_seal.h).
constexpr size_t PublicKeyBytes = 32;
using PublicKey = std::array<uint8_t, PublicKeyBytes>;

struct HelloPacket {
    uint8_t Version = ProtocolVersion;  // the sender's own; a mismatch is reported, not dropped
    uint64_t BuildId = 0;
    uint64_t DataHash = 0;
    uint8_t InputDelay = 0;  // the sender's, so that its pass follows from its inputs
    bool HelloSeen = false;  // the sender has the other side's hello
    PublicKey Key{};         // on the session link's channel; a fight's hellos leave it zero
    PingStamp Ping{};        // on the session link's channel, for the round trip before a fight
    bool operator==(const HelloPacket&) const = default;
};

struct InputPacket {
    uint32_t FirstPass = 0;  // the pass of Inputs[0]
    uint8_t Count = 0;
    std::array<uint8_t, MaxInputsPerPacket> Inputs{};  // ControlFlags bits of the sender's player
    uint32_t AckedPasses = 0;                          // the receiver's passes the sender holds, from 0
    uint32_t ConfirmedPasses = 0;    // passes the sender has run on both players' real inputs
    uint64_t ConfirmedChecksum = 0;  // the checksum after the last of them; 0 while there is none
    bool operator==(const InputPacket&) const = default;
};

struct AckPacket {
    uint32_t AckedPasses = 0;
    uint32_t SenderPass = 0;
    bool operator==(const AckPacket&) const = default;
};

// Sent a few times a second: how far the sender runs ahead, and the times for the round trip.
struct QualityPacket {
    int8_t Advantage = 0;  // passes, clamped
    PingStamp Ping{};
    bool operator==(const QualityPacket&) const = default;
};

// Stalled: no pass ran, no input came and none was taken for five seconds, though packets came.
enum class DisconnectReason : uint8_t { Left = 1, Mismatch = 2, Desync = 3, Timeout = 4, Stalled = 5 };
struct DisconnectPacket {
    DisconnectReason Reason = DisconnectReason::Left;
    bool operator==(const DisconnectPacket&) const = default;
};

// Between fights the host says which fight comes next: its number in the session (which keeps an
// earlier fight's late datagrams out of it), the fighters by slot and the random generator's seed.
constexpr uint8_t FighterSlots = 9;
struct SetupPacket {
    uint8_t Match = 1;  // 1 to 255
    uint8_t Player1Slot = 0, Player2Slot = 0;
    uint32_t Seed = 0;
    bool operator==(const SetupPacket&) const = default;
};

// The sender gives the fight up (a loss for its player) after this many confirmed passes; both sides
// end the fight there.
struct ForfeitPacket {
    uint32_t Passes = 0;
    bool operator==(const ForfeitPacket&) const = default;
};

// On the character selection each side sends where its own player's cursor stands, again and again.
struct PickPacket {
    uint8_t Match = 1;   // the fight it chooses for, so that a late pick never counts for the next
    uint8_t Player = 1;  // 1 or 2
    uint8_t Slot = 0;
    bool Chosen = false;
    bool operator==(const PickPacket&) const = default;
};

using Packet = std::variant<HelloPacket, InputPacket, AckPacket, QualityPacket, DisconnectPacket, SetupPacket,
                            ForfeitPacket, PickPacket>;

// Why a datagram was dropped; the session counts each.
// Unsealed: not sealed by the peer that shook hands, or a repeat of one that was.
enum class DropReason : uint8_t { Size, Magic, Version, Kind, PassRange, Inputs, Trailing, Unsealed };
constexpr size_t DropReasonCount = 8;
const char* DropReasonName(DropReason reason);

struct DropCounts {
    std::array<uint64_t, DropReasonCount> ByReason{};
    uint64_t Total() const;
    void Add(DropReason reason) { ++ByReason[static_cast<size_t>(reason)]; }
};

std::vector<uint8_t> Encode(const Packet& packet);
// The packet the bytes hold, or nothing (counted in `drops`) when they are anything else. A hello
// of another version still decodes, so that both sides can say what is wrong.
std::optional<Packet> Decode(std::span<const uint8_t> bytes, DropCounts& drops);

}  // namespace talvara::net
