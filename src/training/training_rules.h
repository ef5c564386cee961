#pragma once
// The round's rules in training: the clock stands, a bar refills after a pause in the hits, and no
// knock-out ends the session. They bend the fight around Advance and never inside it.
#include <array>
#include <cstdint>

#include "fighters/fight_state.h"
#include "training/frame_meter.h"

namespace talvara {

constexpr int16_t PassesBeforeRefill = 60;

enum class ResetPosition : uint8_t { Centre, LeftCorner, RightCorner };

struct LastHit {
    int16_t Defender = 0;  // 1 or 2; 0 before the first hit
    int16_t Damage = 0;
    int16_t ComboDamage = 0, ComboHits = 0;
};

// Everything training keeps besides the fight: plain values, so saving it is a copy as well.
struct TrainingRound {
    std::array<int16_t, 2> PassesSinceHit{0, 0};
    LastHit Hit;
    FrameMeter Meter;
};

// Before a pass: the round clock's next second moves away, and each bar stays short of the
// knock-out by more than the most one pass can add.
void BeforeTrainingPass(FightState& fight);
// After a pass, from the state it started from: the meter, the last hit and the refills.
void AfterTrainingPass(const FightState& before, FightState& fight, TrainingRound& round);
// Both fighters at the start values of the fight's set-up, placed at `position`; the round's
// training figures start again.
void ResetTrainingRound(FightState& fight, TrainingRound& round, ResetPosition position);

}  // namespace talvara
