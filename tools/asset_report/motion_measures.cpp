/*
 * Measures fighter cells pixel by pixel: how far two cells' silhouettes differ, where the
 * drawing's front and height lie, and the shape of a motion streak drawn in two exact colours.
 * Streak pixels are found by exact RGB565 match. StreakOf takes every body-colour pixel of a cell
 * at once. StreakShapeOf flood-fills connected pieces, keeps the largest and orients it toward the
 * figure's leading column. Both find a streak's ends the same way. All coordinates count from the
 * cell's Left and Top.
 */
#include "motion_measures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace talvara::asset_report {
namespace {
// Exact match against the body colour packed to RGB565; a near colour does not count.
bool IsStreak(uint16_t pixel) {
    return pixel == platform::Rgb565(226, 236, 255);
}
// Counted only when joined to body pixels, never as a streak on its own.
bool IsStreakCore(uint16_t pixel) {
    return pixel == platform::Rgb565(246, 250, 255);
}

struct Pixel {
    int X, Y;
};

// The 8-connected pieces of the streak's body and middle that hold some of its body's colour (a
// pale highlight of the figure may share the middle's colour, never alone a piece of the streak).
std::vector<std::vector<Pixel>> StreakPieces(const CellRef& cell) {
    auto at = [&](int x, int y) { return cell.Sheet->Row(cell.Top + y)[cell.Left + x]; };
    std::vector<char> seen(static_cast<size_t>(cell.Width) * cell.Height, 0);
    std::vector<std::vector<Pixel>> pieces;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x) {
            // A piece can start only from a body-colour pixel; core pixels join only through it.
            if (seen[y * cell.Width + x] || !IsStreak(at(x, y))) continue;
            std::vector<Pixel> piece{{x, y}};
            seen[y * cell.Width + x] = 1;
            // piece doubles as the queue: next walks it while new neighbours are appended, so the
            // loop ends when no new pixel joins. seen keeps any pixel from joining twice.
            for (size_t next = 0; next < piece.size(); ++next)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int u = piece[next].X + dx, v = piece[next].Y + dy;
                        if (u < 0 || v < 0 || u >= cell.Width || v >= cell.Height || seen[v * cell.Width + u]) continue;
                        if (!IsStreak(at(u, v)) && !IsStreakCore(at(u, v))) continue;
                        seen[v * cell.Width + u] = 1;
                        piece.push_back({u, v});
                    }
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

// The area of the convex hull of the pixels' squares.
double HullArea(const std::vector<Pixel>& pixels) {
    std::vector<std::pair<double, double>> corners;
    for (const Pixel& p : pixels)
        for (int k = 0; k < 4; ++k) corners.push_back({p.X + (k & 1), p.Y + (k >> 1)});
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    // Only an empty set has fewer than three corners, so it returns 0.
    if (corners.size() < 3) return 0;
    auto cross = [](std::pair<double, double> o, std::pair<double, double> a, std::pair<double, double> b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    std::vector<std::pair<double, double>> hull(2 * corners.size());
    size_t k = 0;
    // Monotone chain: the lower hull from left to right, then the upper hull back. Any turn that
    // is not strictly left is dropped, so collinear corners go.
    for (size_t i = 0; i < corners.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
        hull[k++] = corners[i];
    }
    // lower marks where the upper half starts, so it never pops points of the lower half. The last
    // point pushed is the first corner again, which closes the hull.
    for (size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0) --k;
        hull[k++] = corners[i];
    }
    double area = 0;
    // Shoelace sum over consecutive hull points; since the last point repeats the first, the
    // closing edge is included.
    for (size_t i = 0; i + 1 < k; ++i) area += hull[i].first * hull[i + 1].second - hull[i + 1].first * hull[i].second;
    return std::abs(area) / 2;
}

// A streak's two ends: the pixel farthest from its middle, and the one farthest from that.
std::pair<Pixel, Pixel> EndsOf(const std::vector<Pixel>& points) {
    double mx = 0, my = 0;
    for (const Pixel& p : points) {
        mx += p.X / double(points.size());
        my += p.Y / double(points.size());
    }
    auto farthest = [&](double fx, double fy) {
        // On a tie the first pixel in scan order wins, since max_element keeps the first largest.
        return *std::max_element(points.begin(), points.end(), [&](const Pixel& a, const Pixel& b) {
            return std::hypot(a.X - fx, a.Y - fy) < std::hypot(b.X - fx, b.Y - fy);
        });
    };
    const Pixel one = farthest(mx, my);
    return {one, farthest(one.X, one.Y)};
}
}  // namespace

// Compares the cells position by position over their common size, with no alignment. 10 and 10
// opaque pixels with 8 shared give differ 4 over either 12, 0.33. Two empty cells give 0.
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

// The rightmost column holding any opaque pixel; an empty cell gives -1.
int FrontOf(const CellRef& cell) {
    for (int x = cell.Width - 1; x >= 0; --x)
        for (int y = 0; y < cell.Height; ++y)
            if (cell.Opaque(x, y)) return x;
    return -1;
}

namespace {
// The leftmost opaque column: a figure facing left reaches forward to it.
int BackOf(const CellRef& cell) {
    for (int x = 0; x < cell.Width; ++x)
        for (int y = 0; y < cell.Height; ++y)
            if (cell.Opaque(x, y)) return x;
    // An empty cell gives 0.
    return 0;
}
}  // namespace

// Height from the first to the last row holding ink, with any empty rows between counted. The
// break moves on after a row's first opaque pixel. An empty cell gives 0.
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

// Takes every body-colour pixel in the cell, connected or not, unlike StreakShapeOf.
Streak StreakOf(const CellRef& cell) {
    std::vector<Pixel> points;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (IsStreak(cell.Sheet->Row(cell.Top + y)[cell.Left + x])) points.push_back({x, y});
    Streak streak;
    streak.Pixels = static_cast<int>(points.size());
    // With fewer than two pixels, or ends less than a pixel apart, it returns with only Pixels
    // measured.
    if (points.size() < 2) return streak;
    const auto [one, other] = EndsOf(points);
    streak.Length = std::hypot(other.X - one.X, other.Y - one.Y);
    if (streak.Length < 1) return streak;
    // How far the streak's middle, the pixels halfway along it, stand off the chord.
    const double ux = (other.X - one.X) / streak.Length, uy = (other.Y - one.Y) / streak.Length;
    double off = 0;
    int middle = 0;
    for (const Pixel& p : points) {
        const double along = (p.X - one.X) * ux + (p.Y - one.Y) * uy;
        // Only pixels within 10% of the length from the midpoint count: for a 20 px streak, those
        // 8 to 12 px along it.
        if (std::abs(along - streak.Length / 2) > streak.Length * 0.1) continue;
        // Signed distance from the chord, taken along the chord's normal. Bow is the absolute
        // value of the mean, so middle pixels lying on both sides cancel.
        off += (p.X - one.X) * -uy + (p.Y - one.Y) * ux;
        ++middle;
    }
    streak.Bow = middle ? std::abs(off / middle) : 0;
    return streak;
}

StreakShape StreakShapeOf(const CellRef& cell, bool facingLeft) {
    const std::vector<std::vector<Pixel>> pieces = StreakPieces(cell);
    StreakShape shape;
    const std::vector<Pixel>* largest = nullptr;
    for (const auto& piece : pieces) {
        // Pieces counts pieces of six or more pixels; the largest is kept whatever its size.
        shape.Pieces += piece.size() >= 6;
        if (!largest || piece.size() > largest->size()) largest = &piece;
    }
    // Without a body piece of at least two pixels, only Pieces is set.
    if (!largest || largest->size() < 2) return shape;
    const std::vector<Pixel>& points = *largest;
    shape.Pixels = static_cast<int>(points.size());
    // Pixel count over the hull's area. It is at most 1, since the hull covers every pixel square,
    // and a thin bent or hollow streak scores low.
    shape.Solidity = points.size() / std::max(1.0, HullArea(points));
    auto [back, front] = EndsOf(points);
    // The front end is the one nearer the blow's tip: the middle of the figure's foremost column.
    const int tipX = facingLeft ? BackOf(cell) : FrontOf(cell);
    // tipY is the mean row of the opaque pixels in the tip column. The end nearer that point
    // becomes front.
    double tipY = 0;
    int rows = 0;
    for (int y = 0; y < cell.Height; ++y)
        if (cell.Opaque(tipX, y)) {
            tipY += y;
            ++rows;
        }
    tipY /= std::max(1, rows);
    if (std::hypot(front.X - tipX, front.Y - tipY) > std::hypot(back.X - tipX, back.Y - tipY)) std::swap(front, back);
    const double length = std::hypot(front.X - back.X, front.Y - back.Y);
    // With ends under 3 px apart, Taper keeps its default.
    if (length < 3) return shape;
    const double ux = (front.X - back.X) / length, uy = (front.Y - back.Y) / length;
    int first = 0, last = 0;
    for (const Pixel& p : points) {
        // along runs from 0 at the back end to 1 at the front end.
        const double along = ((p.X - back.X) * ux + (p.Y - back.Y) * uy) / length;
        first += along < 1.0 / 3;
        last += along > 2.0 / 3;
    }
    // Pixels in the front third over pixels in the back third: 4 against 12 gives 0.33, a streak
    // thinning toward the tip. The max prevents division by zero when the back third is empty.
    shape.Taper = static_cast<double>(last) / std::max(1, first);
    return shape;
}

}  // namespace talvara::asset_report
