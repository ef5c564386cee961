#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/movement.h"
#include "fighters/sprite_cells.h"

namespace talvara {

void KnockDownStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != KnockDown) {
        f.KnockDownCell = 0;
        return;
    }
    if (f.KnockDownCell > 5) {
        f.KnockDownCell = 0;
        f.State = Idle;
    }
    SetKnockDownHeight(f);
    ClampBeforeFall(s);
    s.Draw(Sheet::APunch, StandardCell(f.KnockDownCell, s.Player), f.X, f.Y);
    if (f.KnockDownCell != 5) KnockDownSlide(s);
    if (f.KnockDownCell == 4 && f.Tick == 2) s.Play("dropthing.wav");
    Advance(f, f.KnockDownCell, 3);
    f.IdlePose = false;
}

// Player 1 shows each hit for one frame only: Stagger cell 0, Hurt cell 1 (cell 0 when a reaction
// had already advanced past its first cell).
void Player1ReactionStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != Stagger && f.State != Hurt) return;
    if (f.HurtCell > 0) {
        f.HurtCell = 0;
        f.State = Idle;
    }
    if (f.State == Hurt) f.HurtCell = 1;
    ClampBeforeFall(s);
    s.Draw(Sheet::Punch, StandardCell(f.HurtCell, s.Player), f.X, f.Y);
    ReactionPush(s);
    Advance(f, f.HurtCell, 2);
    f.IdlePose = false;
    f.State = Idle;
}

// Player 2 plays its reaction out: Stagger cells 0 and 1, Hurt cell 1, then one frame of cell 0
// in which it becomes Idle again.
void Player2ReactionStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != Stagger && f.State != Hurt) return;
    if (f.HurtCell > 1) {
        f.HurtCell = 0;
        f.State = Idle;
    }
    if (f.State == Hurt) f.HurtCell = 1;
    ClampBeforeFall(s);
    s.Draw(Sheet::Punch, StandardCell(f.HurtCell, s.Player), f.X, f.Y);
    ReactionPush(s);
    Advance(f, f.HurtCell, 2);
    f.IdlePose = false;
}

}  // namespace talvara
