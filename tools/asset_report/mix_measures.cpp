/*
 * Measures stereo float audio, interleaved left then right with full scale at ±1. Side balance,
 * correlation and mono loss come from sums of squares and cross products. Loudness comes from
 * libebur128, and band figures from a band-pass filter run on each side separately. ShortLoudness
 * underlies LoudMoments and PeakShortLoudness, which pick one of its readings. Band feeds
 * EnergyShare and callers' band loudness.
 */
#include "mix_measures.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "butterworth.h"

namespace talvara::asset_report {
namespace {
// Maps int16 to ±1: -32768 becomes exactly -1 and 32767 just under 1.
constexpr double FullScale = 32768;
constexpr unsigned WindowMs = 100;
// The meter is read every 25 ms; four hops make one window of about 100 ms.
constexpr size_t HopFrames = RenderRate / 40;
constexpr size_t WindowFrames = 4 * HopFrames;

// Sums of left², right² and left×right over a range of frames. RMS, correlation and mono loss are
// all ratios of these.
struct Sums {
    double Left = 0, Right = 0, Both = 0;
};
Sums SumsOver(const StereoAudio& audio, size_t first, size_t end) {
    Sums s;
    for (size_t i = first; i < end; ++i) {
        const double l = audio.Samples[2 * i], r = audio.Samples[2 * i + 1];
        s.Left += l * l;
        s.Right += r * r;
        s.Both += l * r;
    }
    return s;
}

// The tiny floor keeps silence finite: a mean square of 0 gives -200 dB instead of minus infinity.
double Db(double meanSquare) {
    return 10 * std::log10(meanSquare + 1e-20);
}

// Owns a two-channel libebur128 state at RenderRate. ebur128_destroy takes the pointer's address,
// so the deleter is a lambda. Add's count is in frames, not samples.
struct Meter {
    explicit Meter(int mode) : State(ebur128_init(2, RenderRate, mode), [](ebur128_state* s) { ebur128_destroy(&s); }) {
        if (!State) throw std::runtime_error("libebur128 cannot start");
    }
    void Add(const float* frames, size_t count) {
        if (ebur128_add_frames_float(State.get(), frames, count) != EBUR128_SUCCESS)
            throw std::runtime_error("libebur128 refuses the audio");
    }
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> State;
};

// Copies one side out as doubles for the band-pass filter, which works on a single channel.
std::vector<double> Side(const StereoAudio& audio, int side) {
    std::vector<double> out(audio.Frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = audio.Samples[2 * i + static_cast<size_t>(side)];
    return out;
}

double Energy(const StereoAudio& audio) {
    double energy = 0;
    for (float s : audio.Samples) energy += static_cast<double>(s) * s;
    return energy;
}
}  // namespace

std::vector<double> WindowCorrelations(const StereoAudio& audio, double seconds) {
    const size_t window = static_cast<size_t>(seconds * RenderRate);
    std::vector<double> correlations;
    // Only whole windows count: a 95 s piece with 10 s windows gives nine, and the last 5 s are
    // ignored.
    for (size_t first = 0; first + window <= audio.Frames(); first += window) {
        const Sums s = SumsOver(audio, first, first + window);
        // Below -80 dBFS on either side there is nothing to compare.
        if (std::min(s.Left, s.Right) < 1e-8 * static_cast<double>(window)) continue;
        correlations.push_back(s.Both / std::sqrt(s.Left * s.Right));
    }
    return correlations;
}

SideFigures Sides(const StereoAudio& audio) {
    SideFigures f;
    const size_t frames = audio.Frames();
    // Empty audio returns every figure at 0.
    if (frames == 0) return f;
    const Sums s = SumsOver(audio, 0, frames);
    const double n = static_cast<double>(frames);
    f.LeftDb = Db(s.Left / n);
    f.RightDb = Db(s.Right / n);
    f.Correlation = s.Left > 0 && s.Right > 0 ? s.Both / std::sqrt(s.Left * s.Right) : 0;
    const std::vector<double> windows = WindowCorrelations(audio, CorrelationWindowSeconds);
    // If no window is both whole and loud enough, as in a piece under 10 s, the whole-piece
    // correlation is used.
    f.LowestCorrelation = windows.empty() ? f.Correlation : *std::min_element(windows.begin(), windows.end());
    // The fold-down's mean square is (L² + 2LR + R²) / 4, the stereo mix's (L² + R²) / 2.
    f.MonoLossDb = Db((s.Left + s.Right) / (2 * n)) - Db((s.Left + 2 * s.Both + s.Right) / (4 * n));
    return f;
}

StereoAudio AsPlayed(const Effect& effect) {
    // Throws rather than resampling, so every effect is measured at the music's rate.
    if (effect.Rate != RenderRate) throw std::runtime_error(effect.Name + ": not at 44100 Hz");
    StereoAudio audio;
    audio.Samples.reserve(2 * effect.Samples.size());
    for (int16_t s : effect.Samples) {
        audio.Samples.push_back(static_cast<float>(s / FullScale));
        audio.Samples.push_back(static_cast<float>(s / FullScale));
    }
    return audio;
}

double IntegratedLoudness(const StereoAudio& audio) {
    Meter meter(EBUR128_MODE_I);
    meter.Add(audio.Samples.data(), audio.Frames());
    double lufs = -HUGE_VAL;
    ebur128_loudness_global(meter.State.get(), &lufs);
    return lufs;
}

std::vector<double> ShortLoudness(const StereoAudio& audio) {
    Meter meter(EBUR128_MODE_M);
    std::vector<double> loudness;
    // Feeds the meter one hop at a time and reads its last 100 ms after each hop. Readings start
    // only once four hops are in, so each covers a full window. Ten whole hops give seven
    // readings. Audio under four hops gives none, and a trailing partial hop is never fed.
    for (size_t first = 0; first + HopFrames <= audio.Frames(); first += HopFrames) {
        meter.Add(audio.Samples.data() + 2 * first, HopFrames);
        if (first + HopFrames < WindowFrames) continue;
        double lufs = -HUGE_VAL;
        ebur128_loudness_window(meter.State.get(), WindowMs, &lufs);
        loudness.push_back(lufs);
    }
    return loudness;
}

double LoudMoments(const StereoAudio& audio) {
    std::vector<double> loudness = ShortLoudness(audio);
    if (loudness.empty()) return -HUGE_VAL;
    const size_t tenth = loudness.size() / 10;
    // nth_element places at end-1-tenth the value that has tenth values above it. 100 readings
    // give the 90th from the bottom, with 10 above. Under ten readings tenth is 0 and the result
    // is the maximum.
    std::nth_element(loudness.begin(), loudness.end() - 1 - tenth, loudness.end());
    return *(loudness.end() - 1 - tenth);
}

double PeakShortLoudness(const StereoAudio& audio) {
    const std::vector<double> loudness = ShortLoudness(audio);
    // -HUGE_VAL when the effect is shorter than one full window.
    return loudness.empty() ? -HUGE_VAL : *std::max_element(loudness.begin(), loudness.end());
}

StereoAudio Band(const StereoAudio& audio, double lowHz, double highHz) {
    StereoAudio out{std::vector<float>(audio.Samples.size())};
    for (int side = 0; side < 2; ++side) {
        std::vector<double> x = Side(audio, side);
        BandPass(x, RenderRate, lowHz, highHz);
        for (size_t i = 0; i < x.size(); ++i) out.Samples[2 * i + static_cast<size_t>(side)] = static_cast<float>(x[i]);
    }
    return out;
}

double EnergyShare(const StereoAudio& audio, double lowHz, double highHz) {
    const double total = Energy(audio);
    // Silent audio gives a share of 0 instead of dividing by zero.
    return total > 0 ? Energy(Band(audio, lowHz, highHz)) / total : 0;
}

std::vector<float> MonoFoldDown(const StereoAudio& audio, size_t first, size_t count) {
    std::vector<float> mono;
    // Stops at the audio's end, so a stretch running past it is cut short, and a first frame past
    // the end gives an empty vector.
    for (size_t i = first; i < std::min(first + count, audio.Frames()); ++i)
        mono.push_back((audio.Samples[2 * i] + audio.Samples[2 * i + 1]) / 2);
    return mono;
}

}  // namespace talvara::asset_report
