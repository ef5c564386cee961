/*
 * Runs one pass of a fight. First it runs the timers the previous pass left due, then draws and
 * moves the stage and fighters and decides the round, and last it moves Pass on by one and
 * PassClock by 1000. CountClockDown steps the two-digit round clock.
 */
#include "core/advance.h"

#include "core/computer_opponent.h"
#include "core/round_end.h"
#include "core/stage_hud.h"
#include "fighters/advance_fighter.h"

namespace talvara {

// The ones digit borrows from the tens: 10 becomes 09, and at 00 TimerPlay stops.
void CountClockDown(FightState& fight) {
    --fight.TimeOnes;
    if (fight.TimeOnes < 0) {
        fight.TimeOnes = 9;
        --fight.TimeTens;
    }
    if (fight.TimeOnes == 0 && fight.TimeTens == 0) fight.TimerPlay.Stop();
}

namespace {
// The pump after a pass: a resumed pause restarts the clock's second, then the due timers tick.
// Returns false when DelayOut ended the fight.
bool TimersOfLastPass(FightState& fight, const PassInput& input) {
    const int64_t now = fight.PassClockMs();
    // Restarting TimerPlay at now keeps the paused time from counting toward the clock's next
    // second.
    if (input.Resumed) {
        fight.TimerPlay.Stop();
        fight.TimerPlay.Start(now);
    }
    fight.FrameStarted = true;
    if (fight.DelayOut.TakeTick(now)) {
        fight.DelayOut.Stop();
        fight.FightRunning = false;
        return false;
    }
    if (fight.TimerPlay.TakeTick(now)) CountClockDown(fight);
    return true;
}
}  // namespace

void Advance(FightState& fight, const PassInput& input, Presenter& presenter) {
    // Pass 0 has no earlier pass to run timers for. When DelayOut ends the fight, nothing is drawn
    // and Pass stays unchanged.
    if (fight.Pass > 0 && !TimersOfLastPass(fight, input)) return;
    fight.Player1Flags = input.Player1;
    fight.Player2Flags = input.Player2;

    DrawStageAndHud(fight, presenter);
    Player2HeadOfFramePose(fight, presenter);
    AdvanceFighter1(fight, presenter);
    if (fight.Player2Device == InputDevice::Computer) ComputerOpponent(fight);
    AdvanceFighter2(fight, presenter);
    PowerBarsAndKnockOut(fight, presenter);
    fight.Player1.IdlePose = true;
    TimeOverDecision(fight);
    // Once the fight is inactive, DelayOut starts here, and a later call's TimersOfLastPass ends
    // the fight when it ticks.
    if (!fight.FightActive) fight.DelayOut.Start(fight.PassClockMs());

    ++fight.Pass;
    fight.PassClock += 1000;
}

}  // namespace talvara
