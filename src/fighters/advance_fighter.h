#pragma once
#include "fighters/fight_state.h"
#include "fighters/presenter.h"

namespace talvara {
// One frame of each fighter's steps, in the player's own order, drawing every pose of the frame.
// A hit by player 1 changes player 2 before player 2's steps run; one by player 2 shows on player 1
// from the next frame.
void AdvanceFighter1(FightState& fight, Presenter& io);
void AdvanceFighter2(FightState& fight, Presenter& io);
// Player 2's stand pose at the head of the frame, before player 1's steps.
void Player2HeadOfFramePose(FightState& fight, Presenter& io);
}  // namespace talvara
