#pragma once
#include <vector>

#include "music_render.h"
#include "sound_measures.h"

// Figures of a stereo mix as a listener meets it: the balance of its sides, what is left of it on a
// mono speaker, its loudness (ITU BS.1770, measured by libebur128) and how bright it is.
namespace talvara::asset_report {

struct SideFigures {
    double LeftDb = 0, RightDb = 0;  // RMS of each side, dB of full scale
    double Correlation = 0;          // left against right over the whole mix, -1 to 1
    double LowestCorrelation = 0;    // the lowest of its windows that are not silent
    double MonoLossDb = 0;           // how much quieter the mono fold-down (L + R) / 2 is, dB of RMS
};
constexpr double CorrelationWindowSeconds = 10;
SideFigures Sides(const StereoAudio& audio);
// Left against right in each whole window of `seconds`; silent windows are left out.
std::vector<double> WindowCorrelations(const StereoAudio& audio, double seconds);

// A mono effect as the mixer plays it: the same samples on both sides, full scale at +-1.
StereoAudio AsPlayed(const Effect& effect);

// Gated integrated loudness, LUFS.
double IntegratedLoudness(const StereoAudio& audio);
// Loudness in windows of a tenth of a second, every 25 ms, LUFS: about the time over which the
// ear adds up a short sound, so a blow and the music under it are measured alike.
std::vector<double> ShortLoudness(const StereoAudio& audio);
// A piece's loud moments: the short loudness its loudest tenth reaches or passes.
double LoudMoments(const StereoAudio& audio);
// The loudest short loudness, for an effect.
double PeakShortLoudness(const StereoAudio& audio);

// Only the frequencies from `lowHz` to `highHz`: fourth-order Butterworth slopes on both sides.
StereoAudio Band(const StereoAudio& audio, double lowHz, double highHz);
// The share of the energy from `lowHz` to `highHz`, 0 to 1.
double EnergyShare(const StereoAudio& audio, double lowHz, double highHz);

// The frames from `first` to `first + count`, both sides added and halved.
std::vector<float> MonoFoldDown(const StereoAudio& audio, size_t first, size_t count);

}  // namespace talvara::asset_report
