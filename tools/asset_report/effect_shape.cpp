/*
 * Measures one effect's level, envelope and spectrum. MeasureShape gathers peak, DC offset,
 * loudness and crest from the samples and from AsPlayed. It draws attack, decay and die-away from
 * the 1 ms envelope that EnvelopeDb builds. Spectrum supplies the centroid and the share below 250
 * Hz, and RepeatContrastDb reuses the same envelope to judge a second onset.
 */
#include "effect_shape.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "mix_measures.h"

namespace talvara::asset_report {
namespace {
constexpr double FullScale = 32768;
constexpr double EnvelopeWindowMs = 5;

// The 1e-10 floor turns silence into -200 dB instead of minus infinity.
double Db(double ratio) {
    return 20 * std::log10(std::max(ratio, 1e-10));
}

// In place, radix 2; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    // Bit-reversal permutation: j tracks i with its bits reversed, and each pair is swapped once,
    // when i < j.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Butterfly stages of doubling length, each using the twiddle step for its length.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t start = 0; start < n; start += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> a = x[start + k], b = w * x[start + k + len / 2];
                x[start + k] = a + b;
                x[start + k + len / 2] = a - b;
                w *= turn;
            }
        }
    }
}

struct SpectrumFigures {
    double CentroidHz = 0, BodyShare = 0;
};
SpectrumFigures Spectrum(const Effect& effect) {
    // Pads with zeros up to the next power of two; for example, 3000 samples become 4096.
    size_t n = 1;
    while (n < effect.Samples.size()) n <<= 1;
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < effect.Samples.size(); ++i) x[i] = effect.Samples[i] / FullScale;
    Fft(x);
    double total = 0, weighted = 0, body = 0;
    // The DC bin (k = 0) and the Nyquist bin and above are skipped. Bin k sits at k·rate/n, so at
    // 22050 Hz with n = 4096, bin 1 is about 5.4 Hz.
    for (size_t k = 1; k < n / 2; ++k) {
        const double hz = static_cast<double>(k) * effect.Rate / static_cast<double>(n);
        const double energy = std::norm(x[k]);
        total += energy;
        weighted += hz * energy;
        if (hz < 250) body += energy;
    }
    // An all-zero signal returns zeros for both figures.
    if (total <= 0) return {};
    return {weighted / total, body / total};
}

double RmsOver(const std::vector<int16_t>& x, size_t first, size_t count) {
    // The window is cut off at the end of the buffer. An empty window returns 0, which Db turns
    // into -200 dB.
    const size_t end = std::min(first + count, x.size());
    if (end <= first) return 0;
    double sum = 0;
    for (size_t i = first; i < end; ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(end - first)) / FullScale;
}
}  // namespace

std::vector<double> EnvelopeDb(const Effect& effect) {
    // The hop is a whole number of samples, so at 22050 Hz it is 22 samples and the window is 110.
    // Entry i then starts at sample 22·i.
    const size_t hop = static_cast<size_t>(effect.Rate / 1000);
    const size_t window = static_cast<size_t>(EnvelopeWindowMs * effect.Rate / 1000);
    std::vector<double> envelope;
    for (size_t first = 0; first < effect.Samples.size(); first += hop)
        envelope.push_back(Db(RmsOver(effect.Samples, first, window)));
    return envelope;
}

double RepeatContrastDb(const Effect& effect, double ms) {
    const std::vector<double> envelope = EnvelopeDb(effect);
    if (envelope.empty()) return 0;
    const double top = *std::max_element(envelope.begin(), envelope.end());
    // What is left of the first sound where the second one strikes, through the second's first 10 ms.
    const size_t at = static_cast<size_t>(std::lround(ms));
    double left = -200;
    for (size_t i = at; i < std::min(at + 10, envelope.size()); ++i) left = std::max(left, envelope[i]);
    return top - left;
}

EffectShape MeasureShape(const Effect& effect) {
    EffectShape s;
    const std::vector<int16_t>& x = effect.Samples;
    // An empty effect returns all figures as 0.
    if (x.empty()) return s;
    int peak = 0;
    double sum = 0;
    for (int16_t v : x) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        sum += v;
    }
    s.PeakDbfs = Db(peak / FullScale);
    s.DcOffset = sum / static_cast<double>(x.size()) / FullScale;

    const StereoAudio played = AsPlayed(effect);
    s.LoudnessLufs = PeakShortLoudness(played);
    const size_t tenth = static_cast<size_t>(effect.Rate / 10);
    double loudestRms = 0;
    // The 100 ms window steps a quarter at a time. The max() lets a sound shorter than 100 ms
    // still get one window from sample 0.
    for (size_t first = 0; first + tenth <= std::max(x.size(), tenth); first += tenth / 4)
        loudestRms = std::max(loudestRms, RmsOver(x, first, tenth));
    s.CrestDb = Db(peak / FullScale / std::max(loudestRms, 1e-10));

    const std::vector<double> envelope = EnvelopeDb(effect);
    const size_t top = static_cast<size_t>(std::max_element(envelope.begin(), envelope.end()) - envelope.begin());
    size_t rise = top;
    while (rise > 0 && envelope[rise - 1] > envelope[top] - 30) --rise;
    size_t nearTop = rise;
    while (envelope[nearTop] < envelope[top] - 3) ++nearTop;
    s.AttackMs = static_cast<double>(nearTop - rise);
    // The last entry at or after the top that lies above the given level; every later entry stays
    // at or below it.
    auto lastAbove = [&](double dbBelowTop) {
        size_t last = top;
        for (size_t i = top; i < envelope.size(); ++i)
            if (envelope[i] > envelope[top] - dbBelowTop) last = i;
        return last;
    };
    s.DecayMs = static_cast<double>(lastAbove(20) - top);
    // A sound cut short or faded out quickly falls through these 20 dB at once; one that dies away in
    // a room takes its time.
    s.DieAwayMs = static_cast<double>(lastAbove(50) - lastAbove(30));

    const SpectrumFigures spectrum = Spectrum(effect);
    s.CentroidHz = spectrum.CentroidHz;
    s.BodyShare = spectrum.BodyShare;
    const size_t tail = static_cast<size_t>(effect.Rate / 100);
    // Takes the RMS of the last 10 ms, or of the whole buffer when it is shorter than that.
    s.EndDb = s.PeakDbfs - Db(RmsOver(x, x.size() - std::min(tail, x.size()), tail));
    return s;
}

}  // namespace talvara::asset_report
