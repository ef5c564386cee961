/*
 * The three end poses set by the round end. Each step returns at once unless the fighter is in its
 * state, and clears IdlePose when it draws.
 */
#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/movement.h"
#include "fighters/sprite_cells.h"

namespace talvara {

void WinnerStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != Winner) return;
    // The winner loops cells 0 and 1, five frames each at threshold 4.
    if (f.WinnerCell > 1) f.WinnerCell = 0;
    f.Y = GroundY;
    s.Draw(Sheet::Winner, StandardCell(f.WinnerCell, s.Player), f.X, GroundY);
    Advance(f, f.WinnerCell, 4);
    f.IdlePose = false;
}

// Slides back through the first five cells, then lies on the last one.
void LoserStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != Loser) return;
    if (s.Player == 1) s.Fight.Player1Lost = true;
    ClampLoser(s);
    s.Draw(Sheet::Loss, WideCell(f.LoserCell, s.Player), f.X, f.Y);
    if (f.LoserCell < 5) LoserSlide(s);
    // Counts its own Tick at threshold 6 instead of calling Advance, so the cell stops at 6 and
    // the fighter stays on the last cell.
    if (f.Tick > 6) {
        if (f.LoserCell < 6) ++f.LoserCell;
        f.Tick = 0;
    }
    ++f.Tick;
    f.IdlePose = false;
}

void TimeLossStep(FighterSide& s) {
    Fighter& f = s.Self;
    if (f.State != TimeLoss) return;
    if (s.Player == 1) s.Fight.Player1Lost = true;
    s.Draw(Sheet::TLoss, StandardCell(0, s.Player), f.X, f.Y);
    f.IdlePose = false;
}

}  // namespace talvara
