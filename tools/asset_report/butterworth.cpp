/*
 * Filters a buffer of samples in place with second-order sections. Butterworth runs one biquad,
 * high or low pass, and its filter memory starts at zero on every call. BandPass chains a high
 * pass at the lower edge and a low pass at the upper edge, and runs that pair twice.
 */
#include "butterworth.h"

#include <cmath>

namespace talvara::asset_report {

void Butterworth(std::vector<double>& x, int rate, double hz, bool high) {
    // alpha is sin(w)/(2Q) with Q = 1/√2, the Butterworth damping.
    const double w = 2 * M_PI * hz / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (high ? (1 + c) : (1 - c)) / 2 / a0, b1 = (high ? -(1 + c) : (1 - c)) / a0, b2 = b0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
        const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

void BandPass(std::vector<double>& x, int rate, double lowHz, double highHz) {
    // Each pass restarts both filters from silence, so the two passes stack into fourth-order
    // slopes.
    for (int pass = 0; pass < 2; ++pass) {
        Butterworth(x, rate, lowHz, true);
        Butterworth(x, rate, highHz, false);
    }
}

}  // namespace talvara::asset_report
