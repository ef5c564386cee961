/*
 * The four jumps. Each enters from Idle on its Up combination or goes on in its state, and plays
 * the drop sound once near landing. On the frame its cell runs past the end, it returns to Idle
 * and draws its first cell.
 */
#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/melee_hits.h"
#include "fighters/movement.h"
#include "fighters/sprite_cells.h"

namespace talvara {
namespace {
// Plays the drop sound only on the frame that `moment` marks.
void Land(FighterSide& s, bool moment) {
    if (moment) s.Play("dropthing.wav");
}
}  // namespace

void JumpStep(FighterSide& s) {
    Fighter& f = s.Self;
    const ControlFlags& c = s.Flags;
    if (!Enters(f, Jump, c.Up && !c.Kick && !c.Left && !c.Right)) {
        f.JumpCell = 0;
        if (s.Player == 2) f.Y = GroundY;
        return;
    }
    if (f.JumpCell > 9) {
        f.JumpCell = 0;
        // Only the straight jump resets Tick here for both players; the forward and back jumps do
        // so for player 2 alone.
        f.Tick = 0;
        f.State = Idle;
    }
    // The rise and fall are drawn in the cells; X and Y stay.
    s.Draw(Sheet::Jump, TallCell(f.JumpCell, s.Player), f.X, f.Y - TallCellRise);
    // When Advance moves to a new cell it leaves Tick at 1, so Tick == 1 on cell 9 is the first
    // frame cell 9 is drawn, and the drop plays once.
    Land(s, f.JumpCell == 9 && f.Tick == 1);
    Advance(f, f.JumpCell, 2);
    f.IdlePose = false;
}

// A jump kick cut short by a hit keeps its cell: the next one starts there.
void JumpKickStep(FighterSide& s) {
    Fighter& f = s.Self;
    const ControlFlags& c = s.Flags;
    if (!Enters(f, JumpKick, c.Up && c.Kick && !c.Left && !c.Right)) return;
    if (f.JumpKickCell > 5) {
        f.JumpKickCell = 0;
        f.State = Idle;
    }
    SetJumpKickHeight(f);
    s.Draw(Sheet::KJump, StandardCell(f.JumpKickCell, s.Player), f.X, f.Y);
    MeleeHitTest(s, Melee::JumpKick, f.JumpKickCell);
    // Here the drop plays on cell 5's second frame, at Tick 2.
    Land(s, f.JumpKickCell == 5 && f.Tick == 2);
    Advance(f, f.JumpKickCell, 2);
    f.IdlePose = false;
}

void JumpForwardStep(FighterSide& s) {
    Fighter& f = s.Self;
    const ControlFlags& c = s.Flags;
    if (!Enters(f, JumpForward, s.Forward() && c.Up && !s.Back() && !c.Punch && !c.Kick && !c.Down)) {
        f.JumpForwardCell = 0;
        return;
    }
    if (f.JumpForwardCell > 9) {
        f.JumpForwardCell = 0;
        f.State = Idle;
        if (s.Player == 2) f.Tick = 0;
    }
    s.Draw(Sheet::Jump2, TallCell(f.JumpForwardCell, s.Player), f.X, f.Y - TallCellRise);
    JumpForwardMove(s);
    Land(s, f.JumpForwardCell == 9 && f.Tick == 1);
    Advance(f, f.JumpForwardCell, 1);
    f.IdlePose = false;
}

// Player 1 holding Down with back and Up crouches; player 2 ignores Down here and jumps back.
void JumpBackStep(FighterSide& s) {
    Fighter& f = s.Self;
    const ControlFlags& c = s.Flags;
    const bool combination =
        s.Back() && c.Up && !s.Forward() && !c.Punch && !c.Kick && (s.Player == 2 || !c.Down);
    if (!Enters(f, JumpBack, combination)) {
        f.JumpBackCell = 9;
        return;
    }
    // Counting down, cells 9 to 0 at threshold 1 take about twenty frames; a cell below 0 ends the
    // jump.
    if (f.JumpBackCell < 0) {
        f.JumpBackCell = 9;
        f.State = Idle;
        if (s.Player == 2) f.Tick = 0;
    }
    s.Draw(Sheet::Jump2, TallCell(f.JumpBackCell, s.Player), f.X, f.Y - TallCellRise);
    JumpBackMove(s);
    Land(s, f.JumpBackCell == 0 && f.Tick == 1);
    AdvanceBackward(f, f.JumpBackCell, 1);
    f.IdlePose = false;
}

}  // namespace talvara
