#pragma once
#include "sound/synth.h"

namespace assetgen::synth {

enum class Pass { Low, High, Band };
// A resonant state-variable filter whose cutoff glides exponentially from `fromHz` to `toHz`
// across the signal; `q` 0.7 is flat, higher rings.
Signal Filter(const Signal& signal, Pass pass, double fromHz, double toHz, double q = 0.707);

inline Signal LowPass(const Signal& signal, double hz) {
    return Filter(signal, Pass::Low, hz, hz);
}
inline Signal HighPass(const Signal& signal, double hz) {
    return Filter(signal, Pass::High, hz, hz);
}

}  // namespace assetgen::synth
