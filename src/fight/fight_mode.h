#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/advance.h"
#include "core/pass_schedule.h"
#include "fight/control_source.h"
#include "fight/fight_request.h"
#include "platform/surface.h"

namespace talvara {

// What a fight mode may use of the fight screen it runs on.
class FightScreenPort {
public:
    virtual FightState& Current() = 0;
    // The sides' controls for the next pass.
    virtual PassInput HeldInput() const = 0;
    virtual PassSchedule& Schedule() = 0;
    virtual Presenter& Pictures() = 0;
    virtual void Draw(const platform::Surface& surface, platform::Rect src, int x, int y) = 0;
    // The passes' frame on the screen, or the last one again with `over` laid on it.
    virtual void Flip() = 0;
    virtual void ShowOverFrame(const platform::Surface& over) = 0;
    // The devices' reads and the events between two frames.
    virtual void ReadDevicesAndEvents() = 0;
    virtual void TracePass() = 0;
    virtual void CloseScreen() = 0;
    // A "train ..." change made between two passes.
    virtual void RunCommand(const std::string& words) = 0;

protected:
    ~FightScreenPort() = default;
};

// A control source of the fight and the side (1 or 2) it drives: the device by which one of this
// machine's key sets (the settings' player 1 or 2) is read, or (key set 0) the other machine's player.
struct SideSeat {
    int Side;
    int KeySet;
    PlayerDevice Device;
};

// The kind of fight the screen runs: how it is set up, what a pass's input is and how the pass
// runs, what keys mean besides the players', and how it ends. A mode that runs its own frames
// (online) takes over the loop; the others run in the screen's own.
class FightMode {
public:
    virtual ~FightMode() = default;

    // The fight's starting state and the devices it plays by, before the pictures load.
    virtual void SetUp(FightState& fight, const FightRequest& request);
    // The fight's control sources, key set 1's first and key set 2's second: by default player N's
    // keys drive side N by the device the fight plays it by.
    virtual std::vector<SideSeat> Seats(const FightState& fight, const FightRequest& request) const;
    // The other machine's player, for a network side.
    virtual const RemotePlayer* Remote() const { return nullptr; }
    // Whether this machine's keys and devices count: while the round is in play.
    virtual bool InPlay(const FightState& fight) const { return fight.FightActive; }
    // The pass loop begins from `fight`.
    virtual void Begin(FightState& fight) { (void)fight; }
    // Whether the run's record notes the passes as they run (online it is made when the fight ends).
    virtual bool RecordsAsItRuns() const { return true; }
    // Runs the fight to its end when the mode drives its own frames; false leaves it to the screen.
    virtual bool Run(FightScreenPort& screen) {
        (void)screen;
        return false;
    }

    // A pass of the screen's loop: of the passes due, the ones to run; their input from the local
    // controls (`live`: they come from the players, not a record); the pass itself.
    virtual int PassesToRun(int due, int64_t nowMs) {
        (void)nowMs;
        return due;
    }
    virtual PassInput InputFor(const FightState& fight, const PassInput& held, bool player1OnDevice) {
        (void)fight, (void)player1OnDevice;
        return held;
    }
    virtual void RunPass(FightState& fight, const PassInput& input, FightScreenPort& screen) {
        Advance(fight, input, screen.Pictures());
    }
    // Passes per pass of the clock: 1 at full speed.
    virtual int SlowDown() const { return 1; }

    // A key down before the players' keys see it: true when the mode took it. Esc: true when the
    // mode answers it itself rather than ending the fight.
    virtual bool KeyDown(int code, FightScreenPort& screen) {
        (void)code, (void)screen;
        return false;
    }
    virtual bool Escape() { return false; }
    virtual void KeyUp(int code) { (void)code; }
    // A script's "train ..." line; true when it changed the speed.
    virtual bool Command(const std::string& words, int line, FightState& fight);
    virtual bool Pauses() const { return true; }
    // A menu drawn over the frame in the pause, beside the pause's picture.
    virtual bool PausesWithMenu() const { return false; }
    virtual void DrawPauseMenu(platform::Surface& over) const { (void)over; }
    virtual int SheetsOf(int player) const { return player; }
    // The pass trace's "Training" object; empty for none.
    virtual std::string TraceJson() const { return {}; }
    // The fight screen closes.
    virtual void End() {}
};

std::unique_ptr<FightMode> OfflineMode();
// Training plays by the player's own keys.
std::unique_ptr<FightMode> TrainingMode(const settings::UserSettings& own);
std::unique_ptr<FightMode> OnlineMode(const FightRequest& request);
std::unique_ptr<FightMode> WatchMode(const FightRequest& request);

// The mode of a request, at the screen's Load: an online fight whose session has ended by then is
// played here.
std::unique_ptr<FightMode> PickFightMode(const FightRequest& request);

}  // namespace talvara
