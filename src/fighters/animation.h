#pragma once
#include "fighters/fight_state.h"

namespace talvara {

// Advance with threshold T. Every animation of a fighter shares its one Tick, so a cell lasts
// T + 1 frames when undisturbed and the first cell of a new animation may be shorter.
inline void Advance(Fighter& f, int16_t& cell, int16_t threshold) {
    if (f.Tick > threshold) {
        ++cell;
        f.Tick = 0;
    }
    ++f.Tick;
}

// The backward walk and the backward jump count their cells down.
inline void AdvanceBackward(Fighter& f, int16_t& cell, int16_t threshold) {
    if (f.Tick > threshold) {
        --cell;
        f.Tick = 0;
    }
    ++f.Tick;
}

// Entry test of a state step: the fighter goes on with `state`, or starts it from Idle when its
// controls hold the step's combination. A running step puts the fighter in its state.
inline bool Enters(Fighter& f, FighterState state, bool combination) {
    if (f.State != state && !(f.State == Idle && combination)) return false;
    f.State = state;
    return true;
}

}  // namespace talvara
