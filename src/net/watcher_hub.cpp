#include "net/watcher_hub.h"

#include <algorithm>

#include "net/rollback_session.h"

namespace talvara::net {
namespace {
// A spectator's datagrams per service, when it lacks many passes (it came late, or stalled).
constexpr int MaxInputPacketsPerService = 4;
// A spectator runs a second behind, so its inputs go in batches this often, with those it has not
// acknowledged again: a tenth of the datagrams a player's inputs take.
constexpr int64_t InputsIntervalMs = 100;
constexpr int64_t SetupIntervalMs = 100;
constexpr int64_t KeepAliveMs = 250;
// A spectator's hellos are answered at most this often, whatever it sends.
constexpr int64_t HelloAnswerMs = 50;
}  // namespace

struct SpectatorHub::Spectator {
    uint32_t Number = 0;
    DatagramSeal Seal{true};
    bool Ready = false;  // it sealed a datagram: the handshake is done
    int64_t SinceMs = 0, LastHeardMs = 0;
    int64_t LastHelloMs = -1000000, LastSetupMs = -1000000, LastInputsMs = -1000000, LastEndMs = -1000000,
            LastSentMs = -1000000;
    uint8_t AckedMatch = 0;
    uint32_t AckedPasses = 0;
    bool HasEnd = false;
    bool Gone = false;
};

SpectatorHub::SpectatorHub(uint64_t buildId, uint64_t dataHash, SpectatorWire& wire)
    : buildId_(buildId), dataHash_(dataHash), wire_(wire) {}

SpectatorHub::~SpectatorHub() = default;

int SpectatorHub::Watching() const {
    return static_cast<int>(
        std::count_if(spectators_.begin(), spectators_.end(), [](const auto& s) { return s->Ready; }));
}

std::vector<SpectatorNews> SpectatorHub::TakeNews() {
    return std::exchange(news_, {});
}

void SpectatorHub::StartFight(const SetupPacket& setup) {
    setup_ = setup;
    player1_.clear();
    player2_.clear();
    end_.reset();
    for (auto& spectator : spectators_) spectator->LastSetupMs = -1000000;
}

void SpectatorHub::Feed(const RollbackSession& session) {
    for (int32_t pass = static_cast<int32_t>(player1_.size()); pass < session.ConfirmedPasses(); ++pass)
        Add(session.ConfirmedInput(pass));
}

void SpectatorHub::Add(const PassInput& input) {
    player1_.push_back(input.Player1.Bits());
    player2_.push_back(input.Player2.Bits());
}

void SpectatorHub::EndFight(uint32_t passes, uint64_t checksum) {
    if (setup_) end_ = SpectatorEnd{setup_->Match, passes, checksum};
}

// Who is connected comes from the wire: a newcomer starts a handshake, one who went is forgotten.
void SpectatorHub::Follow(const std::vector<uint32_t>& connected) {
    for (auto& spectator : spectators_) {
        if (std::find(connected.begin(), connected.end(), spectator->Number) == connected.end() && !spectator->Gone) {
            spectator->Gone = true;
            if (spectator->Ready) news_.push_back({SpectatorNews::Kind::Left, spectator->Number, "it left"});
        }
    }
    std::erase_if(spectators_, [](const auto& s) { return s->Gone; });
    for (uint32_t number : connected) {
        if (std::any_of(spectators_.begin(), spectators_.end(), [&](const auto& s) { return s->Number == number; }))
            continue;
        auto spectator = std::make_unique<Spectator>();
        spectator->Number = number;
        spectator->SinceMs = spectator->LastHeardMs = nowMs_;
        spectators_.push_back(std::move(spectator));
    }
}

void SpectatorHub::Service(int64_t nowMs) {
    nowMs_ = nowMs;
    Follow(wire_.Spectators());
    while (std::optional<SpectatorWire::Datagram> datagram = wire_.ReceiveFromSpectator()) {
        for (auto& spectator : spectators_)
            if (spectator->Number == datagram->Spectator && !spectator->Gone) Read(*spectator, datagram->Bytes);
    }
    for (auto& spectator : spectators_) {
        if (spectator->Gone) continue;
        // Silent, or never through the handshake: it holds a place another could use.
        if (nowMs_ - spectator->LastHeardMs > DropSilenceMs)
            Drop(*spectator, spectator->Ready ? "it fell silent" : "it never shook hands");
        else if (spectator->Ready)
            SendWhatItLacks(*spectator);
    }
    std::erase_if(spectators_, [](const auto& s) { return s->Gone; });
}

// After the handshake only what the spectator sealed is read; before it, only a hello in the clear.
void SpectatorHub::Read(Spectator& spectator, std::span<const uint8_t> bytes) {
    if (std::optional<std::vector<uint8_t>> opened = spectator.Seal.Open(bytes)) {
        std::optional<SpectatorPacket> packet = DecodeSpectator(*opened);
        if (!packet) return void(++dropped_);
        if (!spectator.Ready) news_.push_back({SpectatorNews::Kind::Joined, spectator.Number, {}});
        spectator.Ready = true;
        spectator.LastHeardMs = nowMs_;
        return Heard(spectator, *packet);
    }
    if (spectator.Ready) return void(++dropped_);
    Handshake(spectator, bytes);
}

void SpectatorHub::Handshake(Spectator& spectator, std::span<const uint8_t> bytes) {
    const std::optional<SpectatorPacket> packet = DecodeSpectator(bytes);
    const auto* hello = packet ? std::get_if<SpectatorHello>(&*packet) : nullptr;
    if (!hello) return void(++dropped_);
    if (hello->BuildId != buildId_ || hello->DataHash != dataHash_) {
        Send(spectator, SpectatorRefusal{RefusalReason::Mismatch});
        return Drop(spectator, "it runs a different version");
    }
    // Another key than the one agreed is not the spectator's.
    if (!spectator.Seal.Agree(hello->Key)) return void(++dropped_);
    if (nowMs_ - spectator.LastHelloMs < HelloAnswerMs) return;
    spectator.LastHelloMs = nowMs_;
    Send(spectator, SpectatorHello{buildId_, dataHash_, spectator.Seal.OwnKey()});
}

// A spectator only says how far it holds the fight; what it cannot hold is ignored.
void SpectatorHub::Heard(Spectator& spectator, const SpectatorPacket& packet) {
    const auto* ack = std::get_if<SpectatorAck>(&packet);
    if (!ack || !setup_ || ack->Match != setup_->Match) return;
    if (spectator.AckedMatch != ack->Match) spectator.AckedPasses = 0;
    spectator.AckedMatch = ack->Match;
    if (ack->Passes <= player1_.size()) spectator.AckedPasses = std::max(spectator.AckedPasses, ack->Passes);
    spectator.HasEnd = spectator.HasEnd || (ack->HasEnd && end_);
}

void SpectatorHub::SendWhatItLacks(Spectator& spectator) {
    if (setup_ && spectator.AckedMatch != setup_->Match) {
        spectator.HasEnd = false;
        if (nowMs_ - spectator.LastSetupMs >= SetupIntervalMs) {
            spectator.LastSetupMs = nowMs_;
            Send(spectator, SpectatorSetup{*setup_});
        }
    } else if (setup_) {
        SendInputs(spectator);
        if (end_ && !spectator.HasEnd && nowMs_ - spectator.LastEndMs >= SetupIntervalMs) {
            spectator.LastEndMs = nowMs_;
            Send(spectator, *end_);
        }
    }
    // Between fights the spectator still hears from the host.
    if (nowMs_ - spectator.LastSentMs >= KeepAliveMs) Send(spectator, SpectatorHello{buildId_, dataHash_, spectator.Seal.OwnKey()});
}

void SpectatorHub::SendInputs(Spectator& spectator) {
    const uint32_t have = static_cast<uint32_t>(player1_.size());
    if (spectator.AckedPasses >= have || nowMs_ - spectator.LastInputsMs < InputsIntervalMs) return;
    spectator.LastInputsMs = nowMs_;
    uint32_t from = spectator.AckedPasses;
    for (int n = 0; n < MaxInputPacketsPerService && from < have; ++n) {
        SpectatorInputs inputs;
        inputs.Match = setup_->Match;
        inputs.FirstPass = from;
        inputs.Count = static_cast<uint8_t>(std::min<uint32_t>(MaxSpectatorInputs, have - from));
        std::copy_n(player1_.begin() + from, inputs.Count, inputs.Player1.begin());
        std::copy_n(player2_.begin() + from, inputs.Count, inputs.Player2.begin());
        Send(spectator, inputs);
        from += inputs.Count;
    }
}

void SpectatorHub::Send(Spectator& spectator, const SpectatorPacket& packet) {
    const std::vector<uint8_t> bytes = EncodeSpectator(packet);
    spectator.LastSentMs = nowMs_;
    wire_.SendToSpectator(spectator.Number, spectator.Ready ? spectator.Seal.Seal(bytes) : bytes);
}

void SpectatorHub::Drop(Spectator& spectator, const std::string& why) {
    spectator.Gone = true;
    wire_.DropSpectator(spectator.Number);
    if (spectator.Ready) news_.push_back({SpectatorNews::Kind::Left, spectator.Number, why});
}

}  // namespace talvara::net
