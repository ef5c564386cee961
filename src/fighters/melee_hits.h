#pragma once
#include "fighters/fighter_side.h"

namespace talvara {

enum class Melee { Punch, Kick, CrouchKick, CrouchPunch, JumpKick };

// The attack's hit test, run after the attacker's cell is drawn and before its animation advances:
// at the attack's hit moment, within its range, unless the defender escapes, it adds the damage and
// makes the defender react, or only pushes it 1 pixel when it holds Up or Down.
void MeleeHitTest(FighterSide& s, Melee attack, int16_t cell);

// When an attack by `player` can hit: the cell and the tick its hit test looks for, and the reach
// the distance must stay under.
struct HitMoment {
    int16_t Cell, Tick, Range;
};
HitMoment HitMomentOf(Melee attack, int player);

}  // namespace talvara
