#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "music_render.h"

// Figures of the sound effects, alone and mixed over the music as the game's mixer mixes them.
namespace talvara::asset_report {

struct Effect {
    std::string Name;
    int Rate = 0;
    std::vector<int16_t> Samples;  // mono
};
// A mono 16-bit PCM effect from the program folder, read with the game's own WAV parser.
Effect ReadEffect(const std::string& path);

struct EffectFigures {
    double Milliseconds = 0;
    double AudibleMilliseconds = 0;  // until it stays 40 dB below its peak
    double PeakMilliseconds = 0;     // when the loudest sample comes
    int Peak = 0;
    double ShareAbove1k = 0;  // of the whole energy, 0 to 1
    double Share1kTo4k = 0;
    double BandPeakMilliseconds = 0;  // when the 1-4 kHz band is loudest, in 5 ms windows
};
EffectFigures Measure(const Effect& effect);

// The effect's energy in third-octave bands, from 50 Hz to 16 kHz.
std::vector<double> ThirdOctaveSpectrum(const Effect& effect);
// How alike two effects' timbres are: the correlation of their third-octave band amplitudes, -1 to 1.
double SpectralCorrelation(const Effect& a, const Effect& b);

// Samples at or beyond 16-bit full scale, as the mixer's 16-bit output would hold them.
size_t ClippedSamples(const std::vector<float>& samples);
// The largest sample, in 16-bit steps; above 32767 where the mixer would cut it off.
int PeakOf(const std::vector<float>& samples);

// Adds effects the way the mixer adds a channel at full volume: mono to both sides, 16-bit steps
// (the music renders at +-1, an effect at +-32768). `starts` pairs effect indexes with start frames.
void MixOnTop(StereoAudio& music, const std::vector<Effect>& effects,
              const std::vector<std::pair<size_t, size_t>>& starts);

// A busy fight's effects over `frames`: player 1 starts one every BusyFightSpacing, each effect in
// turn; player 2 does the same half a spacing later, half the list further on.
constexpr double BusyFightSpacingSeconds = 0.4;
std::vector<std::pair<size_t, size_t>> BusyFight(size_t effectCount, size_t frames);

}  // namespace talvara::asset_report
