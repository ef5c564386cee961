/*
 * Measures how a fighter's figure stands off a stage, from the luma of its opaque pixels. Pixels
 * darker than OutlineLuma count as outline and are left out. ValueSpread compares percentiles of
 * the rest, and RimLightShare checks each row's right edge for a lit rim.
 */
#include "figure_measures.h"

#include <algorithm>
#include <vector>

namespace talvara::asset_report {
namespace {
double LumaOf(uint16_t p) {
    // Unpacks RGB565 into channels scaled to 0–255.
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
    // Fewer than 10 non-outline pixels give 0.
    if (values.size() < 10) return 0;
    std::sort(values.begin(), values.end());
    // With 100 values, this is values[90] less values[10].
    return values[values.size() * 9 / 10] - values[values.size() / 10];
}

double RimLightShare(const CellRef& cell) {
    auto inside = [&](int x, int y) {
        // The x >= 0 test keeps the look 3 pixels further in from going past the cell's left edge.
        return x >= 0 && cell.Opaque(x, y) && LumaOf(cell.Sheet->Row(cell.Top + y)[cell.Left + x]) >= OutlineLuma;
    };
    int rows = 0, lit = 0;
    for (int y = 0; y < cell.Height; ++y) {
        int edge = cell.Width - 1;
        while (edge >= 0 && !cell.Opaque(edge, y)) --edge;
        if (edge < 0) continue;
        int first = edge;
        while (first >= edge - 3 && first >= 0 && !inside(first, y)) --first;
        // A row counts only if that pixel and the one 3 further in both lie in non-outline ink.
        if (first < edge - 3 || !inside(first, y) || !inside(first - 3, y)) continue;
        const auto* row = cell.Sheet->Row(cell.Top + y) + cell.Left;
        ++rows;
        lit += LumaOf(row[first]) >= LumaOf(row[first - 3]) + 12;
    }
    return rows > 0 ? static_cast<double>(lit) / rows : 0;
}

}  // namespace talvara::asset_report
