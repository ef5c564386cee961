#pragma once
// What the reach display shows of the last attack that could hit: its range from the attacker,
// the distance to the defender, and what came of it.
#include <cstdint>
#include <optional>

#include "fighters/fight_state.h"
#include "fighters/melee_hits.h"

namespace talvara {

enum class ReachResult : uint8_t { Hit, OutOfReach, EscapedByCrouching, EscapedByJumping, Blocked };
const char* ReachResultText(ReachResult result);

struct ReachMark {
    int16_t Attacker = 0;  // 0: nothing to show
    int16_t Range = 0, Distance = 0;
    ReachResult Result = ReachResult::Hit;
    int16_t AttackerX = 0, DefenderX = 0, Y = 0;
    int16_t ShownFor = 0;  // passes left on screen
};

// The melee attack a fighter state is, if any.
std::optional<Melee> MeleeOf(int16_t state);

// The mark of the pass, where `attacker`'s attack was at its hit moment or a projectile was
// blocked; `defenderFlags` are the defender's controls in the pass.
std::optional<ReachMark> MarkOfPass(const FightState& before, const FightState& after, int attacker,
                                    const ControlFlags& defenderFlags, bool atHitMoment);

}  // namespace talvara
