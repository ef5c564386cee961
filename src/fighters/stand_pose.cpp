#include "fighters/advance_fighter.h"
#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/sprite_cells.h"

namespace talvara {

// Player 1's stand loops cells 0 to 3; it is drawn only when no step drew player 1 this frame.
void Player1StandPose(FighterSide& s) {
    Fighter& f = s.Self;
    if (!f.IdlePose) {
        f.IdleCell = 0;
        return;
    }
    if (f.IdleCell > 3) f.IdleCell = 0;
    if (f.X < 0) f.X = 1;
    s.Draw(Sheet::Stand, StandardCell(f.IdleCell, s.Player), f.X, f.Y);
    Advance(f, f.IdleCell, 3);
}

// Player 2 carries its stand pose into the head of the next frame, behind player 1. Its loop
// restarts at cell 1: cell 0 is shown only as an idle spell begins.
void Player2HeadOfFramePose(FightState& fight, Presenter& io) {
    Fighter& f = fight.Player2;
    if (f.IdlePose) {
        f.Y = GroundY;
        if (f.IdleCell > 3) f.IdleCell = 1;
        io.DrawSheet(2, Sheet::Stand, StandardCell(f.IdleCell, 2), f.X, f.Y);
        Advance(f, f.IdleCell, 3);
    } else {
        f.IdleCell = 0;
    }
    f.IdlePose = true;
}

void Player2LateStandPose(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.IdlePose && f.IdleCell == 0) s.Draw(Sheet::Stand, StandardCell(0, s.Player), f.X, f.Y);
}

}  // namespace talvara
