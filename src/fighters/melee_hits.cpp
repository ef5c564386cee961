/*
 * Table-driven melee hit test. Each Melee attack has one MeleeRule row. The row gives the cell the
 * attack lands on and the tick for each attacker, the reach the distance must stay under, an
 * escape test for the defender, the damage, the reaction and the sound. HitMomentOf returns only
 * the timing part of a row. MeleeHitTest applies the whole row to a FighterSide: it adds to
 * OpponentDamage, then either sets the opponent's State or pushes it one pixel.
 */
#include "fighters/melee_hits.h"

#include <array>

#include "fighters/movement.h"

namespace talvara {
namespace {
bool HoldsDown(const Fighter&, const ControlFlags& flags) {
    return flags.Down;
}

// The standing kick goes under the middle of a straight jump, a jump kick and a forward jump.
bool AboveStandingKick(const Fighter& d, const ControlFlags&) {
    // A straight jump escapes only in cells 3 to 7. For example, a defender in Jump at cell 2 or
    // cell 8 is still hit by the standing kick.
    return d.State == JumpKick || d.State == JumpForward ||
           (d.State == Jump && d.JumpCell >= 3 && d.JumpCell <= 7);
}

bool AboveCrouchingAttack(const Fighter& d, const ControlFlags&) {
    return d.State == Jump || d.State == JumpKick || d.State == JumpBack;
}

struct MeleeRule {
    int16_t HitCell;
    std::array<int16_t, 2> HitTick;  // by attacker: player 1, player 2
    int16_t Range;
    // Returns true when the defender avoids the hit, given its state and held controls.
    bool (*Escapes)(const Fighter& defender, const ControlFlags& defenderFlags);
    std::array<int16_t, 2> Damage;  // player 2 adds OpponentLevel on top
    FighterState Reaction;
    std::array<const char*, 2> Sound;
};

const MeleeRule& RuleOf(Melee attack) {
    // Rows are indexed by the Melee value, so they must stay in the enum's order: Punch, Kick,
    // CrouchKick, CrouchPunch, JumpKick.
    static const std::array<MeleeRule, 5> rules = {{
        // in the order of Melee
        {1, {2, 2}, 25, HoldsDown, {15, 15}, Stagger, {"punch.wav", "punch.wav"}},
        {2, {2, 1}, 30, AboveStandingKick, {10, 10}, Hurt, {"bam1.wav", "bam1.wav"}},
        {2, {1, 1}, 30, AboveCrouchingAttack, {10, 10}, Hurt, {"bam1.wav", "bam1.wav"}},
        {1, {2, 2}, 25, AboveCrouchingAttack, {10, 10}, Hurt, {"punch.wav", "punch.wav"}},
        {3, {3, 3}, 30, HoldsDown, {15, 20}, KnockDown, {"jumpk.wav", "jumpk2.wav"}},
    }};
    return rules[static_cast<size_t>(attack)];
}
}  // namespace

HitMoment HitMomentOf(Melee attack, int player) {
    const MeleeRule& rule = RuleOf(attack);
    // player is 1 or 2, and picks the tick column. For example, a Kick by player 2 gives {2, 1,
    // 30}.
    return {rule.HitCell, rule.HitTick[player - 1], rule.Range};
}

void MeleeHitTest(FighterSide& s, Melee attack, int16_t cell) {
    const MeleeRule& rule = RuleOf(attack);
    const size_t by = s.Player - 1;
    // The test fires only on the frame where both the drawn cell and the attacker's tick match the
    // rule.
    if (cell != rule.HitCell || s.Self.Tick != rule.HitTick[by]) return;
    if (Reach(s.Fight) >= rule.Range) return;
    if (rule.Escapes(s.Opponent, s.OpponentFlags)) return;

    s.Play(rule.Sound[by]);
    // For example, a JumpKick adds 15 when player 1 lands it. When player 2 lands it with
    // OpponentLevel 3, it adds 20 + 3 = 23.
    s.OpponentDamage += rule.Damage[by] + (s.Player == 2 ? s.Fight.OpponentLevel : 0);
    // Only a knock-down ignores held Up or Down. Any other reaction becomes a one-pixel push,
    // where 3 - Player is the defender's player number.
    if (rule.Reaction != KnockDown && (s.OpponentFlags.Up || s.OpponentFlags.Down)) {
        PushOnePixel(s.Opponent, 3 - s.Player);
    } else {
        s.Opponent.State = rule.Reaction;
    }
}

}  // namespace talvara
