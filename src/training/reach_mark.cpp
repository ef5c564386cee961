/*
 * Names the reach results and builds the reach display's mark for one attacker's pass. MarkOfPass
 * reads both fighters before and after the pass. A block begun in the pass marks Blocked. A melee
 * state at its hit moment is judged against its range, and any other pass gives no mark. Every
 * mark starts with 45 passes left on screen.
 */
#include "training/reach_mark.h"

#include <array>

namespace talvara {
namespace {
constexpr int16_t ShownPasses = 45;
}  // namespace

// Indexed by ReachResult, so the order must follow the enum's.
const char* ReachResultText(ReachResult result) {
    static constexpr std::array<const char*, 5> texts = {"hit", "out of reach", "escaped by crouching",
                                                         "escaped by jumping", "blocked"};
    return texts[static_cast<size_t>(result)];
}

// States that are not one of the five melee attacks give nullopt.
std::optional<Melee> MeleeOf(int16_t state) {
    switch (state) {
        case Punch:
            return Melee::Punch;
        case Kick:
            return Melee::Kick;
        case CrouchKick:
            return Melee::CrouchKick;
        case CrouchPunch:
            return Melee::CrouchPunch;
        case JumpKick:
            return Melee::JumpKick;
        default:
            return std::nullopt;
    }
}

std::optional<ReachMark> MarkOfPass(const FightState& before, const FightState& after, int attacker,
                                    const ControlFlags& defenderFlags, bool atHitMoment) {
    const Fighter& self = attacker == 1 ? after.Player1 : after.Player2;
    const Fighter& defender = attacker == 1 ? after.Player2 : after.Player1;
    const Fighter& defenderBefore = attacker == 1 ? before.Player2 : before.Player1;
    const int16_t damageBefore = attacker == 1 ? before.Player2Damage : before.Player1Damage;
    const int16_t damageAfter = attacker == 1 ? after.Player2Damage : after.Player1Damage;
    ReachMark mark;
    mark.Attacker = static_cast<int16_t>(attacker);
    mark.AttackerX = self.X;
    mark.DefenderX = defender.X;
    mark.Y = self.Y;
    mark.ShownFor = ShownPasses;
    // The distance as the hit test measures it, before the hit pushes anyone away.
    mark.Distance = static_cast<int16_t>(before.Player2.X - before.Player1.X);
    // A block starting in this pass marks Blocked even with no hit moment or melee state, with
    // Range left 0.
    if (defender.State == Block && defenderBefore.State != Block) {
        mark.Result = ReachResult::Blocked;
        return mark;
    }
    const std::optional<Melee> melee = MeleeOf(self.State);
    // Outside the hit moment, or when the state is not a melee attack, the pass gives no mark.
    if (!atHitMoment || !melee) return std::nullopt;
    mark.Range = HitMomentOf(*melee, attacker).Range;
    // Damage to the defender decides first, then distance, then whether the defender held down.
    // Any other miss counts as escaped by jumping. A range of 60 at a distance of 70 with no
    // damage gives out of reach.
    if (damageAfter > damageBefore)
        mark.Result = ReachResult::Hit;
    else if (mark.Distance >= mark.Range)
        mark.Result = ReachResult::OutOfReach;
    else if (defenderFlags.Down)
        mark.Result = ReachResult::EscapedByCrouching;
    else
        mark.Result = ReachResult::EscapedByJumping;
    return mark;
}

}  // namespace talvara
