#pragma once
// What a host and its spectators say to each other, apart from the players' protocol: a spectator
// is sent the fight's setup and both players' confirmed inputs, and says how far it holds them.
// The one place that turns a spectator stream's hostile bytes into packets.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "net/packets.h"

namespace talvara::net {

constexpr uint8_t SpectatorMagic = 0xD8;
constexpr uint8_t SpectatorVersion = 1;
// An inputs packet carries at most this many passes: with its header and the seal it stays under
// the players' largest datagram.
constexpr int MaxSpectatorInputs = 100;
constexpr int MaxSpectators = 8;

enum class SpectatorKind : uint8_t { Hello = 1, Refusal = 2, Setup = 3, Inputs = 4, End = 5, Ack = 6 };

// Both ways, in the clear: the same game, and the public half of the sender's key for the seal.
struct SpectatorHello {
    uint64_t BuildId = 0;
    uint64_t DataHash = 0;
    PublicKey Key{};
    bool operator==(const SpectatorHello&) const = default;
};

enum class RefusalReason : uint8_t { Mismatch = 1, Full = 2 };
struct SpectatorRefusal {
    RefusalReason Reason = RefusalReason::Full;
    bool operator==(const SpectatorRefusal&) const = default;
};

// Host to spectator, sealed from here on. The fight's number in the session, fighters and seed.
struct SpectatorSetup {
    SetupPacket Setup;
    bool operator==(const SpectatorSetup&) const = default;
};

// Both players' confirmed controls (ControlFlags bits) for passes FirstPass onwards.
struct SpectatorInputs {
    uint8_t Match = 1;
    uint32_t FirstPass = 0;
    uint8_t Count = 0;
    std::array<uint8_t, MaxSpectatorInputs> Player1{}, Player2{};
    bool operator==(const SpectatorInputs&) const = default;
};

// The fight ended after this many confirmed passes, with this checksum.
struct SpectatorEnd {
    uint8_t Match = 1;
    uint32_t Passes = 0;
    uint64_t Checksum = 0;
    bool operator==(const SpectatorEnd&) const = default;
};

// Spectator to host: it holds the inputs of the first Passes passes of the fight, and its end.
struct SpectatorAck {
    uint8_t Match = 0;  // 0 before any fight
    uint32_t Passes = 0;
    bool HasEnd = false;
    bool operator==(const SpectatorAck&) const = default;
};

using SpectatorPacket = std::variant<SpectatorHello, SpectatorRefusal, SpectatorSetup, SpectatorInputs, SpectatorEnd,
                                     SpectatorAck>;

std::vector<uint8_t> EncodeSpectator(const SpectatorPacket& packet);
// The packet the bytes hold, or nothing when they hold anything else: every field in its range.
std::optional<SpectatorPacket> DecodeSpectator(std::span<const uint8_t> bytes);

}  // namespace talvara::net
