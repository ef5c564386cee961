/*
 * The moves of an Idle fighter: crouch and the two walks. None changes State, so each draws only
 * if no earlier step took the fighter this frame.
 */
#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/movement.h"
#include "fighters/sprite_cells.h"

namespace talvara {

void CrouchStep(FighterSide& s) {
    Fighter& f = s.Self;
    const ControlFlags& c = s.Flags;
    // A crouch shows cell 1 of the sit sheet alone, and holding Left or Right with Down still
    // crouches.
    if (f.State != Idle || !(c.Down && !c.Punch && !c.Kick)) return;
    s.Draw(Sheet::Sit, StandardCell(1, s.Player), f.X, f.Y);
    f.IdlePose = false;
}

// The walks keep their cell while the fighter does something else, so a walk resumes where it stopped.
void WalkForwardStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != Idle || !s.HoldsOnlyForward()) return;
    // Forward cells run 0 to 9 and wrap, while the back walk counts 9 down to 0; threshold 1 gives
    // two frames a cell.
    if (f.WalkForwardCell > 9) f.WalkForwardCell = 0;
    s.Draw(Sheet::Walk, StandardCell(f.WalkForwardCell, s.Player), f.X, f.Y);
    WalkForwardMove(s);
    Advance(f, f.WalkForwardCell, 1);
    f.IdlePose = false;
}

void WalkBackStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != Idle || !s.HoldsOnlyBack()) return;
    if (f.WalkBackCell < 0) f.WalkBackCell = 9;
    s.Draw(Sheet::Walk, StandardCell(f.WalkBackCell, s.Player), f.X, f.Y);
    WalkBackMove(s);
    AdvanceBackward(f, f.WalkBackCell, 1);
    f.IdlePose = false;
}

}  // namespace talvara
