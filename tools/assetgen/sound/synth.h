#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// Building blocks for the fight's sound effects: signals are mono doubles at one fixed rate.
namespace assetgen::synth {

constexpr int SampleRate = 44100;
using Signal = std::vector<double>;

size_t SamplesFor(double seconds);

// White noise from our own generator, so every build writes the same bytes.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next();  // in [-1, 1]

private:
    uint32_t state_;
};
Signal WhiteNoise(double seconds, uint32_t seed);

enum class Wave { Sine, Triangle, Saw, Square };
// A tone whose frequency glides exponentially from `fromHz` to `toHz` in `glideSeconds`, then holds.
Signal Glide(double seconds, double fromHz, double toHz, double glideSeconds, Wave wave = Wave::Sine);

struct Partial {
    double Hz;
    double Gain;
    double DecaySeconds;  // time for the partial to fall to 1/e
};
// Struck metal: inharmonic sine partials, each dying away at its own pace.
Signal Partials(double seconds, std::initializer_list<Partial> partials);

// Multiplies by a linear attack followed by an exponential decay.
void Percussive(Signal& signal, double attackSeconds, double decaySeconds);
// Multiplies by a gain curve through (seconds, gain) points, straight between them, flat after the last.
void Shape(Signal& signal, std::initializer_list<std::pair<double, double>> points);
// Multiplies by a sine at `hz` (ring modulation), `depth` 0 to 1.
void Ring(Signal& signal, double hz, double depth);
// A small room around a dry sound: its echoes as decaying noise, duller as they die (air and walls eat
// the highs), `wet` times as loud as the sound itself, falling 60 dB in `seconds`. A recorded blow
// always carries a trace of the room it was struck in.
Signal Room(const Signal& dry, double seconds, double wet, uint32_t seed);
// Soft clipping that thickens a sound without hard edges.
void Saturate(Signal& signal, double drive);
// Adds `part` times `gain`, starting `atSeconds` into `into`, which grows as needed; the part's
// end is smoothed so it never clicks.
void MixInto(Signal& into, const Signal& part, double gain, double atSeconds = 0);

// The loudest effect peaks at -5.7 dBFS: over the music, whose loudest moment stays below -6.4 dBFS,
// it cannot reach full scale.
constexpr double EffectPeak = 0.52;
// The finished effect: DC removed, faded in and out so it starts and ends on silence, peak at `peak`
// of full scale.
std::vector<int16_t> Finish(Signal signal, double fadeInSeconds, double fadeOutSeconds, double peak);

}  // namespace assetgen::synth
