/*
 * Encodes and decodes the players' protocol packets, each of which opens with three header bytes
 * (magic, protocol version, kind) followed by the fields of its kind. Encode picks a writer by the
 * Packet variant's alternative. Decode checks size, magic, kind and version from the header, then
 * reads the fields with a Reader and passes them to Finish or DecodeInput, which reject short
 * reads, bad fields and leftover bytes, in that order. Every rejection goes through Refuse, which
 * counts its reason in the caller's DropCounts and returns no packet. Input packets carry their
 * controls run-length coded.
 */
#include "net/packets.h"

#include <algorithm>

#include "net/wire_bytes.h"

namespace talvara::net {
namespace {

// Decode skips exactly these bytes before reading fields, and anything shorter than them is
// dropped for size.
constexpr size_t HeaderBytes = 3;  // magic, version, kind

// Every packet of the players' protocol starts so.
class PacketWriter : public Writer {
public:
    explicit PacketWriter(PacketKind kind) : Writer(PacketMagic, ProtocolVersion, static_cast<uint8_t>(kind)) {}
};

PingStamp ReadPing(Reader& r) {
    PingStamp ping;
    // The three stamps are read in the order every encoder here puts them: sent, echo, held.
    ping.SentUs = r.Get<uint32_t>(), ping.EchoUs = r.Get<uint32_t>(), ping.HeldUs = r.Get<uint32_t>();
    return ping;
}

std::vector<uint8_t> EncodeHello(const HelloPacket& p) {
    PacketWriter w(PacketKind::Hello);
    w.Put(p.BuildId), w.Put(p.DataHash), w.Put(p.InputDelay), w.Put(uint8_t(p.HelloSeen));
    for (uint8_t byte : p.Key) w.Put(byte);
    w.Put(p.Ping.SentUs), w.Put(p.Ping.EchoUs), w.Put(p.Ping.HeldUs);
    std::vector<uint8_t> bytes = w.Take();
    // The writer always puts ProtocolVersion at byte 1; it is then overwritten with p.Version, so
    // a hello goes out carrying whatever version it names.
    bytes[1] = p.Version;
    return bytes;
}

std::vector<uint8_t> EncodeInput(const InputPacket& p) {
    PacketWriter w(PacketKind::Input);
    w.Put(p.FirstPass), w.Put(p.Count), w.Put(p.AckedPasses), w.Put(p.ConfirmedPasses),
        w.Put(p.ConfirmedChecksum);
    // Each byte holds one pass's masked control bits and, in its top two bits, the run length
    // minus one, so one byte covers one to four equal passes. Example: controls A A A A A B become
    // A with run 4 (top bits 3), A with run 1 and B with run 1, which is three bytes.
    for (int i = 0; i < p.Count;) {
        const uint8_t controls = p.Inputs[i] & ControlBitsMask;
        int run = 1;
        while (run < 4 && i + run < p.Count && (p.Inputs[i + run] & ControlBitsMask) == controls) ++run;
        w.Put(uint8_t(controls | (run - 1) << 6));
        i += run;
    }
    return w.Take();
}

// MaxPass itself is in range; callers widen to 64 bits so that a sum such as FirstPass + Count
// cannot wrap past the check.
bool PassInRange(uint64_t pass) {
    return pass <= MaxPass;
}

// Returns nullopt, so each decoder can count the reason and fail in one statement.
std::optional<Packet> Refuse(DropCounts& drops, DropReason reason) {
    drops.Add(reason);
    return std::nullopt;
}

std::optional<Packet> DecodeInput(Reader& r, DropCounts& drops) {
    InputPacket p;
    p.FirstPass = r.Get<uint32_t>(), p.Count = r.Get<uint8_t>(), p.AckedPasses = r.Get<uint32_t>();
    p.ConfirmedPasses = r.Get<uint32_t>(), p.ConfirmedChecksum = r.Get<uint64_t>();
    if (r.Short) return Refuse(drops, DropReason::Size);
    // Count is checked before the runs are read, so the runs' total can then be held against it.
    if (p.Count == 0 || p.Count > MaxInputsPerPacket) return Refuse(drops, DropReason::Inputs);
    if (!PassInRange(uint64_t(p.FirstPass) + p.Count) || !PassInRange(p.AckedPasses) ||
        !PassInRange(p.ConfirmedPasses))
        return Refuse(drops, DropReason::PassRange);
    int filled = 0;
    // Every byte left is a run. A run that would overshoot Count is dropped at once, and so is a
    // total that falls short after the last byte. Example: with Count 5, runs of 4 and 2 reach 6
    // and are refused as inputs.
    while (r.Left() > 0) {
        const uint8_t byte = r.Get<uint8_t>();
        const int run = 1 + (byte >> 6);
        if (filled + run > p.Count) return Refuse(drops, DropReason::Inputs);
        std::fill_n(p.Inputs.begin() + filled, run, uint8_t(byte & ControlBitsMask));
        filled += run;
    }
    if (filled != p.Count) return Refuse(drops, DropReason::Inputs);
    return p;
}

// A packet read to its end: too short first, then what its fields say, then bytes left over.
std::optional<Packet> Finish(const Reader& r, std::optional<DropReason> fieldProblem, Packet packet,
                             DropCounts& drops) {
    // A short read comes first because the fields read past the end are not real and cannot be
    // judged.
    if (r.Short) return Refuse(drops, DropReason::Size);
    if (fieldProblem) return Refuse(drops, *fieldProblem);
    if (r.Left() > 0) return Refuse(drops, DropReason::Trailing);
    return packet;
}

}  // namespace

const char* DropReasonName(DropReason reason) {
    // Indexed directly by the enum's value, so the order of these names must follow DropReason's.
    static const char* const names[DropReasonCount] = {"size",       "magic",  "version",       "kind",
                                                       "pass range", "inputs", "trailing bytes", "unsealed"};
    return names[static_cast<size_t>(reason)];
}

uint64_t DropCounts::Total() const {
    uint64_t total = 0;
    for (uint64_t n : ByReason) total += n;
    return total;
}

// The visitor needs one operator for every alternative of Packet; each operator writes its fields
// in the same order Decode reads them back.
std::vector<uint8_t> Encode(const Packet& packet) {
    struct Encoder {
        std::vector<uint8_t> operator()(const HelloPacket& p) const { return EncodeHello(p); }
        std::vector<uint8_t> operator()(const InputPacket& p) const { return EncodeInput(p); }
        std::vector<uint8_t> operator()(const AckPacket& p) const {
            PacketWriter w(PacketKind::Ack);
            w.Put(p.AckedPasses), w.Put(p.SenderPass);
            return w.Take();
        }
        std::vector<uint8_t> operator()(const QualityPacket& p) const {
            PacketWriter w(PacketKind::Quality);
            w.Put(p.Advantage), w.Put(p.Ping.SentUs), w.Put(p.Ping.EchoUs), w.Put(p.Ping.HeldUs);
            return w.Take();
        }
        std::vector<uint8_t> operator()(const DisconnectPacket& p) const {
            PacketWriter w(PacketKind::Disconnect);
            w.Put(static_cast<uint8_t>(p.Reason));
            return w.Take();
        }
        std::vector<uint8_t> operator()(const SetupPacket& p) const {
            PacketWriter w(PacketKind::Setup);
            w.Put(p.Match), w.Put(p.Player1Slot), w.Put(p.Player2Slot), w.Put(p.Seed);
            return w.Take();
        }
        std::vector<uint8_t> operator()(const PickPacket& p) const {
            PacketWriter w(PacketKind::Pick);
            w.Put(p.Match), w.Put(p.Player), w.Put(p.Slot), w.Put(uint8_t(p.Chosen));
            return w.Take();
        }
        std::vector<uint8_t> operator()(const ForfeitPacket& p) const {
            PacketWriter w(PacketKind::Forfeit);
            w.Put(p.Passes);
            return w.Take();
        }
    };
    return std::visit(Encoder{}, packet);
}

std::optional<Packet> Decode(std::span<const uint8_t> bytes, DropCounts& drops) {
    // MaxPacketBytes bounds the whole datagram, header included.
    if (bytes.size() < HeaderBytes || bytes.size() > MaxPacketBytes) return Refuse(drops, DropReason::Size);
    if (bytes[0] != PacketMagic) return Refuse(drops, DropReason::Magic);
    const uint8_t version = bytes[1];
    const uint8_t kind = bytes[2];
    // Kinds are taken as the range Hello to Pick. This test comes before the version test, so a
    // byte outside the range counts as kind even from another version.
    if (kind < uint8_t(PacketKind::Hello) || kind > uint8_t(PacketKind::Pick))
        return Refuse(drops, DropReason::Kind);
    if (version != ProtocolVersion) {
        // Another version's hello is taken for its version alone, whatever follows: both sides then
        // name the mismatch instead of waiting in silence.
        if (kind == uint8_t(PacketKind::Hello)) return HelloPacket{.Version = version};
        return Refuse(drops, DropReason::Version);
    }
    Reader r(bytes.subspan(HeaderBytes));
    switch (static_cast<PacketKind>(kind)) {
        case PacketKind::Hello: {
            HelloPacket p;
            p.BuildId = r.Get<uint64_t>(), p.DataHash = r.Get<uint64_t>(), p.InputDelay = r.Get<uint8_t>();
            const uint8_t seen = r.Get<uint8_t>();
            // Only 0 and 1 are valid here; any other value is still read, then the packet is
            // refused as kind through Finish.
            p.HelloSeen = seen == 1;
            for (uint8_t& byte : p.Key) byte = r.Get<uint8_t>();
            p.Ping = ReadPing(r);
            return Finish(r, seen > 1 ? DropReason::Kind : std::optional<DropReason>(), p, drops);
        }
        case PacketKind::Input:
            return DecodeInput(r, drops);
        case PacketKind::Ack: {
            AckPacket p;
            p.AckedPasses = r.Get<uint32_t>(), p.SenderPass = r.Get<uint32_t>();
            const bool inRange = PassInRange(p.AckedPasses) && PassInRange(p.SenderPass);
            return Finish(r, inRange ? std::optional<DropReason>() : DropReason::PassRange, p, drops);
        }
        case PacketKind::Quality: {
            QualityPacket p;
            p.Advantage = r.Get<int8_t>();
            p.Ping = ReadPing(r);
            return Finish(r, std::nullopt, p, drops);
        }
        case PacketKind::Disconnect: {
            const uint8_t reason = r.Get<uint8_t>();
            // Disconnect reasons are taken as the range Left to Stalled; any other byte is refused
            // as kind.
            const bool known =
                reason >= uint8_t(DisconnectReason::Left) && reason <= uint8_t(DisconnectReason::Stalled);
            return Finish(r, known ? std::optional<DropReason>() : DropReason::Kind,
                          DisconnectPacket{static_cast<DisconnectReason>(reason)}, drops);
        }
        case PacketKind::Setup: {
            SetupPacket p;
            p.Match = r.Get<uint8_t>(), p.Player1Slot = r.Get<uint8_t>(), p.Player2Slot = r.Get<uint8_t>();
            p.Seed = r.Get<uint32_t>();
            // Match 0 is refused, and both slots must be below FighterSlots.
            const bool valid = p.Match != 0 && p.Player1Slot < FighterSlots && p.Player2Slot < FighterSlots;
            return Finish(r, valid ? std::optional<DropReason>() : DropReason::Kind, p, drops);
        }
        case PacketKind::Pick: {
            PickPacket p;
            p.Match = r.Get<uint8_t>(), p.Player = r.Get<uint8_t>(), p.Slot = r.Get<uint8_t>();
            const uint8_t chosen = r.Get<uint8_t>();
            p.Chosen = chosen == 1;
            const bool valid =
                p.Match != 0 && (p.Player == 1 || p.Player == 2) && p.Slot < FighterSlots && chosen <= 1;
            return Finish(r, valid ? std::optional<DropReason>() : DropReason::Kind, p, drops);
        }
        case PacketKind::Forfeit: {
            ForfeitPacket p;
            p.Passes = r.Get<uint32_t>();
            return Finish(r, PassInRange(p.Passes) ? std::optional<DropReason>() : DropReason::PassRange, p, drops);
        }
    }
    // Reached only if the switch has no case for a kind inside the range tested above.
    return Refuse(drops, DropReason::Kind);
}

}  // namespace talvara::net
