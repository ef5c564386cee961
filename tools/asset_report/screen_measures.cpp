#include "screen_measures.h"

namespace talvara::asset_report {

double NearBlackShare(const platform::Surface& picture) {
    size_t black = 0;
    for (uint16_t p : picture.Pixels())
        black += (p >> 11) * 255 / 31 <= 24 && ((p >> 5) & 63) * 255 / 63 <= 24 && (p & 31) * 255 / 31 <= 24;
    return picture.Pixels().empty() ? 0 : static_cast<double>(black) / picture.Pixels().size();
}

}  // namespace talvara::asset_report
