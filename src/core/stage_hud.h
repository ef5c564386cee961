#pragma once
#include <cstdint>

#include "fighters/fight_state.h"
#include "fighters/presenter.h"

namespace talvara {

// The head of every pass: the sky's pacing and two draws, the backdrop at half the ground's
// scroll, the ground, the bar, the clock digits, both name plates and both shadows.
void DrawStageAndHud(FightState& fight, Presenter& io);

// Half of the ground's offset, rounded to the nearest integer with ties to even.
int16_t HalfToEven(int16_t value);

}  // namespace talvara
