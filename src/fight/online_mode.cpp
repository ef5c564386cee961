// An online fight: the rollback session runs the passes on this machine's controls and the other
// player's, and the screen shows, traces and records what it confirms. It runs its own frames.
#include <cmath>
#include <cstdio>

#include "core/fight_checksum.h"
#include "fight/fight_mode.h"
#include "fight/online_records.h"
#include "fight/online_start.h"
#include "media/fight_assets.h"
#include "net/online_session.h"
#include "net/rollback_session.h"
#include "platform/error_report.h"
#include "platform/forms.h"
#include "platform/keys.h"
#include "platform/trace.h"
#include "training/overlay_atlas.h"

namespace talvara {
using platform::Application;
namespace vk = platform::vk;

namespace {
const char* EventName(net::NetEventKind kind) {
    switch (kind) {
        case net::NetEventKind::Connected:
            return "connected";
        case net::NetEventKind::Mismatch:
            return "mismatch";
        case net::NetEventKind::Rollback:
            return "rollback";
        case net::NetEventKind::Stall:
            return "stall";
        case net::NetEventKind::Warning:
            return "warning";
        case net::NetEventKind::Resumed:
            return "resumed";
        case net::NetEventKind::Disconnected:
            return "disconnect";
        case net::NetEventKind::Desync:
            return "desync";
        case net::NetEventKind::Forfeit:
            return "forfeit";
    }
    return "?";
}

constexpr int64_t LingerMs = 500;

platform::JsonLine NetEvent(const char* kind) {
    return platform::Trace::Get().Event("net").Str("kind", kind);
}

// Once a second, what F1 shows and the ping before the fight, for tests to hold against the link.
void TraceFigures(const net::RollbackSession& session) {
    constexpr int32_t FiguresEveryPasses = 60;
    if (!platform::Trace::Get().Enabled() || session.NextPass() % FiguresEveryPasses != 0) return;
    net::OnlineSession& online = net::OnlineSession::Get();
    platform::Trace::Get().Write(NetEvent("figures")
                                     .Int("pass", session.NextPass())
                                     .Int("pingMs", session.Stats().RoundTripMs)
                                     .Int("linkPingMs", online.RoundTripMs())
                                     .Int("lossPerMille", std::lround(online.Loss() * 1000))
                                     .Int("delay", online.FightDelay)
                                     .Int("datagramsSent", int64_t(online.Connection().DatagramsSent()))
                                     .Int("wireBytesSent", int64_t(online.Connection().WireBytesSent())));
}

class Online final : public FightMode, private RemotePlayer {
public:
    // Picked while the session lasts: its link says which player this machine's is.
    explicit Online(const FightRequest& request)
        : request_(request),
          setup_(*request.Online),
          local_(net::OnlineSession::Get().Link().LocalPlayer()) {}

    // Both machines start from the same state whatever they played before: the fight sees two
    // players' held controls, and the level a two-player fight has.
    void SetUp(FightState& fight, const FightRequest& request) override { SetUpOnlineFight(fight, request); }
    // This machine's player plays by their own device, and player 2's keys work for them too; the
    // other side is the other machine's player.
    std::vector<SideSeat> Seats(const FightState&, const FightRequest& request) const override {
        return {{local_, 1, PlayerDeviceOf(FightDevice(request.Player1Device))},
                {local_, 2, PlayerDevice::Keyboard},
                {3 - local_, 0, PlayerDevice::Network}};
    }
    const RemotePlayer* Remote() const override { return this; }
    // Nothing pressed before the first pass counts, while the two machines shake hands.
    bool InPlay(const FightState& fight) const override { return passRan_ && fight.FightActive; }
    // Both machines count the round's seconds from the first pass, with the host's seed.
    void Begin(FightState& fight) override { BeginOnlineFight(fight, setup_.Seed); }
    // The record is made of the confirmed passes when the fight ends.
    bool RecordsAsItRuns() const override { return false; }
    bool Run(FightScreenPort& screen) override;

    // F1 shows the connection's figures. Esc asks whether to give the fight up; on Enter the loop
    // tells the other player and ends it. The fight goes on meanwhile: the other player's does.
    bool KeyDown(int code, FightScreenPort&) override {
        if (code == vk::F1) overlayOn_ = !overlayOn_;
        if (!askingForfeit_ || (code != vk::Enter && code != vk::Escape)) return false;
        forfeitWanted_ = code == vk::Enter;
        askingForfeit_ = false;
        return true;
    }
    bool Escape() override {
        askingForfeit_ = true;
        return true;
    }
    // There is no pause: the other player's fight goes on.
    bool Pauses() const override { return false; }

private:
    ControlFlags NextPassFlags() const override { return session_ ? session_->PeerFlags() : ControlFlags{}; }
    void ServiceOnline(net::RollbackSession& session);
    bool SettleOnlineFight(net::RollbackSession& session, int32_t passes);
    void OnlineEvents(net::RollbackSession& session);
    void ShowOnlineOverlay(const net::RollbackSession& session, FightScreenPort& screen);
    void ShowWarningOverFrame(FightScreenPort& screen);
    FightState RecordOnlineFight(const net::RollbackSession& session, const FightState& start, int32_t passes,
                                 const char* endReason);
    void FinishOnlineFight(const net::RollbackSession& session, const FightState& start, int32_t passes,
                           bool forfeit, int forfeitingPlayer);

    FightRequest request_;
    net::SetupPacket setup_;
    int local_;                                      // this machine's player
    FightScreenPort* screen_ = nullptr;              // while the fight runs
    const net::RollbackSession* session_ = nullptr;  // likewise
    bool passRan_ = false;
    bool askingForfeit_ = false;  // Esc asks first
    bool forfeitWanted_ = false;  // and Enter confirms
    bool overlayOn_ = false;      // F1: the connection's figures
    std::string onlineProblem_;   // why the session ended during the fight
    std::string onlineWarning_;   // shown while the other player is silent
    OverlayAtlas onlineText_;
};
}  // namespace

bool Online::Run(FightScreenPort& screen) {
    platform::Backend& backend = Application::Get().GetBackend();
    screen_ = &screen;
    FightState& fight = screen.Current();
    net::OnlineSession& online = net::OnlineSession::Get();
    net::SessionLink& link = online.Link();
    const FightState start = fight;
    net::RollbackSession session({link.LocalPlayer(), online.ChooseDelay(), net::OnlineSession::BuildId(),
                                  net::OnlineSession::DataHash()},
                                 fight, link.Channel());
    session_ = &session;
    // The other side's source reads the session while it lasts.
    const struct Forget {
        const net::RollbackSession*& session;
        ~Forget() { session = nullptr; }
    } forget{session_};
    if (online.DesyncAt) session.NudgeAt(*online.DesyncAt);
    if (net::SpectatorHub* spectators = online.Spectators()) spectators->StartFight(setup_);
    if (!onlineText_.Built()) onlineText_.Build();
    onlineProblem_.clear();
    onlineWarning_.clear();
    int64_t slots = 0;  // passes due, run or not: a pass the session leaves out is not made up
    std::optional<int32_t> endAfter;
    int forfeiting = 0;
    bool stalled = false;
    try {
        while (onlineProblem_.empty() && !endAfter && fight.FightRunning) {
            ServiceOnline(session);
            const int due = screen.Schedule().Due(backend.ClockTicks(), slots);
            // What arrived this frame was read above; the passes due run on it.
            for (int n = 0; n < due && onlineProblem_.empty() && !endAfter; ++n, ++slots) {
                const PassInput held = screen.HeldInput();
                const net::PassVerdict verdict =
                    session.RunPass(local_ == 1 ? held.Player1 : held.Player2, screen.Pictures());
                OnlineEvents(session);
                if (const auto forfeit = session.PeerForfeit()) {
                    endAfter = *forfeit;
                    forfeiting = 3 - link.LocalPlayer();
                }
                stalled = verdict == net::PassVerdict::Stalled;
                if (verdict != net::PassVerdict::Ran) continue;
                fight = session.State();
                passRan_ = true;
                if (!fight.FightRunning) {
                    endAfter = session.NextPass();
                    break;
                }
                screen.TracePass();
                TraceFigures(session);
                ShowOnlineOverlay(session, screen);
            }
            // A forfeit waits for the fight's handshake, so that the other side hears of it.
            if (forfeitWanted_ && !endAfter && onlineProblem_.empty() &&
                session.Phase() == net::SessionPhase::Running) {
                endAfter = session.Forfeit();
                forfeiting = link.LocalPlayer();
                if (platform::Trace::Get().Enabled())
                    platform::Trace::Get().Write(
                        NetEvent("forfeit").Int("pass", *endAfter).Int("player", forfeiting));
            }
            if (!onlineProblem_.empty() || endAfter) break;
            // While the other player is silent no pass runs; the last frame stays, with the warning.
            if (stalled && !onlineWarning_.empty())
                ShowWarningOverFrame(screen);
            else
                screen.Flip();
            screen.ReadDevicesAndEvents();
        }
        if (endAfter && SettleOnlineFight(session, *endAfter))
            FinishOnlineFight(session, start, *endAfter, forfeiting != 0, forfeiting);
    } catch (const platform::ProgramEnd&) {
        session.Leave();
        online.End("the game ended");
        throw;
    }
    if (!onlineProblem_.empty()) {
        // The passes both sides confirmed are kept, as a fight that ended by the connection.
        if (session.ConfirmedPasses() > 0) RecordOnlineFight(session, start, session.ConfirmedPasses(), "disconnect");
        session.Leave();
        online.End(onlineProblem_);
    }
    fight.FightRunning = false;
    screen.CloseScreen();
    return true;
}

// The connection and the link between passes; a problem of theirs ends the fight like the session's own.
void Online::ServiceOnline(net::RollbackSession& session) {
    net::OnlineSession& online = net::OnlineSession::Get();
    const int64_t now = Application::Get().GetBackend().NowMs();
    online.Service(now);
    // What arrived before a departure is read first: it may say why the other player left.
    session.Poll(now);
    OnlineEvents(session);
    if (net::SpectatorHub* spectators = online.Spectators()) spectators->Feed(session);
    std::string problem = online.Connection().Problem();
    if (problem.empty()) problem = online.Link().Problem();
    if (problem.empty() || !onlineProblem_.empty()) return;
    onlineProblem_ = problem;
    if (platform::Trace::Get().Enabled())
        platform::Trace::Get().Write(NetEvent("disconnect").Str("message", problem));
}

// Both sides stop after the same confirmed pass: the one ahead waits until the other holds its
// inputs; the one behind runs on to it.
bool Online::SettleOnlineFight(net::RollbackSession& session, int32_t passes) {
    Application& app = Application::Get();
    platform::Backend& backend = app.GetBackend();
    SilentPresenter silent;
    std::optional<int64_t> settledMs;
    while (onlineProblem_.empty()) {
        ServiceOnline(session);
        if (!onlineProblem_.empty()) break;
        if (session.Phase() == net::SessionPhase::Ended) return session.ConfirmedPasses() >= passes;
        if (session.NextPass() < passes) session.RunPass({}, silent);
        // Settled, this side still answers for a while: its last word may be lost, and the other
        // side may still wait for it.
        if (session.Settle(passes, silent) && !settledMs) settledMs = backend.NowMs();
        if (settledMs && backend.NowMs() - *settledMs >= LingerMs) return true;
        backend.WaitUntil(backend.NowMs() + 5);
        app.DoEvents();
    }
    return false;
}

void Online::FinishOnlineFight(const net::RollbackSession& session, const FightState& start, int32_t passes,
                               bool forfeit, int forfeitingPlayer) {
    FightState& fight = screen_->Current();
    const uint64_t checksum = passes > 0 ? session.ConfirmedChecksum(passes - 1) : Checksum(start);
    platform::Trace& trace = platform::Trace::Get();
    if (trace.Enabled())
        trace.Write(NetEvent("end").Int("pass", passes).Str("checksum", ChecksumText(checksum)));
    if (net::SpectatorHub* spectators = net::OnlineSession::Get().Spectators()) {
        spectators->Feed(session);
        spectators->EndFight(passes, checksum);
    }

    FightState end = RecordOnlineFight(session, start, passes, forfeit ? "stop" : "out");
    fight = end;
    fight.Player1Lost = forfeit ? forfeitingPlayer == 1 : end.Player1Lost;
    if (forfeit) {
        const bool mine = forfeitingPlayer == net::OnlineSession::Get().Link().LocalPlayer();
        net::OnlineSession::Get().LastResult =
            "player " + std::to_string(forfeitingPlayer) + " gave up: " + (mine ? "you lose" : "you win");
    }
}

// The record is made of the confirmed inputs alone, and checked against the session's checksum.
// Returns the state after the last of them.
FightState Online::RecordOnlineFight(const net::RollbackSession& session, const FightState& start,
                                     int32_t passes, const char* endReason) {
    std::vector<PassInput> inputs = session.ConfirmedInputs();
    inputs.resize(passes);
    FightState end = start;
    SilentPresenter silent;
    for (const PassInput& input : inputs) Advance(end, input, silent);
    // After a round's end the last pass only ends the fight; a record's "out" runs it.
    if (std::string(endReason) == "out") inputs.pop_back();
    const uint64_t checksum = passes > 0 ? session.ConfirmedChecksum(passes - 1) : Checksum(start);
    const FightRequest& request = request_;
    try {
        if (Checksum(end) != checksum)
            throw platform::ErrorReport("the confirmed passes do not give the confirmed state");
        const std::string path = OnlineRecords::SaveRecording(request.Player1Fighter, request.Player2Fighter,
                                                              start, inputs, endReason, end);
        if (platform::Trace::Get().Enabled()) platform::Trace::Get().Write(NetEvent("recording").Str("file", path));
    } catch (const platform::ErrorReport& error) {
        std::fprintf(stderr, "talvara: the online fight's recording: %s\n", error.what());
    }
    return end;
}

void Online::OnlineEvents(net::RollbackSession& session) {
    const FightState& fight = screen_->Current();
    platform::Trace& trace = platform::Trace::Get();
    for (const net::NetEvent& event : session.TakeEvents()) {
        if (trace.Enabled()) {
            platform::JsonLine line = NetEvent(EventName(event.Kind)).Int("pass", event.Pass);
            if (event.Kind == net::NetEventKind::Rollback) line.Int("depth", event.Depth);
            if (!event.Text.empty()) line.Str("message", event.Text);
            if (event.SilentMs > 0) line.Int("silentMs", event.SilentMs);
            trace.Write(line);
        }
        switch (event.Kind) {
            case net::NetEventKind::Warning:
                onlineWarning_ = event.Text;
                break;
            case net::NetEventKind::Resumed:
                onlineWarning_.clear();
                break;
            case net::NetEventKind::Desync:
                try {
                    const std::string file =
                        OnlineRecords::SaveDesync(event.Pass, session.ConfirmedState(), fight);
                    onlineProblem_ = event.Text + " (the states are in " + file + ")";
                } catch (const platform::ErrorReport& error) {
                    onlineProblem_ = event.Text + " (" + error.what() + ")";
                }
                std::fprintf(stderr, "talvara: %s\n", onlineProblem_.c_str());
                break;
            case net::NetEventKind::Mismatch:
            case net::NetEventKind::Disconnected:
                onlineProblem_ = event.Text;
                break;
            default:
                break;
        }
    }
}

void Online::ShowWarningOverFrame(FightScreenPort& screen) {
    std::vector<OverlayBlit> blits;
    onlineText_.Text(blits, onlineWarning_, 220, 120, Ink::Yellow);
    platform::Surface over(platform::ScreenWidth, platform::ScreenHeight);
    over.Fill(0);
    for (const OverlayBlit& blit : blits) over.BltFast(blit.X, blit.Y, onlineText_.Picture(), blit.Src);
    screen.ShowOverFrame(over);
}

// Drawn after the pass's own draws, through the same draw list.
void Online::ShowOnlineOverlay(const net::RollbackSession& session, FightScreenPort& screen) {
    std::vector<OverlayBlit> blits;
    if (!onlineWarning_.empty()) onlineText_.Text(blits, onlineWarning_, 220, 120, Ink::Yellow);
    if (askingForfeit_) onlineText_.Text(blits, "Give up this fight? Enter: yes, Esc: no", 170, 140, Ink::White);
    if (overlayOn_) {
        const net::SessionStats& stats = session.Stats();
        char text[96];
        std::snprintf(text, sizeof text, "PING %d MS  DELAY %d  ROLLBACK %d  LOSS %d%%", stats.RoundTripMs,
                      net::OnlineSession::Get().FightDelay, stats.DeepestRollback,
                      static_cast<int>(net::OnlineSession::Get().Loss() * 100 + 0.5));
        onlineText_.Text(blits, text, 150, 456, Ink::White);
    }
    for (const OverlayBlit& blit : blits) screen.Draw(onlineText_.Picture(), blit.Src, blit.X, blit.Y);
}

std::unique_ptr<FightMode> OnlineMode(const FightRequest& request) {
    return std::make_unique<Online>(request);
}

}  // namespace talvara

namespace talvara {

void SetUpOnlineFight(FightState& fight, const FightRequest& request) {
    fight = FightState{};
    fight.OpponentLevel = OpponentLevelFor(request.Player2Fighter, PlayerDevice::Keyboard, 0);
    fight.Player1Device = fight.Player2Device = InputDevice::Keyboard;
}

void BeginOnlineFight(FightState& fight, uint32_t seed) {
    fight.TimerPlay.Running = true;
    fight.TimerPlay.DueMs = 1000;
    fight.Random.Reseed(seed);
}

}  // namespace talvara
