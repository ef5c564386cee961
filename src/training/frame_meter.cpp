/*
 * Sorts each fighter's pass into a meter phase and turns the run of phases into the advantage
 * after an exchange. PhaseOfPass decides by the state after the pass. For a melee attack it
 * compares the attack's cell and tick with the hit moment from HitMomentOf. FrameMeter::Add takes
 * both phases once per pass, with pass numbers that grow. It keeps the pass where each fighter
 * last turned idle and, when both are idle again, sets Advantage from them.
 */
#include "training/frame_meter.h"

#include <array>
#include <optional>

#include "fighters/melee_hits.h"

namespace talvara {
namespace {
// An attack paired with a pointer to the fighter's member that counts that attack's cells.
struct AttackCell {
    Melee Attack;
    int16_t Fighter::*Cell;
};

// States that are not one of the five melee attacks give nullopt.
std::optional<AttackCell> AttackOf(int16_t state) {
    switch (state) {
        case Punch:
            return AttackCell{Melee::Punch, &Fighter::PunchCell};
        case Kick:
            return AttackCell{Melee::Kick, &Fighter::KickCell};
        case CrouchKick:
            return AttackCell{Melee::CrouchKick, &Fighter::CrouchKickCell};
        case CrouchPunch:
            return AttackCell{Melee::CrouchPunch, &Fighter::CrouchPunchCell};
        case JumpKick:
            return AttackCell{Melee::JumpKick, &Fighter::JumpKickCell};
        default:
            return std::nullopt;
    }
}

// Where the attack stands against its hit moment: below, at, or past it. The hit test reads the
// cell and the tick the pass starts with; a pass entering the attack starts at its first cell.
int AgainstHitMoment(const Fighter& before, const Fighter& after, int player, const AttackCell& a) {
    const HitMoment moment = HitMomentOf(a.Attack, player);
    // When the state changed in the pass, the attack is taken at cell 0 and tick 0, as the hit
    // test sees a pass entering it.
    const int16_t cell = before.State == after.State ? before.*a.Cell : 0;
    const int16_t tick = before.State == after.State ? before.Tick : 0;
    // The cell decides first, and the tick only at the hit moment's cell: with a moment at cell 2,
    // tick 1, cell 2 tick 0 gives -1, cell 2 tick 1 gives 0, and cell 3 gives 1.
    if (cell != moment.Cell) return cell < moment.Cell ? -1 : 1;
    return tick < moment.Tick ? -1 : tick == moment.Tick ? 0 : 1;
}
}  // namespace

const char* MeterPhaseName(MeterPhase phase) {
    static constexpr std::array<const char*, 7> names = {"idle", "windup", "active", "recovery",
                                                         "hit",  "block",  "air"};
    return names[static_cast<size_t>(phase)];
}

MeterPhase PhaseOfPass(const Fighter& before, const Fighter& after, int player) {
    switch (after.State) {
        case Idle:
            return MeterPhase::Idle;
        case Jump:
        case JumpForward:
        case JumpBack:
            return MeterPhase::Air;
        case KnockDown:
        case Stagger:
        case Hurt:
            return MeterPhase::Hit;
        case Block:
            return MeterPhase::Blocking;
        case Special:
            // A Special pass that carries on a Special with the projectile out is recovery; the
            // entering pass, or one with no projectile, is wind-up.
            return after.ProjectileInFlight && before.State == Special ? MeterPhase::Recovery
                                                                       : MeterPhase::WindUp;
        default:
            break;
    }
    const std::optional<AttackCell> attack = AttackOf(after.State);
    if (!attack) return MeterPhase::Idle;  // the round's end poses
    const int against = AgainstHitMoment(before, after, player, *attack);
    if (against == 0) return MeterPhase::Active;
    // Outside its hit moment a jump kick counts as air, neither wind-up nor recovery.
    if (after.State == JumpKick) return MeterPhase::Air;
    return against < 0 ? MeterPhase::WindUp : MeterPhase::Recovery;
}

void FrameMeter::Add(MeterPhase player1, MeterPhase player2, int32_t pass) {
    const std::array<MeterPhase, 2> now{player1, player2};
    for (size_t i = 0; i < 2; ++i)
        if (now[i] == MeterPhase::Idle && Phase[i] != MeterPhase::Idle) FreeSince[i] = pass;
    Phase = now;
    const bool bothIdle = now[0] == MeterPhase::Idle && now[1] == MeterPhase::Idle;
    if (!bothIdle && !InExchange) {
        // Whoever is still idle as the exchange starts is free from its start.
        InExchange = true;
        // While the exchange lasts there is no advantage to show.
        HasAdvantage = false;
        for (size_t i = 0; i < 2; ++i)
            if (now[i] == MeterPhase::Idle) FreeSince[i] = pass;
    } else if (bothIdle && InExchange) {
        InExchange = false;
        HasAdvantage = true;
        // Player 1 free from pass 100 and player 2 from pass 103 gives 3. Player 1 was free three
        // passes earlier.
        Advantage = static_cast<int16_t>(FreeSince[1] - FreeSince[0]);
    }
}

}  // namespace talvara
