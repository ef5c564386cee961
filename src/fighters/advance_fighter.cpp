/*
 * Runs one frame of a fighter by building its FighterSide and calling every state step in a fixed
 * order. The two players' orders differ, so for an Idle fighter the first step whose combination
 * matches takes it, and every later step sees the new State.
 */
#include "fighters/advance_fighter.h"

#include "fighters/fighter_steps.h"

namespace talvara {
namespace {
// Player 1 comes back down as soon as Up is let go, whatever its jump kick was doing.
void Player1GroundReset(FighterSide& s) {
    if (s.Self.Y != GroundY && !s.Flags.Up) s.Self.Y = GroundY;
}
}  // namespace

void AdvanceFighter1(FightState& fight, Presenter& io) {
    FighterSide s = Player1Side(fight, io);
    PunchStep(s);
    KickStep(s);
    CrouchKickStep(s);
    CrouchPunchStep(s);
    JumpStep(s);
    JumpKickStep(s);
    // Runs right after JumpKickStep, so a jump kick that goes on after Up is released is put back
    // at GroundY in the same frame.
    Player1GroundReset(s);
    JumpForwardStep(s);
    JumpBackStep(s);
    CrouchStep(s);
    WalkForwardStep(s);
    WalkBackStep(s);
    SpecialStep(s);
    Player1ProjectileStep(s);
    KnockDownStep(s);
    Player1ReactionStep(s);
    WinnerStep(s);
    LoserStep(s);
    TimeLossStep(s);
    BlockStep(s);
    Player1StandPose(s);
}

void AdvanceFighter2(FightState& fight, Presenter& io) {
    FighterSide s = Player2Side(fight, io);
    CrouchPunchStep(s);
    CrouchKickStep(s);
    JumpKickStep(s);
    KickStep(s);
    PunchStep(s);
    JumpStep(s);
    JumpForwardStep(s);
    JumpBackStep(s);
    CrouchStep(s);
    WalkForwardStep(s);
    WalkBackStep(s);
    KnockDownStep(s);
    SpecialStep(s);
    Player2ProjectileStep(s);
    Player2ReactionStep(s);
    WinnerStep(s);
    LoserStep(s);
    TimeLossStep(s);
    BlockStep(s);
    Player2LateStandPose(s);
}

}  // namespace talvara
