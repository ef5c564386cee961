/*
 * Reads mono 16-bit PCM effects and measures them: length, peak, how long they stay audible, where
 * their energy lies in the spectrum and when their 1–4 kHz band peaks. Third-octave spectra
 * compare two effects by shape. For mixing, BusyFight lays out (effect, frame) starts, MixOnTop
 * adds the effects onto rendered music without clamping, and ClippedSamples and PeakOf then read
 * the overshoot.
 */
#include "sound_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "butterworth.h"
#include "media/wave_parser.h"

namespace talvara::asset_report {
namespace {
constexpr double FullScale = 32768;
// What a sample reaches at most: the mixer clamps to [-32768, 32767].
constexpr double Ceiling = 32767;

// The energy of the frequencies below `hz`, from the spectrum's bins below it (Parseval, one-sided).
double EnergyBelow(const std::vector<int16_t>& x, int rate, double hz) {
    const size_t n = x.size();
    // Each bin spans rate / n hertz. At 22050 Hz and 2205 samples a bin is 10 Hz wide, so 1000 Hz
    // takes bins 0–99. Each bin is a direct DFT sum, costing n steps per bin.
    const size_t bins = static_cast<size_t>(std::ceil(hz * static_cast<double>(n) / rate));
    double energy = 0;
    for (size_t k = 0; k < std::min(bins, n / 2); ++k) {
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI * static_cast<double>(k) / n);
        std::complex<double> phase = 1, sum = 0;
        for (size_t i = 0; i < n; ++i) {
            sum += phase * static_cast<double>(x[i]);
            phase *= turn;
        }
        // Bin 0 counts once and the others twice for their mirror images. Dividing by n makes the
        // sum match the time-domain sum of squares that Measure compares it with.
        energy += (k == 0 ? 1 : 2) * std::norm(sum) / static_cast<double>(n);
    }
    return energy;
}

}  // namespace

Effect ReadEffect(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const WaveParse wave = ParseWave(file.data(), file.size());
    if (!wave.Ok) throw std::runtime_error(path + ": " + wave.Problem);
    if (wave.Format.FormatTag != 1 || wave.Format.BitsPerSample != 16 || wave.Format.Channels != 1)
        throw std::runtime_error(path + ": not mono 16-bit PCM");
    Effect effect{std::filesystem::path(path).filename().string(),
                  static_cast<int>(wave.Format.SamplesPerSec), std::vector<int16_t>(wave.SamplesBytes / 2)};
    for (size_t i = 0; i < effect.Samples.size(); ++i) {
        const uint8_t* p = file.data() + wave.SamplesOffset + 2 * i;
        // Samples are little-endian. An odd trailing byte is dropped by the halving when the
        // vector is sized.
        effect.Samples[i] = static_cast<int16_t>(p[0] | p[1] << 8);
    }
    return effect;
}

EffectFigures Measure(const Effect& effect) {
    const std::vector<int16_t>& x = effect.Samples;
    EffectFigures f;
    if (x.empty()) return f;
    const double msPerSample = 1000.0 / effect.Rate;
    f.Milliseconds = static_cast<double>(x.size()) * msPerSample;
    size_t peakAt = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > std::abs(x[peakAt])) peakAt = i;
    f.Peak = std::abs(x[peakAt]);
    f.PeakMilliseconds = static_cast<double>(peakAt) * msPerSample;
    size_t last = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) * 100 >= f.Peak) last = i;
    f.AudibleMilliseconds = static_cast<double>(last + 1) * msPerSample;

    double total = 0;
    for (int16_t s : x) total += static_cast<double>(s) * s;
    const double below1k = EnergyBelow(x, effect.Rate, 1000), below4k = EnergyBelow(x, effect.Rate, 4000);
    f.ShareAbove1k = total > 0 ? (total - below1k) / total : 0;
    f.Share1kTo4k = total > 0 ? (below4k - below1k) / total : 0;

    std::vector<double> band(x.begin(), x.end());
    BandPass(band, effect.Rate, 1000, 4000);
    // The band is read in non-overlapping 5 ms windows, and a trailing partial window is ignored.
    // An effect shorter than one window leaves BandPeakMilliseconds at its default. Starting at −1
    // lets a silent band still pick window 0.
    const size_t window = static_cast<size_t>(effect.Rate / 200);
    double loudest = -1;
    for (size_t start = 0; start + window <= band.size(); start += window) {
        double energy = 0;
        for (size_t i = start; i < start + window; ++i) energy += band[i] * band[i];
        if (energy > loudest) {
            loudest = energy;
            f.BandPeakMilliseconds = static_cast<double>(start) * msPerSample;
        }
    }
    return f;
}

std::vector<double> ThirdOctaveSpectrum(const Effect& effect) {
    std::vector<double> bands;
    for (int band = 0; band <= 25; ++band) {
        // There are 26 bands centred at 50 × 2^(b/3) Hz, from 50 Hz to about 16.1 kHz. Their edges
        // lie a sixth of an octave either side of the centre, so neighbouring bands meet. Each
        // band filters a fresh copy of the samples.
        const double centre = 50 * std::pow(2.0, band / 3.0);
        std::vector<double> x(effect.Samples.begin(), effect.Samples.end());
        BandPass(x, effect.Rate, centre / std::pow(2.0, 1 / 6.0), centre * std::pow(2.0, 1 / 6.0));
        double energy = 0;
        for (double v : x) energy += v * v;
        bands.push_back(energy);
    }
    return bands;
}

double SpectralCorrelation(const Effect& a, const Effect& b) {
    std::vector<double> x = ThirdOctaveSpectrum(a), y = ThirdOctaveSpectrum(b);
    // Band amplitudes are correlated after their mean is taken out, so a louder copy of an effect
    // scores 1. A flat spectrum on either side gives 0.
    for (std::vector<double>* bands : {&x, &y})
        for (double& energy : *bands) energy = std::sqrt(energy);
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        xy += (x[i] - mx) * (y[i] - my);
        xx += (x[i] - mx) * (x[i] - mx);
        yy += (y[i] - my) * (y[i] - my);
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

size_t ClippedSamples(const std::vector<float>& samples) {
    return static_cast<size_t>(std::count_if(samples.begin(), samples.end(), [](float s) {
        // A sample counts from 32767/32768 of full scale in either direction.
        return std::abs(static_cast<double>(s)) * FullScale >= Ceiling;
    }));
}

int PeakOf(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(static_cast<double>(s)));
    return static_cast<int>(std::lround(peak * FullScale));
}

void MixOnTop(StereoAudio& music, const std::vector<Effect>& effects,
              const std::vector<std::pair<size_t, size_t>>& starts) {
    for (const auto& [index, frame] : starts) {
        const Effect& effect = effects.at(index);
        if (effect.Rate != RenderRate) throw std::runtime_error(effect.Name + ": not at 44100 Hz");
        // The effect goes into both channels at the same level and stops at the music's end. The
        // sum is not clamped.
        for (size_t i = 0; i < effect.Samples.size() && frame + i < music.Frames(); ++i) {
            const float add = static_cast<float>(effect.Samples[i] / FullScale);
            music.Samples[2 * (frame + i)] += add;
            music.Samples[2 * (frame + i) + 1] += add;
        }
    }
}

std::vector<std::pair<size_t, size_t>> BusyFight(size_t effectCount, size_t frames) {
    std::vector<std::pair<size_t, size_t>> starts;
    if (effectCount == 0) return starts;
    const size_t spacing = static_cast<size_t>(BusyFightSpacingSeconds * RenderRate);
    for (size_t n = 0; n * spacing < frames; ++n) {
        starts.emplace_back(n % effectCount, n * spacing);
        if (n * spacing + spacing / 2 < frames)
            starts.emplace_back((n + effectCount / 2) % effectCount, n * spacing + spacing / 2);
    }
    return starts;
}

}  // namespace talvara::asset_report
