/*
 * The four ground attacks run through one shared step, each described by a constant row. The step
 * enters or continues the attack, draws its cell, tests the hit on that cell and advances it.
 */
#include "fighters/animation.h"
#include "fighters/fighter_steps.h"
#include "fighters/melee_hits.h"
#include "fighters/sprite_cells.h"

namespace talvara {
namespace {
struct GroundAttack {
    FighterState State;
    Melee Attack;
    int16_t Fighter::*Cell;
    // The last cell drawn. Once Advance moves past it, the next frame's step ends the attack.
    int16_t LastCell;
    int16_t Threshold;
    talvara::Sheet Sheet;
    bool (*Combination)(const ControlFlags& c);
};

// The horizontal flags do not matter to the ground attacks: walking while pressing Punch punches.
bool PunchHeld(const ControlFlags& c) {
    return c.Punch && !c.Kick && !c.Up && !c.Down;
}
bool KickHeld(const ControlFlags& c) {
    return c.Kick && !c.Punch && !c.Up && !c.Down;
}
bool CrouchKickHeld(const ControlFlags& c) {
    return c.Kick && c.Down && !c.Punch && !c.Up;
}
bool CrouchPunchHeld(const ControlFlags& c) {
    return c.Punch && c.Down && !c.Kick && !c.Up;
}

// Punch: cells 0 and 1 at threshold 2, three frames each when undisturbed. Then the frame that
// finds cell 2 draws cell 0 and goes Idle.
constexpr GroundAttack PunchAttack{Punch,    Melee::Punch, &Fighter::PunchCell, 1, 2, Sheet::PStand,
                                   PunchHeld};
constexpr GroundAttack KickAttack{Kick,    Melee::Kick, &Fighter::KickCell, 2, 2, Sheet::KStand,
                                  KickHeld};
constexpr GroundAttack CrouchKickAttack{
    CrouchKick, Melee::CrouchKick, &Fighter::CrouchKickCell, 2, 1, Sheet::KSit, CrouchKickHeld};
constexpr GroundAttack CrouchPunchAttack{
    CrouchPunch, Melee::CrouchPunch, &Fighter::CrouchPunchCell, 1, 2, Sheet::PSit, CrouchPunchHeld};

void GroundAttackStep(FighterSide& s, const GroundAttack& a) {
    Fighter& f = s.Self;
    int16_t& cell = f.*a.Cell;
    if (!Enters(f, a.State, a.Combination(s.Flags))) {
        // The fighter is not in this attack, so its cell goes back to 0 and the next attack starts
        // from its first cell.
        cell = 0;
        return;
    }
    // The frame that ends the attack draws its first cell, and a later step may start another action.
    if (cell > a.LastCell) {
        cell = 0;
        f.State = Idle;
    }
    s.Draw(a.Sheet, StandardCell(cell, s.Player), f.X, f.Y);
    // Tested before Advance, so the hit uses the cell this frame draws.
    MeleeHitTest(s, a.Attack, cell);
    Advance(f, cell, a.Threshold);
    f.IdlePose = false;
}
}  // namespace

void PunchStep(FighterSide& s) {
    GroundAttackStep(s, PunchAttack);
}
void KickStep(FighterSide& s) {
    GroundAttackStep(s, KickAttack);
}
void CrouchKickStep(FighterSide& s) {
    GroundAttackStep(s, CrouchKickAttack);
}
void CrouchPunchStep(FighterSide& s) {
    GroundAttackStep(s, CrouchPunchAttack);
}

}  // namespace talvara
