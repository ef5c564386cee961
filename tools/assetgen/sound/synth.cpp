/*
 * Builds sound effects from mono double signals at SampleRate. Generators such as WhiteNoise,
 * Glide and Partials create new signals. Percussive, Shape, Ring and Saturate then scale or bend
 * those signals in place. Room and MixInto combine signals, and Finish turns a mix into 16-bit
 * samples. Every time-based step takes a sample's time from its index, so envelopes always start
 * at the signal's first sample. Noise depends only on its seed, so each run gives the same output.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

#include "sound/filters.h"

namespace assetgen::synth {
namespace {
double Seconds(size_t sample) {
    return static_cast<double>(sample) / SampleRate;
}

double WaveAt(Wave wave, double phase) {  // phase in cycles
    // Takes the fractional part, so a phase of any size, as Glide builds it up, maps into [0, 1).
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * M_PI * cycle);
        case Wave::Triangle:
            // Runs from -1 at cycle 0 up to +1 at 0.5 and back down to -1.
            return 1 - 4 * std::abs(cycle - 0.5);
        case Wave::Saw:
            return 2 * cycle - 1;
        case Wave::Square:
            return cycle < 0.5 ? 1 : -1;
    }
    return 0;
}
}  // namespace

size_t SamplesFor(double seconds) {
    return static_cast<size_t>(std::lround(seconds * SampleRate));
}

double Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The constructor turns a zero seed into 1, and a nonzero state stays nonzero. States 1 to
    // 2^32-1 divided by 2147483647.5 give (0, 2], so the result lies in (-1, 1].
    return static_cast<double>(state_) / 2147483647.5 - 1;
}

Signal WhiteNoise(double seconds, uint32_t seed) {
    Noise noise(seed);
    Signal out(SamplesFor(seconds));
    for (double& sample : out) sample = noise.Next();
    return out;
}

Signal Glide(double seconds, double fromHz, double toHz, double glideSeconds, Wave wave) {
    Signal out(SamplesFor(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double progress = std::min(Seconds(i) / glideSeconds, 1.0);
        // The pitch moves exponentially, so the glide sounds even. For example, halfway through a
        // glide from 100 to 400 Hz the tone is at 200 Hz.
        const double hz = fromHz * std::pow(toHz / fromHz, progress);
        out[i] = WaveAt(wave, phase);
        // Phase is added up sample by sample rather than taken as hz times t, so the waveform does
        // not jump as the frequency changes.
        phase += hz / SampleRate;
    }
    return out;
}

Signal Partials(double seconds, std::initializer_list<Partial> partials) {
    Signal out(SamplesFor(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = Seconds(i);
        for (const Partial& p : partials)
            out[i] += p.Gain * std::exp(-t / p.DecaySeconds) * std::sin(2 * M_PI * p.Hz * t);
    }
    return out;
}

void Percussive(Signal& signal, double attackSeconds, double decaySeconds) {
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = Seconds(i);
        // The gain rises linearly from 0 to 1 at attackSeconds and then falls by 1/e every
        // decaySeconds, with no step where the two parts meet.
        signal[i] *= t < attackSeconds ? t / attackSeconds : std::exp(-(t - attackSeconds) / decaySeconds);
    }
}

void Shape(Signal& signal, std::initializer_list<std::pair<double, double>> points) {
    const std::vector<std::pair<double, double>> curve(points);
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = Seconds(i);
        auto next =
            std::find_if(curve.begin(), curve.end(), [t](const auto& point) { return point.first > t; });
        double gain;
        if (next == curve.begin()) {
            gain = next->second;
        } else if (next == curve.end()) {
            gain = curve.back().second;
        } else {
            const auto& before = *(next - 1);
            gain = before.second +
                   (next->second - before.second) * (t - before.first) / (next->first - before.first);
        }
        signal[i] *= gain;
    }
}

void Ring(Signal& signal, double hz, double depth) {
    // The gain swings between 1 - 2·depth and 1, so a depth of 1 gives full ring modulation from
    // -1 to 1.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] *= 1 - depth + depth * std::sin(2 * M_PI * hz * Seconds(i));
}

Signal Room(const Signal& dry, double seconds, double wet, uint32_t seed) {
    // The first echo comes back after a few milliseconds, off the nearest wall.
    const size_t delay = SamplesFor(0.004);
    Signal echoes = Filter(WhiteNoise(seconds, seed), Pass::Low, 7000, 1500);
    double energy = 0;
    for (size_t i = 0; i < echoes.size(); ++i) {
        // At t = seconds the factor is e^-6.9, about 0.001, which is the 60 dB fall the header
        // promises.
        echoes[i] *= std::exp(-6.9 * Seconds(i) / seconds);
        energy += echoes[i] * echoes[i];
    }
    // Scaled so a click comes back `wet` times as strong in energy as it went in.
    const double scale = energy > 0 ? wet / std::sqrt(energy) : 0;
    // Long enough for the last dry sample's delayed echoes to fit without clipping.
    Signal out(dry.size() + delay + echoes.size(), 0);
    std::copy(dry.begin(), dry.end(), out.begin());
    for (size_t i = 0; i < dry.size(); ++i) {
        // Skips silent samples, because the inner loop costs one pass over all the echoes for
        // every sample it visits.
        if (dry[i] == 0) continue;
        const double from = scale * dry[i];
        for (size_t k = 0; k < echoes.size(); ++k) out[i + delay + k] += from * echoes[k];
    }
    return out;
}

void Saturate(Signal& signal, double drive) {
    // Dividing by tanh(drive) keeps full-scale input at full scale: ±1 still maps to ±1.
    for (double& sample : signal) sample = std::tanh(drive * sample) / std::tanh(drive);
}

void MixInto(Signal& into, const Signal& part, double gain, double atSeconds) {
    const size_t offset = SamplesFor(atSeconds);
    if (into.size() < offset + part.size()) into.resize(offset + part.size(), 0);
    // A part cut off mid-sound would click where it stops, so its last few milliseconds fade out.
    const size_t tail = std::min(part.size(), SamplesFor(0.004));
    for (size_t i = 0; i < part.size(); ++i) {
        const size_t fromEnd = part.size() - 1 - i;
        // The gain falls linearly to exactly 0 on the last sample. At 44100 Hz, 0.004 s rounds to
        // 176 samples.
        const double fade = fromEnd < tail ? static_cast<double>(fromEnd) / static_cast<double>(tail) : 1;
        into[offset + i] += gain * fade * part[i];
    }
}

std::vector<int16_t> Finish(Signal signal, double fadeInSeconds, double fadeOutSeconds, double peak) {
    signal = HighPass(signal, 25);
    const size_t n = signal.size();
    // At least one sample, so the division below is never by zero, and the first and last samples
    // still come out silent.
    const size_t fadeIn = std::max<size_t>(SamplesFor(fadeInSeconds), 1);
    const size_t fadeOut = std::max<size_t>(SamplesFor(fadeOutSeconds), 1);
    for (size_t i = 0; i < n; ++i) {
        // Raised-cosine ramps: the first and the last sample are exactly silent.
        if (i < fadeIn) signal[i] *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / fadeIn);
        const size_t fromEnd = n - 1 - i;
        if (fromEnd < fadeOut)
            signal[i] *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(fromEnd) / fadeOut);
    }
    double loudest = 0;
    for (double sample : signal) loudest = std::max(loudest, std::abs(sample));
    // A silent signal gets a scale of 0 rather than a division by zero. With peak 0.52, the
    // loudest sample becomes round(0.52 × 32767) = 17039.
    const double scale = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(signal[i] * scale));
    return out;
}

}  // namespace assetgen::synth
