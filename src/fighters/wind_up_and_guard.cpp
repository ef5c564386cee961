#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/sprite_cells.h"

namespace talvara {

// Ten wind-up cells, then the throw. Left is back for player 1 and forward for player 2: both wind
// up with Left. A hit during the wind-up changes State, and the next pass starts over at cell 0.
void SpecialStep(FighterSide& s) {
    Fighter& f = s.Self;
    const ControlFlags& c = s.Flags;
    const bool combination =
        !f.ProjectileInFlight && c.Left && c.Punch && c.Kick && !c.Right && !c.Up && !c.Down;
    if (!Enters(f, Special, combination)) {
        f.SpecialCell = 0;
        return;
    }
    if (f.SpecialCell > 9) {
        f.SpecialCell = 0;
        f.State = Idle;
        f.ProjectileInFlight = true;
        f.ProjectileX = f.X + (s.Player == 1 ? 10 : 25);
        s.Play("gridrun.wav");
    }
    s.Draw(Sheet::Sp, StandardCell(f.SpecialCell, s.Player), f.X, f.Y);
    if (f.SpecialCell == 2 && f.Tick == 2) s.Play("grid.wav");
    Advance(f, f.SpecialCell, 2);
    f.IdlePose = false;
}

// The guard holds while back is held, projectile or not; it starts only with back alone while the
// opponent's projectile is close. The pass in which back is let go still draws the guard.
void BlockStep(FighterSide& s) {
    Fighter& f = s.Self;
    const int16_t incoming = s.Opponent.ProjectileX;
    const bool close = s.Player == 1 ? incoming < f.X + 200 : incoming > f.X - 110;
    if (!Enters(f, Block, close && s.HoldsOnlyBack())) return;
    if (!s.Back()) f.State = Idle;
    s.Draw(Sheet::Block, StandardCell(0, s.Player), f.X, f.Y);
    f.IdlePose = false;
}

}  // namespace talvara
