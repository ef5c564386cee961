#include "figure_measures.h"

#include <algorithm>
#include <vector>

namespace talvara::asset_report {
namespace {
double LumaOf(uint16_t p) {
    const double r = ((p >> 11) & 31) * 255.0 / 31, g = ((p >> 5) & 63) * 255.0 / 63, b = (p & 31) * 255.0 / 31;
    return 0.299 * r + 0.587 * g + 0.114 * b;
}
constexpr double OutlineLuma = 40;
}  // namespace

double ValueSpread(const CellRef& cell) {
    std::vector<double> values;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x) {
            if (!cell.Opaque(x, y)) continue;
            const double l = LumaOf(cell.Sheet->Row(cell.Top + y)[cell.Left + x]);
            if (l >= OutlineLuma) values.push_back(l);
        }
    if (values.size() < 10) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * 9 / 10] - values[values.size() / 10];
}

}  // namespace talvara::asset_report
