/*
 * Bends a fight into training around each Advance call. BeforeTrainingPass stops the round clock
 * and caps both bars. AfterTrainingPass compares the state before the pass with the state after it
 * to update the meter, the last hit and the refills. ResetTrainingRound places the fighters again
 * and clears the training figures.
 */
#include "training/training_rules.h"

#include <algorithm>

namespace talvara {
namespace {
constexpr int16_t KnockOutLine = 261;
// A projectile and a jump kick landing in the same pass, each with the opponent's level on top.
int16_t MostDamageInAPass(const FightState& fight) {
    // For example, with opponent level 40 this gives 30 + 20 + 80 = 130, capping damage at 261 −
    // 130 = 131.
    return static_cast<int16_t>(30 + 20 + 2 * fight.OpponentLevel);
}

bool Reeling(const Fighter& f) {
    return f.State == Hurt || f.State == Stagger || f.State == KnockDown;
}

// The gap the corners leave between the fighters: closer than the start, out of every reach.
constexpr int16_t CornerGap = 60;
}  // namespace

void BeforeTrainingPass(FightState& fight) {
    // Pushing the due time one interval past now on every pass means the clock never ticks.
    fight.TimerPlay.DueMs = fight.PassClockMs() + fight.TimerPlay.IntervalMs;
    const int16_t most = static_cast<int16_t>(KnockOutLine - MostDamageInAPass(fight));
    fight.Player1Damage = std::min(fight.Player1Damage, most);
    fight.Player2Damage = std::min(fight.Player2Damage, most);
}

void AfterTrainingPass(const FightState& before, FightState& fight, TrainingRound& round) {
    round.Meter.Add(PhaseOfPass(before.Player1, fight.Player1, 1),
                    PhaseOfPass(before.Player2, fight.Player2, 2), fight.Pass);
    const std::array<int16_t, 2> was{before.Player1Damage, before.Player2Damage};
    const std::array<int16_t*, 2> damage{&fight.Player1Damage, &fight.Player2Damage};
    const std::array<const Fighter*, 2> defenderBefore{&before.Player1, &before.Player2};
    for (size_t i = 0; i < 2; ++i) {
        const int16_t added = static_cast<int16_t>(*damage[i] - was[i]);
        if (added > 0) {
            // A hit extends the combo only when it lands on the same defender who was still
            // reeling before this pass. Otherwise the count restarts at 1.
            const bool combo = round.Hit.Defender == int16_t(i + 1) && Reeling(*defenderBefore[i]);
            round.Hit.Defender = static_cast<int16_t>(i + 1);
            round.Hit.Damage = added;
            round.Hit.ComboDamage = static_cast<int16_t>(combo ? round.Hit.ComboDamage + added : added);
            round.Hit.ComboHits = static_cast<int16_t>(combo ? round.Hit.ComboHits + 1 : 1);
            round.PassesSinceHit[i] = 0;
            continue;
        }
        // The counter stops at PassesBeforeRefill. After 60 passes without damage, the bar is set
        // back to 1 on every pass until the next hit.
        if (round.PassesSinceHit[i] < PassesBeforeRefill) ++round.PassesSinceHit[i];
        if (round.PassesSinceHit[i] >= PassesBeforeRefill) *damage[i] = 1;
    }
}

void ResetTrainingRound(FightState& fight, TrainingRound& round, ResetPosition position) {
    fight.ResetFighters();
    round = TrainingRound{};
    switch (position) {
        case ResetPosition::Centre:
            break;
        case ResetPosition::LeftCorner:
            fight.StageScroll = 0;
            fight.Player1.X = 20;
            // In the left corner the fighters stand at 20 and 80 with stage scroll 0. The right
            // corner mirrors this at 430 and 490 with scroll 160.
            fight.Player2.X = 20 + CornerGap;
            break;
        case ResetPosition::RightCorner:
            fight.StageScroll = 160;
            fight.Player2.X = 490;
            fight.Player1.X = 490 - CornerGap;
            break;
    }
}

}  // namespace talvara
