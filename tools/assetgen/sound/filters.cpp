/*
 * Runs the signal through a state-variable filter whose cutoff moves exponentially from fromHz to
 * toHz, updating two integrator states per sample and returning the low-, high- or band-pass
 * output.
 */
#include "sound/filters.h"

#include <cmath>

namespace assetgen::synth {

// Topology-preserving state-variable filter: stays stable while its cutoff moves every sample.
Signal Filter(const Signal& signal, Pass pass, double fromHz, double toHz, double q) {
    Signal out(signal.size());
    double low = 0, band = 0;
    const double k = 1 / q;
    // For a one-sample signal this is 1, which avoids dividing by zero; otherwise the last sample
    // lands exactly on toHz.
    const double span = signal.size() > 1 ? static_cast<double>(signal.size() - 1) : 1;
    for (size_t i = 0; i < signal.size(); ++i) {
        const double hz = fromHz * std::pow(toHz / fromHz, static_cast<double>(i) / span);
        // Cutoff is clamped to 0.45 of the sample rate, which keeps tan finite below its pole at
        // Nyquist.
        const double g = std::tan(M_PI * std::min(hz, 0.45 * SampleRate) / SampleRate);
        const double high = (signal[i] - (k + g) * band - low) / (1 + k * g + g * g);
        const double bandNext = band + g * high;
        const double lowNext = low + g * bandNext;
        band = bandNext + g * high;
        low = lowNext + g * bandNext;
        switch (pass) {
            case Pass::Low:
                out[i] = lowNext;
                break;
            case Pass::High:
                out[i] = high;
                break;
            case Pass::Band:
                // Scaling by k = 1/q brings the band-pass peak gain down to about 1.
                out[i] = bandNext * k;
                break;
        }
    }
    return out;
}

}  // namespace assetgen::synth
