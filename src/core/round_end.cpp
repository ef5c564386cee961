/*
 * Ends a round by knock-out or on time, setting both fighters' states and clearing FightActive,
 * and draws both power bars from the damage counts.
 */
#include "core/round_end.h"

namespace talvara {

void PowerBarsAndKnockOut(FightState& fight, Presenter& io) {
    if (fight.Player2Damage > 262) {
        fight.Player2Damage = 263;
        fight.Player1.State = Winner;
        fight.Player2.State = Loser;
        fight.FightActive = false;
    }
    io.DrawHud(HudPicture::Power2, {0, 0, fight.Player2Damage, 15}, 621 - fight.Player2Damage, 16);
    // Tested after player 2's limit, so if both pass theirs in one pass these states stand and
    // player 2 wins.
    if (fight.Player1Damage > 261) {
        fight.Player1Damage = 262;
        fight.Player2.State = Winner;
        fight.Player1.State = Loser;
        fight.FightActive = false;
    }
    io.DrawHud(HudPicture::Power1, {274 - fight.Player1Damage, 0, 274, 15}, 19, 16);
}

void TimeOverDecision(FightState& fight) {
    if (fight.TimerPlay.Running || !fight.FightActive) return;
    // Equal damage makes both fighters TimeLoss.
    fight.Player1.State = fight.Player2Damage > fight.Player1Damage ? Winner : TimeLoss;
    fight.Player2.State = fight.Player1Damage > fight.Player2Damage ? Winner : TimeLoss;
    fight.Player1.IdlePose = false;
    fight.Player2.IdlePose = false;
    fight.FightActive = false;
}

}  // namespace talvara
