#include "motion_measures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace talvara::asset_report {
namespace {
bool IsStreak(uint16_t pixel) {
    return pixel == platform::Rgb565(226, 236, 255);
}
}  // namespace

double SilhouetteChange(const CellRef& a, const CellRef& b) {
    int either = 0, differ = 0;
    for (int y = 0; y < std::min(a.Height, b.Height); ++y)
        for (int x = 0; x < std::min(a.Width, b.Width); ++x) {
            const bool p = a.Opaque(x, y), q = b.Opaque(x, y);
            either += p || q;
            differ += p != q;
        }
    return either ? static_cast<double>(differ) / either : 0;
}

int FrontOf(const CellRef& cell) {
    for (int x = cell.Width - 1; x >= 0; --x)
        for (int y = 0; y < cell.Height; ++y)
            if (cell.Opaque(x, y)) return x;
    return -1;
}

int InkHeight(const CellRef& cell) {
    int top = -1, bottom = -1;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (cell.Opaque(x, y)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

Streak StreakOf(const CellRef& cell) {
    struct P {
        double X, Y;
    };
    std::vector<P> points;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (IsStreak(cell.Sheet->Row(cell.Top + y)[cell.Left + x])) points.push_back({double(x), double(y)});
    Streak streak;
    streak.Pixels = static_cast<int>(points.size());
    if (points.size() < 2) return streak;
    // The ends: the pixel farthest from the streak's middle, and the one farthest from that.
    P mean{0, 0};
    for (const P& p : points) mean = {mean.X + p.X / points.size(), mean.Y + p.Y / points.size()};
    auto farthest = [&](P from) {
        return *std::max_element(points.begin(), points.end(), [&](const P& a, const P& b) {
            return std::hypot(a.X - from.X, a.Y - from.Y) < std::hypot(b.X - from.X, b.Y - from.Y);
        });
    };
    const P one = farthest(mean), other = farthest(one);
    streak.Length = std::hypot(other.X - one.X, other.Y - one.Y);
    if (streak.Length < 1) return streak;
    // How far the streak's middle, the pixels halfway along it, stand off the chord.
    const double ux = (other.X - one.X) / streak.Length, uy = (other.Y - one.Y) / streak.Length;
    double off = 0;
    int middle = 0;
    for (const P& p : points) {
        const double along = (p.X - one.X) * ux + (p.Y - one.Y) * uy;
        if (std::abs(along - streak.Length / 2) > streak.Length * 0.1) continue;
        off += (p.X - one.X) * -uy + (p.Y - one.Y) * ux;
        ++middle;
    }
    streak.Bow = middle ? std::abs(off / middle) : 0;
    return streak;
}

}  // namespace talvara::asset_report
