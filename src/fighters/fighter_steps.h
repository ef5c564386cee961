#pragma once
#include "fighters/fighter_side.h"

namespace talvara {

// The state steps of one fighter. Each tests the fighter's State afresh, so their order in
// AdvanceFighter1 and AdvanceFighter2 decides which action a combination of controls starts.

// Ground attacks.
void PunchStep(FighterSide& s);
void KickStep(FighterSide& s);
void CrouchKickStep(FighterSide& s);
void CrouchPunchStep(FighterSide& s);

// Jumps. Player 2's straight-jump step also puts it back on the ground whenever it does not run.
void JumpStep(FighterSide& s);
void JumpKickStep(FighterSide& s);
void JumpForwardStep(FighterSide& s);
void JumpBackStep(FighterSide& s);

// What an Idle fighter does with its controls; none of them changes State.
void CrouchStep(FighterSide& s);
void WalkForwardStep(FighterSide& s);
void WalkBackStep(FighterSide& s);

// Reactions to the opponent's hits.
void KnockDownStep(FighterSide& s);
void Player1ReactionStep(FighterSide& s);
void Player2ReactionStep(FighterSide& s);

// End poses, set by the round end.
void WinnerStep(FighterSide& s);
void LoserStep(FighterSide& s);
void TimeLossStep(FighterSide& s);

// The special attack, the projectiles and the guard against them.
void SpecialStep(FighterSide& s);
void Player1ProjectileStep(FighterSide& s);
void Player2ProjectileStep(FighterSide& s);
void BlockStep(FighterSide& s);

// Stand poses: player 1's after its last step; player 2's late first-cell fallback after its own.
void Player1StandPose(FighterSide& s);
void Player2LateStandPose(FighterSide& s);

}  // namespace talvara
