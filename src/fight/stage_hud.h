#pragma once
#include <cstdint>

#include "fighters/fight_state.h"

namespace talvara {

// The fight's own pictures besides the fighters' sheets.
struct HudPictures {
    const platform::Surface *ClockOnes = nullptr, *ClockTens = nullptr, *Pause = nullptr, *Ground = nullptr,
                            *Backdrop = nullptr, *Bar = nullptr, *Power2 = nullptr, *Power1 = nullptr,
                            *Cloud1 = nullptr, *Cloud2 = nullptr, *Shadow1 = nullptr, *Shadow2 = nullptr;
};

// The head of every pass: the sky's pacing and two draws, the backdrop at half the ground's
// scroll, the ground, the bar, the clock digits, both name plates and both shadows.
void DrawStageAndHud(FightState& fight, FightIo& io, const HudPictures& pictures, int16_t timeTens,
                     int16_t timeOnes);

// Half of the ground's offset, rounded to the nearest integer with ties to even.
int16_t HalfToEven(int16_t value);

}  // namespace talvara
