/*
 * Turns spectator packets into datagrams and back. EncodeSpectator visits the variant and writes
 * the three header bytes (magic, version, kind) through Writer, then each field little-endian in a
 * fixed order. DecodeSpectator checks the header and size, picks one decoder by the kind byte, and
 * accepts the result only when every remaining byte was read exactly. Each decoder reads fields in
 * the order its encoder overload writes them and returns nothing when a field is out of range, so
 * a layout change must touch both sides.
 */
#include "net/watch_packets.h"

#include "net/wire_bytes.h"

namespace talvara::net {
namespace {

class SpectatorWriter : public Writer {
public:
    explicit SpectatorWriter(SpectatorKind kind)
        : Writer(SpectatorMagic, SpectatorVersion, static_cast<uint8_t>(kind)) {}
};

// The magic, version and kind bytes that SpectatorWriter puts first; decoding checks them and
// hands only what follows to a Reader.
constexpr size_t HeaderBytes = 3;

// Match 0 is left for an ack sent before any fight, so every packet that names a fight needs 1 or
// more.
bool MatchInRange(uint8_t match) {
    return match >= 1;
}

// True when no bit outside ControlBitsMask is set; the encoder masks with the same bits, so what
// it writes passes here.
bool ControlsOnly(uint8_t controls) {
    return (controls & ~ControlBitsMask) == 0;
}

// Fields are read without checks: a short datagram yields zeros here and is then refused by
// DecodeSpectator through r.Short.
std::optional<SpectatorPacket> DecodeHello(Reader& r) {
    SpectatorHello hello;
    hello.BuildId = r.Get<uint64_t>(), hello.DataHash = r.Get<uint64_t>();
    for (uint8_t& byte : hello.Key) byte = r.Get<uint8_t>();
    return hello;
}

std::optional<SpectatorPacket> DecodeRefusal(Reader& r) {
    const uint8_t reason = r.Get<uint8_t>();
    // Only the two named reasons pass, so the cast below never yields a value outside the
    // enumerators.
    if (reason != uint8_t(RefusalReason::Mismatch) && reason != uint8_t(RefusalReason::Full)) return std::nullopt;
    return SpectatorRefusal{RefusalReason(reason)};
}

std::optional<SpectatorPacket> DecodeSetup(Reader& r) {
    SetupPacket setup;
    setup.Match = r.Get<uint8_t>(), setup.Player1Slot = r.Get<uint8_t>(), setup.Player2Slot = r.Get<uint8_t>();
    setup.Seed = r.Get<uint32_t>();
    // Range checks run after all reads; a short read gives zeros, and those are caught later by
    // the Short flag if not here.
    if (!MatchInRange(setup.Match) || setup.Player1Slot >= FighterSlots || setup.Player2Slot >= FighterSlots)
        return std::nullopt;
    return SpectatorSetup{setup};
}

std::optional<SpectatorPacket> DecodeInputs(Reader& r) {
    SpectatorInputs inputs;
    inputs.Match = r.Get<uint8_t>(), inputs.FirstPass = r.Get<uint32_t>(), inputs.Count = r.Get<uint8_t>();
    // Count from 1 to MaxSpectatorInputs keeps the loops inside the fixed Player arrays; the sum
    // is taken in 64 bits because in 32 bits FirstPass 4294967290 plus Count 10 would wrap to 4
    // and pass.
    if (!MatchInRange(inputs.Match) || inputs.Count < 1 || inputs.Count > MaxSpectatorInputs ||
        uint64_t(inputs.FirstPass) + inputs.Count > MaxPass)
        return std::nullopt;
    // All of player 1's Count bytes come before player 2's, as the encoder writes them; one byte
    // with a stray bit refuses the whole packet.
    for (auto* player : {&inputs.Player1, &inputs.Player2})
        for (int i = 0; i < inputs.Count; ++i)
            if (!ControlsOnly((*player)[i] = r.Get<uint8_t>())) return std::nullopt;
    return inputs;
}

std::optional<SpectatorPacket> DecodeEnd(Reader& r) {
    SpectatorEnd end;
    end.Match = r.Get<uint8_t>(), end.Passes = r.Get<uint32_t>(), end.Checksum = r.Get<uint64_t>();
    if (!MatchInRange(end.Match) || end.Passes > MaxPass) return std::nullopt;
    return end;
}

std::optional<SpectatorPacket> DecodeAck(Reader& r) {
    SpectatorAck ack;
    ack.Match = r.Get<uint8_t>(), ack.Passes = r.Get<uint32_t>();
    const uint8_t hasEnd = r.Get<uint8_t>();
    // Match 0 means no fight yet, so it may only come with Passes 0 and no end; hasEnd travels as
    // a byte and only 0 or 1 is accepted.
    if (ack.Passes > MaxPass || hasEnd > 1 || (ack.Match == 0 && (ack.Passes != 0 || hasEnd))) return std::nullopt;
    ack.HasEnd = hasEnd;
    return ack;
}

}  // namespace

std::vector<uint8_t> EncodeSpectator(const SpectatorPacket& packet) {
    struct Encoder {
        std::vector<uint8_t> operator()(const SpectatorHello& p) const {
            SpectatorWriter w(SpectatorKind::Hello);
            w.Put(p.BuildId), w.Put(p.DataHash);
            for (uint8_t byte : p.Key) w.Put(byte);
            return w.Take();
        }
        std::vector<uint8_t> operator()(const SpectatorRefusal& p) const {
            SpectatorWriter w(SpectatorKind::Refusal);
            w.Put(uint8_t(p.Reason));
            return w.Take();
        }
        std::vector<uint8_t> operator()(const SpectatorSetup& p) const {
            SpectatorWriter w(SpectatorKind::Setup);
            w.Put(p.Setup.Match), w.Put(p.Setup.Player1Slot), w.Put(p.Setup.Player2Slot), w.Put(p.Setup.Seed);
            return w.Take();
        }
        std::vector<uint8_t> operator()(const SpectatorInputs& p) const {
            SpectatorWriter w(SpectatorKind::Inputs);
            w.Put(p.Match), w.Put(p.FirstPass), w.Put(p.Count);
            for (const auto* player : {&p.Player1, &p.Player2})
                for (int i = 0; i < p.Count; ++i) w.Put(uint8_t((*player)[i] & ControlBitsMask));
            return w.Take();
        }
        std::vector<uint8_t> operator()(const SpectatorEnd& p) const {
            SpectatorWriter w(SpectatorKind::End);
            w.Put(p.Match), w.Put(p.Passes), w.Put(p.Checksum);
            return w.Take();
        }
        std::vector<uint8_t> operator()(const SpectatorAck& p) const {
            SpectatorWriter w(SpectatorKind::Ack);
            w.Put(p.Match), w.Put(p.Passes), w.Put(uint8_t(p.HasEnd));
            return w.Take();
        }
    };
    return std::visit(Encoder{}, packet);
}

std::optional<SpectatorPacket> DecodeSpectator(std::span<const uint8_t> bytes) {
    // The size check comes first so the three header bytes can be indexed; anything over
    // MaxPacketBytes is refused before a field is read.
    if (bytes.size() < HeaderBytes || bytes.size() > MaxPacketBytes || bytes[0] != SpectatorMagic ||
        bytes[1] != SpectatorVersion)
        return std::nullopt;
    Reader r(bytes.subspan(HeaderBytes));
    std::optional<SpectatorPacket> packet;
    // An unknown kind byte falls to default; the cast itself is defined for any byte because the
    // enum has a fixed uint8_t type.
    switch (SpectatorKind(bytes[2])) {
        case SpectatorKind::Hello:
            packet = DecodeHello(r);
            break;
        case SpectatorKind::Refusal:
            packet = DecodeRefusal(r);
            break;
        case SpectatorKind::Setup:
            packet = DecodeSetup(r);
            break;
        case SpectatorKind::Inputs:
            packet = DecodeInputs(r);
            break;
        case SpectatorKind::End:
            packet = DecodeEnd(r);
            break;
        case SpectatorKind::Ack:
            packet = DecodeAck(r);
            break;
        default:
            return std::nullopt;
    }
    // Short or with bytes left over: not a packet of ours.
    if (!packet || r.Short || r.Left() != 0) return std::nullopt;
    return packet;
}

}  // namespace talvara::net
