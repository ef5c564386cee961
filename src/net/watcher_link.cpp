/*
 * Runs the spectator's end of the stream. Service drains the transport into Read, which opens
 * sealed datagrams or, before keys are agreed, takes the host's hello or refusal in the clear.
 * Heard keeps a new fight's setup and end, and Take appends inputs without gaps. Each Service also
 * sends hellos until ready and an ack of the passes held, from which the host sends again.
 */
#include "net/watcher_link.h"

#include "net/rollback_session.h"

namespace talvara::net {
namespace {
constexpr int64_t HelloIntervalMs = 100;
constexpr int64_t AckIntervalMs = 100;
}  // namespace

SpectatorLink::SpectatorLink(uint64_t buildId, uint64_t dataHash, Transport& transport)
    : buildId_(buildId), dataHash_(dataHash), transport_(transport) {}

// at() throws for a pass not yet held, so callers stay below Received().
PassInput SpectatorLink::Input(int32_t pass) const {
    return {ControlFlags::FromBits(player1_.at(pass)), ControlFlags::FromBits(player2_.at(pass))};
}

void SpectatorLink::Fail(const std::string& problem) {
    // Only the first problem is kept, so later failures never replace why watching ended.
    if (problem_.empty()) problem_ = problem;
}

void SpectatorLink::Send(const SpectatorPacket& packet) {
    const std::vector<uint8_t> bytes = EncodeSpectator(packet);
    transport_.Send(seal_.Agreed() ? seal_.Seal(bytes) : bytes);
}

void SpectatorLink::Service(int64_t nowMs) {
    nowMs_ = nowMs;
    if (!startMs_) startMs_ = nowMs;
    if (!problem_.empty()) return;
    while (std::optional<std::vector<uint8_t>> datagram = transport_.Receive()) {
        Read(*datagram);
        if (!problem_.empty()) return;
    }
    // Before ready the wait counts from the first Service; once ready lastHeardMs_ has been set by
    // Read.
    if (!ready_ && nowMs_ - *startMs_ > DropSilenceMs) return Fail("the host does not answer the spectator");
    if (ready_ && nowMs_ - *lastHeardMs_ > DropSilenceMs) return Fail("the host is gone");
    if (!ready_ && nowMs_ - lastHelloMs_ >= HelloIntervalMs) {
        lastHelloMs_ = nowMs_;
        Send(SpectatorHello{buildId_, dataHash_, seal_.OwnKey()});
    }
    // Once the keys are agreed, the acknowledgement proves to the host that we hold them.
    const SpectatorAck ack{fight_ ? fight_->Match : uint8_t(0), fight_ ? uint32_t(Received()) : 0u,
                           fight_ && end_.has_value()};
    // An ack goes when its content changes, and otherwise every AckIntervalMs.
    if (seal_.Agreed() && (ack != acked_ || nowMs_ - lastAckMs_ >= AckIntervalMs)) {
        acked_ = ack;
        lastAckMs_ = nowMs_;
        Send(ack);
    }
}

// Before the keys are agreed only the host's hello or refusal can come, in the clear; after, only sealed.
void SpectatorLink::Read(std::span<const uint8_t> bytes) {
    if (std::optional<std::vector<uint8_t>> opened = seal_.Open(bytes)) {
        std::optional<SpectatorPacket> packet = DecodeSpectator(*opened);
        if (!packet) return void(++dropped_);
        ready_ = true;
        lastHeardMs_ = nowMs_;
        return Heard(*packet);
    }
    // After agreement a datagram that fails to open is never decoded in the clear.
    const std::optional<SpectatorPacket> packet = seal_.Agreed() ? std::nullopt : DecodeSpectator(bytes);
    if (const auto* refusal = packet ? std::get_if<SpectatorRefusal>(&*packet) : nullptr) {
        return Fail(refusal->Reason == RefusalReason::Mismatch ? "the host runs a different version"
                                                                : "the match takes no more spectators");
    }
    const auto* hello = packet ? std::get_if<SpectatorHello>(&*packet) : nullptr;
    if (!hello || hello->BuildId != buildId_ || hello->DataHash != dataHash_ || !seal_.Agree(hello->Key))
        return void(++dropped_);
    lastAckMs_ = -1000000;  // answer at once, sealed
}

void SpectatorLink::Heard(const SpectatorPacket& packet) {
    if (const auto* setup = std::get_if<SpectatorSetup>(&packet)) {
        // The current fight's setup sent again is ignored, so the inputs held survive.
        if (fight_ && fight_->Match == setup->Setup.Match) return;
        fight_ = unread_ = setup->Setup;
        player1_.clear();
        player2_.clear();
        end_.reset();
        return;
    }
    if (const auto* inputs = std::get_if<SpectatorInputs>(&packet)) return Take(*inputs);
    if (const auto* end = std::get_if<SpectatorEnd>(&packet); end && fight_ && end->Match == fight_->Match)
        end_ = *end;
}

// Only inputs that follow those held without a gap are kept; the host sends again from what we hold.
void SpectatorLink::Take(const SpectatorInputs& inputs) {
    if (!fight_ || inputs.Match != fight_->Match || inputs.FirstPass > player1_.size()) return;
    const uint32_t held = static_cast<uint32_t>(player1_.size());
    // Starting at held minus FirstPass skips what is held: with 30 held, a packet of 15 from pass
    // 20 appends its entries 10 to 14 as passes 30 to 34.
    for (uint32_t i = held - inputs.FirstPass; i < inputs.Count; ++i) {
        player1_.push_back(inputs.Player1[i]);
        player2_.push_back(inputs.Player2[i]);
    }
}

}  // namespace talvara::net
