#pragma once
// One online fight between this machine and one peer: local inputs go out with a delay, the peer's
// are predicted until they arrive, and a wrong prediction is mended by restoring a saved
// FightState and running the passes again silently. The caller runs it once a pass: Poll with its
// clock, then RunPass with the local player's controls.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/advance.h"
#include "net/effects_once.h"
#include "net/packets.h"
#include "net/round_trip.h"
#include "net/transport.h"
#include "settings/user_settings.h"

namespace talvara::net {

constexpr int DefaultInputDelay = 2;
constexpr int MaxInputDelay = settings::MaxInputDelay;
constexpr int PredictionWindow = 8;
constexpr int64_t WarningSilenceMs = 1000;
constexpr int64_t DropSilenceMs = 5000;
// A fight that has not moved for this long ends, even while packets arrive.
constexpr int64_t DropStallMs = 5000;
// Said on both sides when it does.
constexpr const char* StalledText = "the fight stopped: it made no progress for 5 seconds";

struct SessionConfig {
    int LocalPlayer = 1;  // the host is player 1
    int InputDelay = DefaultInputDelay;
    uint64_t BuildId = 0;
    uint64_t DataHash = 0;
};

enum class NetEventKind { Connected, Mismatch, Rollback, Stall, Warning, Resumed, Disconnected, Desync, Forfeit };
struct NetEvent {
    NetEventKind Kind;
    int32_t Pass = 0;  // the pass about to run; for a desync, the pass whose checksums differ; for a
                       // forfeit, the confirmed passes the fight ends after
    int Depth = 0;     // a rollback's passes
    std::string Text;  // what the player is told, where there is something to tell
    int64_t SilentMs = 0;  // a warning's or a silence's end: how long the other side had been silent
};

enum class PassVerdict {
    Ran,
    Waited,   // ahead of the peer: one pass left out to let it catch up
    Stalled,  // the peer's inputs are further behind than the prediction window
    Idle,     // not connected yet, or the session is over
};

enum class SessionPhase { Handshake, Running, Ended };

struct SessionStats {
    uint64_t Rollbacks = 0, RolledBackPasses = 0, Stalls = 0, Waits = 0;
    int DeepestRollback = 0;
    uint64_t PacketsSent = 0, PacketsReceived = 0, BytesSent = 0, BytesReceived = 0;
    DropCounts Drops;
    uint64_t Implausible = 0;  // well-formed packets that contradict the session (a gap, a pass far ahead)
    uint64_t EffectsDropped = 0;
    int RoundTripMs = 0;
};

class RollbackSession {
public:
    RollbackSession(const SessionConfig& config, const FightState& start, Transport& transport);

    // Reads what arrived, keeps the handshake, the quality reports and the silence rules.
    void Poll(int64_t nowMs);
    // Runs the next pass, after any rollback the arrived inputs call for, drawing it into
    // `presenter`; then sends the inputs the peer lacks.
    PassVerdict RunPass(ControlFlags local, Presenter& presenter);
    // Tells the peer this side leaves, and ends the session.
    void Leave();
    // Gives the fight up after the passes confirmed so far, which it returns; the peer is told.
    int32_t Forfeit();
    // After the fight's last pass: mends, confirms and sends what the peer lacks, without running a
    // new pass. True once `passes` passes are confirmed here and the peer holds our inputs for them.
    bool Settle(int32_t passes, Presenter& presenter);

    SessionPhase Phase() const { return phase_; }
    std::vector<NetEvent> TakeEvents();
    const SessionStats& Stats() const;
    const FightState& State() const { return state_; }
    // For faults that put this side out of step on purpose: every run of this pass, the first and
    // any again after a rollback, starts from a state nudged by one pixel.
    void NudgeAt(int32_t pass) { nudgeAt_ = pass; }
    FightState& MutableState() { return state_; }
    int32_t NextPass() const { return pass_; }
    // The confirmed passes the other player gave the fight up after, once they have.
    std::optional<int32_t> PeerForfeit() const { return peerForfeitAfter_; }

    // Passes run on both players' real inputs, their checksums, inputs and the state after the last.
    int32_t ConfirmedPasses() const { return static_cast<int32_t>(checksums_.size()); }
    uint64_t ConfirmedChecksum(int32_t pass) const { return checksums_.at(pass); }
    std::vector<PassInput> ConfirmedInputs() const;
    PassInput ConfirmedInput(int32_t pass) const { return InputFor(pass, remote_.at(pass)); }
    const FightState& ConfirmedState() const { return confirmedState_; }
    // The peer's controls the next pass runs on: those that arrived for it, else the last that did.
    ControlFlags PeerFlags() const { return ControlFlags::FromBits(RemoteFor(pass_)); }

private:
    void Send(const Packet& packet);
    void Receive(const Packet& packet, int64_t arrivedUs);
    void ReceiveHello(const HelloPacket& hello);
    void ReceiveInputs(const InputPacket& inputs);
    void ReceiveAck(uint32_t ackedPasses);
    void ReceiveAck(const AckPacket& ack);
    void ReceiveQuality(const QualityPacket& quality, int64_t arrivedUs);
    void CompareChecksum(uint32_t passes, uint64_t checksum);
    void End(NetEventKind kind, DisconnectReason reason, int32_t pass, const std::string& text);
    void SendPassPacket();
    void SendQuality();
    void RollBack(Presenter& presenter);
    // Runs pass_; only the pass about to be shown (`presented`) is drawn, earlier ones run again.
    void AdvanceOne(Presenter& presenter, int32_t presented);
    void Confirm();
    PassInput InputFor(int32_t pass, uint8_t remote) const;
    uint8_t PredictedRemote() const { return remote_.empty() ? 0 : remote_.back(); }
    uint8_t RemoteFor(int32_t pass) const {
        return pass < int32_t(remote_.size()) ? remote_[pass] : PredictedRemote();
    }
    FightState& Saved(int32_t pass) { return saved_[pass % saved_.size()]; }
    double LocalAdvantage() const;

    SessionConfig config_;
    Transport& transport_;
    SessionPhase phase_ = SessionPhase::Handshake;
    std::vector<NetEvent> events_;
    mutable SessionStats stats_;

    FightState state_;                     // before pass pass_
    int32_t pass_ = 0;                     // the next pass to run
    std::vector<FightState> saved_;        // the state before each of the last passes, for rollbacks
    std::vector<uint8_t> local_, remote_;  // controls by pass; the peer's only as far as known without a gap
    std::vector<uint8_t> usedRemote_;      // the peer's controls each pass ran with, predicted or known
    std::optional<int32_t> rollbackFrom_;  // the first pass that ran on a wrong prediction
    std::optional<uint32_t> forfeitedAfter_;  // this side gave up after these confirmed passes
    EffectsOnce effects_;

    std::vector<uint64_t> checksums_;  // after each confirmed pass
    FightState confirmedState_;
    std::deque<std::pair<uint32_t, uint64_t>>
        peerChecksums_;  // reported by the peer before we confirmed them

    bool helloReceived_ = false, helloSeenByPeer_ = false;
    int remoteDelay_ = 0;
    uint32_t ackedByPeer_ = 0;  // our passes the peer holds
    int32_t peerPass_ = 0;      // the pass the peer runs next, as last heard
    double advantage_ = 0;      // how far this side runs ahead, averaged over the last passes
    int remoteAdvantage_ = 0;   // as the peer last reported it
    int32_t lastWaitPass_ = -PredictionWindow;
    bool stalled_ = false;
    std::optional<int32_t> peerForfeitAfter_;
    std::optional<int32_t> nudgeAt_;

    int64_t nowMs_ = 0;
    std::optional<int64_t> lastHeardMs_;
    bool warned_ = false;
    std::optional<int64_t> lastHelloSentMs_, lastQualitySentMs_;
    RoundTripMeter meter_;
    int64_t lastProgressMs_ = 0;       // a pass ran, an input came or the peer took one of ours
};

}  // namespace talvara::net
