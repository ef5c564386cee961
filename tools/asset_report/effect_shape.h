#pragma once
#include <vector>

#include "sound_measures.h"

// How an effect unfolds in time and where its energy lies: the figures that tell a blow from a thud,
// a knock or a whoosh, and show whether it starts and ends cleanly.
namespace talvara::asset_report {

struct EffectShape {
    double PeakDbfs = 0;      // the loudest sample, dB of full scale
    double LoudnessLufs = 0;  // its loudest 100 ms as the mixer plays it, on both sides (BS.1770)
    double CrestDb = 0;       // the peak over the RMS of those 100 ms
    double AttackMs = 0;      // the envelope's rise from 30 dB below its top to 3 dB below it
    double DecayMs = 0;       // from the envelope's top until it stays 20 dB below it
    double DieAwayMs = 0;     // from where it stays 30 dB below its top to where it stays 50 dB below
    double CentroidHz = 0;    // the energy's mean frequency
    double BodyShare = 0;     // the energy below 250 Hz, 0 to 1
    double DcOffset = 0;      // the mean sample, share of full scale
    double EndDb = 0;         // the RMS of the last 10 ms, dB below the peak
};
EffectShape MeasureShape(const Effect& effect);

// RMS in 5 ms windows every millisecond, dB of full scale; entry i covers the window that starts at i ms.
std::vector<double> EnvelopeDb(const Effect& effect);

// The effect played again `ms` after itself, as the game does when a blow lands twice in quick
// succession: how far the second onset rises over what is still sounding of the first, dB.
double RepeatContrastDb(const Effect& effect, double ms);

}  // namespace talvara::asset_report
