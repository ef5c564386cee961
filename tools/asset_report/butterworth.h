#pragma once
#include <vector>

namespace talvara::asset_report {

// A second-order Butterworth section, high or low pass at `hz`, applied in place.
void Butterworth(std::vector<double>& x, int rate, double hz, bool high);
// Fourth-order slopes on both sides: only `lowHz` to `highHz` is left.
void BandPass(std::vector<double>& x, int rate, double lowHz, double highHz);

}  // namespace talvara::asset_report
