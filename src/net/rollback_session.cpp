/*
 * Runs one peer-to-peer fight with rollback. Poll drains the transport and routes each decoded
 * packet through Receive to the hello, input, ack, quality, forfeit and disconnect handlers; these
 * mostly record what arrived and mark the first pass that ran on a wrong guess. RunPass then
 * replays from that pass and confirms every pass that both sides' real inputs now cover, checking
 * its checksum against the peer's. It then runs one new pass, waits or stalls. Each RunPass and
 * Settle ends by sending the inputs the peer has not acknowledged, or a bare ack when there are
 * none. Several handlers can end the session, so the loops stop once the phase is Ended.
 */
#include "net/rollback_session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/fight_checksum.h"

namespace talvara::net {
namespace {

// During the handshake a hello goes out at most every 100 ms, and sooner only when it answers one.
constexpr int64_t HelloIntervalMs = 100;
constexpr int64_t QualityIntervalMs = 200;
// About 16.67 ms; LocalAdvantage uses it to turn half the round trip into passes.
constexpr double PassMs = 1000.0 / 60.0;
// Time sync: a side this many passes ahead leaves one pass out, at most once in this many passes,
// so that a player sees a slight slowing and never a jump.
constexpr double WaitAheadPasses = 1.0;
constexpr int32_t PassesBetweenWaits = 12;
constexpr double AdvantageSmoothingPasses = 16;
// Only this many of the peer's checksums for passes not yet confirmed here are kept; the oldest
// goes first.
constexpr size_t MaxPeerChecksums = 64;
constexpr int MaxPacketsPerPoll = 256;  // a flood waits for the next poll and cannot hold up a pass
// No honest report of how far the peer runs ahead goes past what the window and the delay allow.
constexpr int MaxAdvantage = PredictionWindow + MaxInputDelay;

}  // namespace

// local_ starts with one zero pass per pass of input delay. Controls given to a RunPass land at
// local_[pass + delay] and run that many passes later, so the peer gets them that much before they
// are needed.
RollbackSession::RollbackSession(const SessionConfig& config, const FightState& start, Transport& transport)
    : config_(config),
      transport_(transport),
      state_(start),
      saved_(PredictionWindow + 2),
      local_(std::clamp(config.InputDelay, 0, MaxInputDelay), 0),
      confirmedState_(start) {
    // The hello reports the clamped delay, which is the one actually used.
    config_.InputDelay = static_cast<int>(local_.size());
}

std::vector<NetEvent> RollbackSession::TakeEvents() {
    // Hands over the events gathered since the last call and leaves the list empty.
    return std::exchange(events_, {});
}

const SessionStats& RollbackSession::Stats() const {
    // Stats is const, so stats_ is mutable to take the current count here.
    stats_.EffectsDropped = effects_.Dropped();
    return stats_;
}

void RollbackSession::Send(const Packet& packet) {
    const std::vector<uint8_t> bytes = Encode(packet);
    transport_.Send(bytes);
    ++stats_.PacketsSent;
    stats_.BytesSent += bytes.size();
}

void RollbackSession::Poll(int64_t nowMs) {
    nowMs_ = nowMs;
    // Silence is measured from the first poll, not from clock zero.
    if (!lastHeardMs_) lastHeardMs_ = nowMs;
    if (phase_ == SessionPhase::Ended) return;
    // Receive can end the session (a disconnect, a mismatch, a desync), and nothing more is read
    // after that.
    for (int i = 0; i < MaxPacketsPerPoll && phase_ != SessionPhase::Ended; ++i) {
        std::optional<std::vector<uint8_t>> datagram = transport_.Receive();
        if (!datagram) break;
        // Counted before Decode, so the bytes of dropped datagrams are included.
        stats_.BytesReceived += datagram->size();
        if (std::optional<Packet> packet = Decode(*datagram, stats_.Drops)) {
            ++stats_.PacketsReceived;
            Receive(*packet, transport_.ArrivedUs());
        }
    }
    if (phase_ == SessionPhase::Ended) return;

    // Holding the stall clock at now while handshaking means the stall rule only starts once the
    // fight runs.
    if (phase_ == SessionPhase::Handshake) lastProgressMs_ = nowMs_;
    if (nowMs_ - lastProgressMs_ > DropStallMs) {
        End(NetEventKind::Disconnected, DisconnectReason::Stalled, pass_, StalledText);
        return;
    }
    const int64_t silence = nowMs_ - *lastHeardMs_;
    if (silence > DropSilenceMs) {
        End(NetEventKind::Disconnected, DisconnectReason::Timeout, pass_, "the other player is gone");
        // End has just pushed the event, so back() is that event.
        events_.back().SilentMs = silence;
        return;
    }
    // The warning comes once per silence; Receive clears warned_ and reports Resumed when a packet
    // comes.
    if (silence > WarningSilenceMs && !warned_) {
        warned_ = true;
        events_.push_back({NetEventKind::Warning, pass_, 0, "waiting for the other player", silence});
    }
    if (phase_ == SessionPhase::Handshake &&
        (!lastHelloSentMs_ || nowMs_ - *lastHelloSentMs_ >= HelloIntervalMs)) {
        lastHelloSentMs_ = nowMs_;
        // HelloSeen tells the peer whether its hello has reached us, which lets it start running.
        Send(HelloPacket{ProtocolVersion, config_.BuildId, config_.DataHash, uint8_t(config_.InputDelay),
                         helloReceived_});
    }
    if (phase_ == SessionPhase::Running &&
        (!lastQualitySentMs_ || nowMs_ - *lastQualitySentMs_ >= QualityIntervalMs))
        SendQuality();
}

void RollbackSession::Receive(const Packet& packet, int64_t arrivedUs) {
    // Any decoded packet counts as hearing from the peer, whatever it holds.
    lastHeardMs_ = nowMs_;
    if (warned_) {
        warned_ = false;
        events_.push_back({NetEventKind::Resumed, pass_, 0, ""});
    }
    // Hellos are handled before the helloReceived_ check, since they are what sets it.
    if (const auto* hello = std::get_if<HelloPacket>(&packet)) return ReceiveHello(*hello);
    if (const auto* gone = std::get_if<DisconnectPacket>(&packet)) {
        const std::string text =
            gone->Reason == DisconnectReason::Mismatch ? "the other player runs a different version"
            : gone->Reason == DisconnectReason::Desync
                ? "the other player found the fight out of step near pass " + std::to_string(pass_)
            : gone->Reason == DisconnectReason::Timeout ? "the other player lost the connection"
            : gone->Reason == DisconnectReason::Stalled ? StalledText
                                                        : "the other player left";
        const NetEventKind kind = gone->Reason == DisconnectReason::Mismatch ? NetEventKind::Mismatch
                                  : gone->Reason == DisconnectReason::Desync ? NetEventKind::Desync
                                                                             : NetEventKind::Disconnected;
        // The phase is set directly rather than through End, so no disconnect goes back to a peer
        // that has already ended.
        phase_ = SessionPhase::Ended;
        events_.push_back({kind, pass_, 0, text});
        return;
    }
    // Inputs and reports mean nothing before the peer's hello has told its input delay.
    if (!helloReceived_) {
        ++stats_.Implausible;
        return;
    }
    // Any packet but a hello that comes after the peer's hello means the peer is running and so
    // holds ours. The fight starts here even if the hello that said so was lost.
    if (phase_ == SessionPhase::Handshake) {
        phase_ = SessionPhase::Running;
        events_.push_back({NetEventKind::Connected, pass_, 0, ""});
    }
    if (const auto* inputs = std::get_if<InputPacket>(&packet)) return ReceiveInputs(*inputs);
    if (const auto* ack = std::get_if<AckPacket>(&packet)) return ReceiveAck(*ack);
    if (const auto* quality = std::get_if<QualityPacket>(&packet)) return ReceiveQuality(*quality, arrivedUs);
    if (const auto* forfeit = std::get_if<ForfeitPacket>(&packet)) {
        // Our inputs up to the forfeit are all the peer could have confirmed.
        if (forfeit->Passes > local_.size()) {
            ++stats_.Implausible;
            return;
        }
        if (peerForfeitAfter_) return;  // the first word holds: the fight's end is set
        events_.push_back({NetEventKind::Forfeit, int32_t(forfeit->Passes), 0, ""});
        peerForfeitAfter_ = int32_t(forfeit->Passes);
    }
}

void RollbackSession::ReceiveHello(const HelloPacket& hello) {
    // Once the fight runs, its terms are set: a hello only asks for an answer.
    if (phase_ == SessionPhase::Running) {
        // Only a peer still waiting for our hello is answered; answering every hello would make
        // two running sides answer each other's answers without end.
        if (!hello.HelloSeen)
            Send(HelloPacket{ProtocolVersion, config_.BuildId, config_.DataHash, uint8_t(config_.InputDelay),
                             true});
        return;
    }
    // A difference in version, build or data, or a delay past the limit, ends the session, and End
    // tells the peer.
    if (hello.Version != ProtocolVersion || hello.BuildId != config_.BuildId ||
        hello.DataHash != config_.DataHash || hello.InputDelay > MaxInputDelay) {
        End(NetEventKind::Mismatch, DisconnectReason::Mismatch, pass_,
            "the other player runs a different version");
        return;
    }
    helloReceived_ = true;
    // remoteDelay_ turns the count of the peer's inputs into the pass it runs.
    remoteDelay_ = hello.InputDelay;
    if (hello.HelloSeen) {
        phase_ = SessionPhase::Running;
        events_.push_back({NetEventKind::Connected, pass_, 0, ""});
    }
    // Answer at once, so the peer need not wait for our next hello.
    lastHelloSentMs_ = nowMs_;
    Send(HelloPacket{ProtocolVersion, config_.BuildId, config_.DataHash, uint8_t(config_.InputDelay), true});
}

void RollbackSession::ReceiveInputs(const InputPacket& inputs) {
    ReceiveAck(inputs.AckedPasses);
    // The peer cannot be further ahead of our inputs than its window and its delay.
    const size_t furthest = local_.size() + PredictionWindow + MaxInputDelay + 1;
    const size_t known = remote_.size();
    for (uint32_t i = 0; i < inputs.Count; ++i) {
        const uint32_t pass = inputs.FirstPass + i;
        // The sender repeats every input we have not acknowledged, so repeats are skipped: with
        // FirstPass 10, Count 5 and 12 inputs known, passes 10 and 11 are skipped and 12 to 14 are
        // appended.
        if (pass < remote_.size()) continue;
        // A gap, or a pass past furthest, stops reading the rest of the packet, so remote_ only
        // grows in pass order.
        if (pass > remote_.size() || remote_.size() >= furthest) {
            ++stats_.Implausible;
            break;
        }
        const uint8_t controls = inputs.Inputs[i];
        // A pass already run on a guess that differs from the real input calls for a rollback.
        // Passes arrive in order, so the first one marked is the earliest.
        if (pass < usedRemote_.size() && usedRemote_[pass] != controls && !rollbackFrom_)
            rollbackFrom_ = static_cast<int32_t>(pass);
        remote_.push_back(controls);
    }
    if (remote_.size() > known) lastProgressMs_ = nowMs_;
    // Only the inputs taken say where the peer is: those past a gap or far ahead say nothing.
    peerPass_ = std::max(peerPass_, int32_t(remote_.size()) - remoteDelay_);
    CompareChecksum(inputs.ConfirmedPasses, inputs.ConfirmedChecksum);
}

// The peer cannot hold more of our inputs than we sent.
void RollbackSession::ReceiveAck(uint32_t ackedPasses) {
    if (ackedPasses > local_.size()) {
        ++stats_.Implausible;
        return;
    }
    // Only a real increase counts as progress for the stall rule.
    if (ackedPasses > ackedByPeer_) lastProgressMs_ = nowMs_;
    ackedByPeer_ = std::max(ackedByPeer_, ackedPasses);
}

// Nor run further past them than the prediction window lets it.
void RollbackSession::ReceiveAck(const AckPacket& ack) {
    // An implausible ack packet is dropped whole; neither its pass nor its ack is used.
    if (ack.AckedPasses > local_.size() || ack.SenderPass > local_.size() + PredictionWindow) {
        ++stats_.Implausible;
        return;
    }
    peerPass_ = std::max(peerPass_, int32_t(ack.SenderPass));
    ReceiveAck(ack.AckedPasses);
}

void RollbackSession::ReceiveQuality(const QualityPacket& quality, int64_t arrivedUs) {
    // An advantage beyond what the window and delay allow, or a stamp the meter refuses, drops the
    // report, so the round trip is only updated from an accepted one.
    if (std::abs(quality.Advantage) > MaxAdvantage || !meter_.Heard(quality.Ping, arrivedUs)) {
        ++stats_.Implausible;
        return;
    }
    remoteAdvantage_ = quality.Advantage;
    stats_.RoundTripMs = meter_.RoundTripMs();
}

void RollbackSession::CompareChecksum(uint32_t passes, uint64_t checksum) {
    // Zero passes means the peer has confirmed nothing yet.
    if (passes == 0) return;
    // The peer has confirmed further than this side; Confirm compares the queued checksum once
    // this side catches up.
    if (passes > checksums_.size()) {
        if (peerChecksums_.size() == MaxPeerChecksums) peerChecksums_.pop_front();
        peerChecksums_.emplace_back(passes, checksum);
        return;
    }
    if (checksums_[passes - 1] != checksum) {
        // A report of 10 confirmed passes is checked against checksums_[9], the state after pass
        // 9.
        const int32_t pass = static_cast<int32_t>(passes - 1);
        End(NetEventKind::Desync, DisconnectReason::Desync, pass,
            "the fight went out of step at pass " + std::to_string(pass));
    }
}

void RollbackSession::End(NetEventKind kind, DisconnectReason reason, int32_t pass, const std::string& text) {
    // The peer is told before the phase ends.
    Send(DisconnectPacket{reason});
    phase_ = SessionPhase::Ended;
    events_.push_back({kind, pass, 0, text});
}

void RollbackSession::Leave() {
    if (phase_ == SessionPhase::Ended) return;
    // Unlike End, leaving pushes no event.
    Send(DisconnectPacket{DisconnectReason::Left});
    phase_ = SessionPhase::Ended;
}

int32_t RollbackSession::Forfeit() {
    // The first call fixes the count; later calls return and resend the same one.
    if (!forfeitedAfter_) forfeitedAfter_ = static_cast<uint32_t>(ConfirmedPasses());
    // Outside Running the count is only kept, not sent.
    if (phase_ == SessionPhase::Running) Send(ForfeitPacket{*forfeitedAfter_});
    return static_cast<int32_t>(*forfeitedAfter_);
}

bool RollbackSession::Settle(int32_t passes, Presenter& presenter) {
    if (phase_ != SessionPhase::Running) return true;
    // Rolling back before Confirm keeps checksums from being taken of states that ran on a wrong
    // guess.
    if (rollbackFrom_) RollBack(presenter);
    Confirm();
    if (forfeitedAfter_) Send(ForfeitPacket{*forfeitedAfter_});  // it may have been lost
    SendPassPacket();
    // For example, with passes 600 and local_ holding 602, this needs 600 passes confirmed here
    // and 600 acked by the peer.
    return ConfirmedPasses() >= passes && ackedByPeer_ >= std::min<uint32_t>(passes, local_.size());
}

double RollbackSession::LocalAdvantage() const {
    // The peer's last heard pass is moved forward by half the round trip in passes: at pass_ 100,
    // peerPass_ 95 and 50 ms, the result is 100 - (95 + 1.5) = 3.5.
    return pass_ - (peerPass_ + stats_.RoundTripMs / 2.0 / PassMs);
}

void RollbackSession::SendQuality() {
    lastQualitySentMs_ = nowMs_;
    QualityPacket quality;
    // lround gives a long; the clamp to ±100 keeps the value within int8_t.
    quality.Advantage = static_cast<int8_t>(std::clamp(std::lround(advantage_), -100l, 100l));
    quality.Ping = meter_.Stamp(transport_.NowUs());
    Send(quality);
}

PassInput RollbackSession::InputFor(int32_t pass, uint8_t remote) const {
    const ControlFlags mine = ControlFlags::FromBits(local_[pass]);
    const ControlFlags theirs = ControlFlags::FromBits(remote);
    // Player 1's controls go first in PassInput, whichever side is local.
    return config_.LocalPlayer == 1 ? PassInput{mine, theirs} : PassInput{theirs, mine};
}

void RollbackSession::AdvanceOne(Presenter& presenter, int32_t presented) {
    // The state before the pass, which a rollback to this pass restores.
    Saved(pass_) = state_;
    const uint8_t remote = RemoteFor(pass_);
    // A replay overwrites the guess recorded for the pass; a first run appends it.
    if (pass_ < int32_t(usedRemote_.size()))
        usedRemote_[pass_] = remote;
    else
        usedRemote_.push_back(remote);
    // Only the pass equal to presented is shown; during a replay presented is the newest pass,
    // which no replayed pass reaches.
    effects_.Begin(pass_, presented, presenter, pass_ == presented);
    // The nudge applies on every run of that pass, replays included, so a rollback cannot undo it.
    if (nudgeAt_ == pass_) ++state_.Player1.X;
    Advance(state_, InputFor(pass_, remote), effects_);
    ++pass_;
}

void RollbackSession::RollBack(Presenter& presenter) {
    // Cleared so that the next RunPass does not replay again unless new inputs call for it.
    const int32_t from = *rollbackFrom_;
    rollbackFrom_.reset();
    const int32_t newest = pass_;
    const int depth = newest - from;
    // Saved(from) holds pass from's state only while from is among the last PredictionWindow + 2
    // passes the ring keeps.
    state_ = Saved(from);
    pass_ = from;
    while (pass_ < newest) AdvanceOne(presenter, newest);
    ++stats_.Rollbacks;
    stats_.RolledBackPasses += depth;
    stats_.DeepestRollback = std::max(stats_.DeepestRollback, depth);
    events_.push_back({NetEventKind::Rollback, newest, depth, ""});
}

void RollbackSession::Confirm() {
    const int32_t known = std::min(pass_, static_cast<int32_t>(remote_.size()));
    for (int32_t pass = ConfirmedPasses(); pass < known; ++pass) {
        // The state after pass p is the one saved before p + 1, or state_ when p is the newest
        // pass run.
        confirmedState_ = pass + 1 < pass_ ? Saved(pass + 1) : state_;
        checksums_.push_back(Checksum(confirmedState_));
    }
    effects_.Forget(ConfirmedPasses());
    // Queued peer checksums are compared in order once their pass is confirmed here; a desync ends
    // the session and stops the loop.
    while (!peerChecksums_.empty() && peerChecksums_.front().first <= checksums_.size() &&
           phase_ != SessionPhase::Ended) {
        const auto [passes, checksum] = peerChecksums_.front();
        peerChecksums_.pop_front();
        CompareChecksum(passes, checksum);
    }
}

PassVerdict RollbackSession::RunPass(ControlFlags local, Presenter& presenter) {
    if (phase_ != SessionPhase::Running) return PassVerdict::Idle;
    if (rollbackFrom_) RollBack(presenter);
    Confirm();
    // Averaged, so that jitter in the peer's packets does not make this side wait for nothing.
    advantage_ += (LocalAdvantage() - advantage_) / AdvantageSmoothingPasses;
    PassVerdict verdict = PassVerdict::Ran;
    if (phase_ == SessionPhase::Ended) {
        verdict = PassVerdict::Idle;
    } else if (pass_ - int32_t(remote_.size()) >= PredictionWindow) {
        verdict = PassVerdict::Stalled;
        ++stats_.Stalls;
        // The event is pushed only on the first pass of a stall.
        if (!stalled_) events_.push_back({NetEventKind::Stall, pass_, 0, ""});
    } else if ((advantage_ - remoteAdvantage_) / 2 >= WaitAheadPasses &&
               pass_ - lastWaitPass_ >= PassesBetweenWaits) {
        verdict = PassVerdict::Waited;
        ++stats_.Waits;
        lastWaitPass_ = pass_;
    } else {
        local_.push_back(local.Bits());
        AdvanceOne(presenter, pass_);
        // Confirm runs again because the new pass may already be covered by the peer's inputs.
        Confirm();
        lastProgressMs_ = nowMs_;
    }
    stalled_ = verdict == PassVerdict::Stalled;
    // A desync found by Confirm has already ended the session and told the peer.
    if (phase_ == SessionPhase::Running) SendPassPacket();
    return verdict;
}

void RollbackSession::SendPassPacket() {
    const uint32_t unacked = static_cast<uint32_t>(local_.size()) - ackedByPeer_;
    if (unacked == 0) {
        Send(AckPacket{static_cast<uint32_t>(remote_.size()), static_cast<uint32_t>(pass_)});
        return;
    }
    InputPacket packet;
    // Unacked inputs go out oldest first: with 100 held and 30 acked, passes 30 to 93 are sent.
    packet.FirstPass = ackedByPeer_;
    packet.Count = static_cast<uint8_t>(std::min<uint32_t>(unacked, MaxInputsPerPacket));
    std::copy_n(local_.begin() + ackedByPeer_, packet.Count, packet.Inputs.begin());
    packet.AckedPasses = static_cast<uint32_t>(remote_.size());
    packet.ConfirmedPasses = static_cast<uint32_t>(checksums_.size());
    // 0 while nothing is confirmed, and CompareChecksum ignores a report of zero passes.
    packet.ConfirmedChecksum = checksums_.empty() ? 0 : checksums_.back();
    Send(packet);
}

std::vector<PassInput> RollbackSession::ConfirmedInputs() const {
    std::vector<PassInput> inputs;
    // Rebuilt from remote_ on every call.
    for (int32_t pass = 0; pass < ConfirmedPasses(); ++pass) inputs.push_back(ConfirmedInput(pass));
    return inputs;
}

}  // namespace talvara::net
