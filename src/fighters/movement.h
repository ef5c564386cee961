#pragma once
#include "fighters/fighter_side.h"

namespace talvara {

// Walks, 2 pixels a frame, after the draw. Walking back at the screen edge scrolls the stage and
// moves the opponent away instead.
void WalkForwardMove(FighterSide& s);
void WalkBackMove(FighterSide& s);

// Jumps, 4 pixels a frame, after the draw. The back jump cancels its move on its last cell.
void JumpForwardMove(FighterSide& s);
void JumpBackMove(FighterSide& s);

// Heights by cell, set before the draw.
void SetJumpKickHeight(Fighter& f);
void SetKnockDownHeight(Fighter& f);

// The knock-down and the hit reactions keep the cell on screen before they draw.
void ClampBeforeFall(FighterSide& s);
void KnockDownSlide(FighterSide& s);
void ReactionPush(FighterSide& s);
// One pixel away from the opponent, after a hit reaction or a hit met holding Up or Down.
void PushOnePixel(Fighter& f, int player);

void ClampLoser(FighterSide& s);
void LoserSlide(FighterSide& s);

}  // namespace talvara
