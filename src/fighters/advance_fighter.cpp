#include "fighters/advance_fighter.h"

namespace talvara {
namespace {
platform::Rect StandardCell(int cell, int player) {
    const int top = player == 1 ? 0 : 190;
    return {140 * cell, top, 140 * cell + 140, top + 190};
}

// Advance with threshold T: the shared Tick paces every animation of a fighter.
void Advance(Fighter& f, int16_t& cell, int threshold) {
    if (f.Tick > threshold) {
        ++cell;
        f.Tick = 0;
    }
    ++f.Tick;
}
}  // namespace

void Player2HeadOfFramePose(FightState& fight, FightIo& io) {
    Fighter& f = fight.Player2;
    if (f.IdlePose) {
        f.Y = 210;
        if (f.IdleCell > 3) f.IdleCell = 1;
        io.Draw(*fight.Sheets2.Stand, StandardCell(f.IdleCell, 2), f.X, f.Y);
        Advance(f, f.IdleCell, 3);
    } else {
        f.IdleCell = 0;
    }
    f.IdlePose = true;
}

void AdvanceFighter1(FightState& fight, FightIo& io) {
    Fighter& f = fight.Player1;
    if (f.IdlePose) {
        if (f.IdleCell > 3) f.IdleCell = 0;
        if (f.X < 0) f.X = 1;
        io.Draw(*fight.Sheets1.Stand, StandardCell(f.IdleCell, 1), f.X, f.Y);
        Advance(f, f.IdleCell, 3);
    } else {
        f.IdleCell = 0;
    }
}

void AdvanceFighter2(FightState& fight, FightIo& io) {
    Fighter& f = fight.Player2;
    if (f.IdlePose && f.IdleCell == 0) io.Draw(*fight.Sheets2.Stand, StandardCell(0, 2), f.X, f.Y);
}

}  // namespace talvara
