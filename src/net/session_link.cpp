#include "net/session_link.h"

#include <utility>

#include "net/rollback_session.h"

namespace talvara::net {
namespace {
constexpr uint8_t LinkChannel = 0;
// Hellos go out this often until both sides have each other's, then as a keep-alive between fights.
constexpr int64_t HelloIntervalMs = 100;
constexpr int64_t KeepAliveMs = 250;
constexpr int64_t SetupIntervalMs = 100;
constexpr int MaxDatagramsPerService = 1024;
constexpr size_t MaxFightDatagrams = 1024;  // a flood beyond this is lost; the fight resends

std::vector<uint8_t> OnChannel(uint8_t channel, std::span<const uint8_t> datagram) {
    std::vector<uint8_t> bytes;
    bytes.reserve(datagram.size() + 1);
    bytes.push_back(channel);
    bytes.insert(bytes.end(), datagram.begin(), datagram.end());
    return bytes;
}
}  // namespace

void FightChannel::Send(std::span<const uint8_t> datagram) {
    if (link_.match_ != 0) link_.Post(link_.match_, datagram);
}

std::optional<std::vector<uint8_t>> FightChannel::Receive() {
    if (link_.fightDatagrams_.empty()) return std::nullopt;
    auto [datagram, arrivedUs] = std::move(link_.fightDatagrams_.front());
    link_.fightDatagrams_.pop_front();
    arrivedUs_ = arrivedUs;
    return datagram;
}

int64_t FightChannel::NowUs() const {
    return link_.transport_.NowUs();
}

SessionLink::SessionLink(const LinkConfig& config, Transport& transport)
    : config_(config), transport_(transport), channel_(*this), seal_(config.Host) {}

void SessionLink::Post(uint8_t channel, std::span<const uint8_t> packet) {
    const std::vector<uint8_t> bytes = OnChannel(channel, packet);
    transport_.Send(ready_ ? seal_.Seal(bytes) : bytes);
}

void SessionLink::SendLink(const Packet& packet) {
    Post(LinkChannel, Encode(packet));
}

void SessionLink::End(const std::string& problem) {
    if (problem_.empty()) problem_ = problem;
}

void SessionLink::Service(int64_t nowMs) {
    nowMs_ = nowMs;
    if (!lastHeardMs_) lastHeardMs_ = nowMs;
    if (!problem_.empty()) return;
    for (int i = 0; i < MaxDatagramsPerService; ++i) {
        std::optional<std::vector<uint8_t>> datagram = transport_.Receive();
        if (!datagram) break;
        const int64_t arrivedUs = transport_.ArrivedUs();
        if (std::optional<std::vector<uint8_t>> opened = seal_.Open(*datagram)) {
            // Only the peer could seal it, so it has our key: the handshake is done.
            sealedHeard_ = true;
            ready_ = helloReceived_;
            Sort(*opened, true, arrivedUs);
        } else if (ready_) {
            drops_.Add(DropReason::Unsealed);
        } else {
            Sort(*datagram, false, arrivedUs);
        }
        if (!problem_.empty()) return;
    }
    // During a fight its session keeps the silence rules; between fights this link does.
    if (ready_ && nowMs_ - *lastHeardMs_ > DropSilenceMs) return End("the other player is gone");
    const int64_t interval = ready_ ? KeepAliveMs : HelloIntervalMs;
    if (nowMs_ - lastHelloMs_ >= interval) {
        lastHelloMs_ = nowMs_;
        SendLink(HelloPacket{ProtocolVersion, config_.BuildId, config_.DataHash, 0, helloReceived_, seal_.OwnKey(),
                             meter_.Stamp(transport_.NowUs())});
    }
    if (pick_ && nowMs_ - lastPickMs_ >= SetupIntervalMs) {
        lastPickMs_ = nowMs_;
        SendLink(*pick_);
    }
    // The setup goes again until the fight it starts is heard from.
    if (config_.Host && setup_ && !matchHeard_ && nowMs_ - lastSetupMs_ >= SetupIntervalMs) {
        lastSetupMs_ = nowMs_;
        SendLink(*setup_);
    }
}

// Before the keys are agreed only a hello or a goodbye can come, in the clear; after, only sealed.
void SessionLink::Sort(std::span<const uint8_t> datagram, bool sealed, int64_t arrivedUs) {
    if (datagram.empty()) return drops_.Add(DropReason::Size);
    const uint8_t channel = datagram[0];
    const std::span<const uint8_t> body = datagram.subspan(1);
    if (channel == LinkChannel) {
        std::optional<Packet> packet = Decode(body, drops_);
        if (!packet) return;
        if (!sealed && !std::holds_alternative<HelloPacket>(*packet) &&
            !std::holds_alternative<DisconnectPacket>(*packet))
            return drops_.Add(DropReason::Unsealed);
        return Receive(*packet, arrivedUs);
    }
    if (!sealed) return drops_.Add(DropReason::Unsealed);
    if (channel == match_ && match_ != 0) {
        lastHeardMs_ = nowMs_;
        matchHeard_ = true;
        if (fightDatagrams_.size() < MaxFightDatagrams)
            fightDatagrams_.emplace_back(std::vector<uint8_t>(body.begin(), body.end()), arrivedUs);
    } else {
        ++stale_;  // an earlier fight's, or one not started here yet
    }
}

void SessionLink::ReceiveHello(const HelloPacket& hello, int64_t arrivedUs) {
    // The terms and the keys were settled in the handshake; later hellos keep the link alive and
    // time the round trip.
    if (ready_) {
        meter_.Heard(hello.Ping, arrivedUs);
        return;
    }
    if (hello.Version != ProtocolVersion || hello.BuildId != config_.BuildId || hello.DataHash != config_.DataHash) {
        SendLink(DisconnectPacket{DisconnectReason::Mismatch});
        mismatch_ = true;
        return End("the other player runs a different version");
    }
    // Another key than the one agreed is not the peer's.
    if (!seal_.Agree(hello.Key)) return drops_.Add(DropReason::Unsealed);
    meter_.Heard(hello.Ping, arrivedUs);
    if (!helloReceived_) lastHelloMs_ = -1000000;  // answer at once
    helloReceived_ = true;
    helloSeen_ = helloSeen_ || hello.HelloSeen;
    ready_ = helloSeen_ || sealedHeard_;
}

void SessionLink::Receive(const Packet& packet, int64_t arrivedUs) {
    lastHeardMs_ = nowMs_;
    if (const auto* hello = std::get_if<HelloPacket>(&packet)) return ReceiveHello(*hello, arrivedUs);
    if (const auto* gone = std::get_if<DisconnectPacket>(&packet)) {
        mismatch_ = gone->Reason == DisconnectReason::Mismatch;
        return End(gone->Reason == DisconnectReason::Mismatch ? "the other player runs a different version"
                                                              : "the other player left");
    }
    if (const auto* pick = std::get_if<PickPacket>(&packet)) {
        // Each side moves only its own player's cursor.
        if (pick->Player == 3 - LocalPlayer() && pick->Match == NextMatch()) peerPick_ = *pick;
        return;
    }
    if (const auto* setup = std::get_if<SetupPacket>(&packet)) {
        // Only the host chooses fights; a repeat of the current one changes nothing.
        if (config_.Host || !ready_ || setup->Match == match_) return;
        match_ = setup->Match;
        matchHeard_ = false;
        fightDatagrams_.clear();
        unread_ = *setup;
        pick_.reset();
        peerPick_.reset();
    }
}

void SessionLink::SetPick(const PickPacket& pick) {
    pick_ = pick;
    lastPickMs_ = nowMs_;
    SendLink(pick);
}

void SessionLink::StartFight(SetupPacket setup) {
    setup.Match = NextMatch();
    match_ = setup.Match;
    matchHeard_ = false;
    fightDatagrams_.clear();
    setup_ = setup;
    pick_.reset();
    peerPick_.reset();
    lastSetupMs_ = -1000000;
    SendLink(setup);
    lastSetupMs_ = nowMs_;
}

std::optional<SetupPacket> SessionLink::TakeSetup() {
    return std::exchange(unread_, std::nullopt);
}

void SessionLink::Leave() {
    if (problem_.empty()) SendLink(DisconnectPacket{DisconnectReason::Left});
    End("you left the session");
}

}  // namespace talvara::net
