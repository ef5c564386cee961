// A spectator's fight: both players' confirmed inputs come from the host, and the fight runs from
// them a second behind, with its sounds and music. After a stall it runs faster until it is back a
// second behind; it ends where the players' fight ended, and checks their checksum.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "core/fight_checksum.h"
#include "fight/fight_mode.h"
#include "fight/online_start.h"
#include "net/watch_session.h"
#include "platform/forms.h"
#include "platform/trace.h"

namespace talvara {
using platform::Application;

namespace {
// How far behind the newest input the fight runs: the players' rollbacks never reach it, and a late
// datagram or two never stops it.
constexpr int32_t LagPasses = 60;
// More than this ahead of that and the fight runs faster, this many passes for each one due.
constexpr int32_t CatchUpAbovePasses = 30;
constexpr int CatchUpSpeed = 4;
// Inputs come in batches of six passes or so: held up, the fight waits for two before it runs
// again, so that a batch a little late does not stop it each time.
constexpr int32_t RefillPasses = 12;

platform::JsonLine WatchEvent(const char* kind) {
    return platform::Trace::Get().Event("watch").Str("kind", kind);
}

void TraceWatch(const platform::JsonLine& line) {
    if (platform::Trace::Get().Enabled()) platform::Trace::Get().Write(line);
}

class Watch final : public FightMode {
public:
    explicit Watch(const FightRequest& request)
        : setup_(*request.Online), fighters_{request.Player1Fighter, request.Player2Fighter} {}

    void SetUp(FightState& fight, const FightRequest& request) override { SetUpOnlineFight(fight, request); }
    void Begin(FightState& fight) override { BeginOnlineFight(fight, setup_.Seed); }
    // The players' machines record the fight; a spectator only watches it.
    bool RecordsAsItRuns() const override { return false; }
    bool Run(FightScreenPort& screen) override;
    // Esc stops watching; there is no pause, since the fight goes on without us.
    bool Escape() override {
        leaving_ = true;
        return true;
    }
    bool Pauses() const override { return false; }

private:
    // The passes that may run now: up to the end once the host has said it, else a second behind.
    int32_t Playable(const net::SpectatorLink& link) const;
    // `toTheEnd`: every input up to the fight's end is here.
    void Pace(int32_t ahead, int due, bool toTheEnd);
    void Finish(const net::SpectatorEnd& end, const FightState& fight);

    net::SetupPacket setup_;
    std::pair<std::string, std::string> fighters_;
    int32_t ran_ = 0;  // passes run, the one that ends the fight included
    bool leaving_ = false, catchingUp_ = false;
    bool stalled_ = true;  // the first inputs are yet to come: no stall to trace
};

int32_t Watch::Playable(const net::SpectatorLink& link) const {
    if (const auto& end = link.End()) return std::min<int32_t>(int32_t(end->Passes), link.Received());
    return link.Received() - LagPasses;
}

// A stall and a catch-up each make one trace line where they begin.
void Watch::Pace(int32_t ahead, int due, bool toTheEnd) {
    const bool stalled = !toTheEnd && (stalled_ ? ahead < RefillPasses : due > 0 && ahead <= 0);
    if (stalled && !stalled_) TraceWatch(WatchEvent("stall").Int("pass", ran_));
    stalled_ = stalled;
    const bool catchingUp = ahead > CatchUpAbovePasses;
    if (catchingUp && !catchingUp_) TraceWatch(WatchEvent("catch-up").Int("pass", ran_).Int("behind", ahead));
    if (!catchingUp && catchingUp_) TraceWatch(WatchEvent("caught-up").Int("pass", ran_));
    catchingUp_ = catchingUp;
}

void Watch::Finish(const net::SpectatorEnd& end, const FightState& fight) {
    const uint64_t checksum = Checksum(fight);
    const bool agrees = int32_t(end.Passes) == ran_ && checksum == end.Checksum;
    TraceWatch(WatchEvent("end").Int("pass", ran_).Str("checksum", ChecksumText(checksum)).Bool("agrees", agrees));
    if (!agrees)
        std::fprintf(stderr, "talvara: watching: the fight came out otherwise than the players' (%s at pass %d)\n",
                     ChecksumText(end.Checksum).c_str(), int(end.Passes));
}

bool Watch::Run(FightScreenPort& screen) {
    platform::Backend& backend = Application::Get().GetBackend();
    FightState& fight = screen.Current();
    net::WatchSession& watch = net::WatchSession::Get();
    int64_t slots = 0;
    TraceWatch(WatchEvent("fight")
                   .Int("match", setup_.Match)
                   .Str("player1", fighters_.first)
                   .Str("player2", fighters_.second));
    // Watching may have ended while the screen loaded.
    while (!leaving_ && watch.Active()) {
        watch.Service(backend.NowMs());
        const net::SpectatorLink& link = watch.Link();
        // Once the end and every input before it are here, the host may go: the fight is shown to its end.
        const bool holdsTheRest = link.End() && link.Received() >= int32_t(link.End()->Passes);
        if (const std::string problem = watch.Problem(); !problem.empty() && !holdsTheRest) {
            TraceWatch(WatchEvent("disconnect").Str("message", problem));
            break;
        }
        // The host has started the next fight: this one is left where it is, and the next is shown.
        if (link.Fight() && link.Fight()->Match != setup_.Match) {
            TraceWatch(WatchEvent("skipped").Int("pass", ran_));
            break;
        }
        const auto& end = link.End();
        if (end && (ran_ >= int32_t(end->Passes) || !fight.FightRunning)) {
            Finish(*end, fight);
            break;
        }
        const int due = screen.Schedule().Due(backend.ClockTicks(), slots);
        slots += due;
        // The pace keeps a second behind the newest input; at the end the last second runs as it came.
        Pace(link.Received() - LagPasses - ran_, due, holdsTheRest);
        const int32_t playable = Playable(link) - ran_;
        const int run = stalled_ ? 0 : std::min(catchingUp_ ? due * CatchUpSpeed : due, std::max(0, playable));
        for (int n = 0; n < run && fight.FightRunning; ++n) {
            Advance(fight, link.Input(ran_++), screen.Pictures());
            if (fight.FightRunning) screen.TracePass();
        }
        screen.Flip();
        screen.ReadDevicesAndEvents();
    }
    if (leaving_) watch.End();
    fight.FightRunning = false;
    screen.CloseScreen();
    return true;
}
}  // namespace

std::unique_ptr<FightMode> WatchMode(const FightRequest& request) {
    return std::make_unique<Watch>(request);
}

}  // namespace talvara
