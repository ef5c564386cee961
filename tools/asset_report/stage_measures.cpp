/*
 * Measures a 640 x 480 stage picture that ComposeStage builds from three BMP layers of 16-bit
 * 5-6-5 pixels, where a pixel of 0 counts as undrawn. LargestRowStep and MostAlikeWindows look at
 * mean colour and at 4 x 4 block brightness across rows, and GreenShare counts plainly green
 * pixels. ContrastAgainst compares CIE L* lightness on either side of a figure's outline set
 * against the stage. Every measure reads colour through RgbOf, so all figures use 0 to 255 per
 * channel.
 */
#include "stage_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "platform/bmp_reader.h"

namespace talvara::asset_report {
namespace {
// Widens the 5-6-5 fields to 0 to 255 by integer division: a red field of 16 gives 16 * 255 / 31 =
// 131, and a full field gives 255.
std::array<int, 3> RgbOf(uint16_t p) {
    return {(p >> 11) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
}

// The fight's first pass: the sky unscrolled, the ground at its start scroll of 80 and the
// backdrop at half of it.
constexpr int StartScroll = 80;

// Turns sRGB into CIE L* (0 to 100): the channels are made linear, weighted into luminance Y, then
// put on the L* curve, so white gives Y 1 and L* 100.
double Lightness(uint16_t p) {
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const auto [r, g, b] = RgbOf(p);
    const double y = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    return y > 0.008856 ? 116 * std::cbrt(y) - 16 : 903.3 * y;
}
}  // namespace

double GreenShare(const platform::Surface& picture) {
    size_t green = 0;
    for (uint16_t p : picture.Pixels()) {
        const auto [r, g, b] = RgbOf(p);
        // The margin of 8 keeps greys out: g 109 over r and b of 100 counts, g 108 does not.
        green += g > r + 8 && g > b + 8;
    }
    return picture.Pixels().empty() ? 0 : static_cast<double>(green) / picture.Pixels().size();
}

platform::Surface ComposeStage(const std::string& dir, const std::string& ground, const std::string& backdrop) {
    platform::Surface frame(640, 480);
    const platform::Surface sky = platform::LoadBmpFile(dir + "/cloud.bmp");
    const platform::Surface back = platform::LoadBmpFile(dir + "/" + backdrop);
    const platform::Surface floor = platform::LoadBmpFile(dir + "/" + ground);
    // The layers go down as sky, then backdrop, then ground, so the ground covers the backdrop
    // where they overlap in rows 330 to 339.
    for (int y = 0; y < 270; ++y) std::copy_n(sky.Row(y), 640, frame.Row(y));
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 640; ++x)
            if (const uint16_t p = back.Row(y)[x + StartScroll / 2]) frame.Row(90 + y)[x] = p;
    // The ground is copied whole, holes included, from column 80 on, which needs a source at least
    // 720 wide.
    for (int y = 0; y < 150; ++y) std::copy_n(floor.Row(y) + StartScroll, 640, frame.Row(330 + y));
    return frame;
}

double LargestRowStep(const platform::Surface& frame, int top, int bottom) {
    auto mean = [&frame](int y) {
        std::array<double, 3> sum{};
        for (int x = 0; x < frame.Width(); ++x) {
            const auto rgb = RgbOf(frame.Row(y)[x]);
            for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
        }
        for (double& s : sum) s /= frame.Width();
        return sum;
    };
    double largest = 0;
    // Each row is compared only with the one above it, so a top equal to bottom gives 0. Means of
    // (100, 150, 200) then (110, 140, 200) give a step of 20.
    auto previous = mean(top);
    for (int y = top + 1; y <= bottom; ++y) {
        const auto now = mean(y);
        double step = 0;
        for (int c = 0; c < 3; ++c) step += std::abs(now[c] - previous[c]);
        largest = std::max(largest, step);
        previous = now;
    }
    return largest;
}

RepeatedWindows MostAlikeWindows(const platform::Surface& frame, int top, int bottom) {
    // Brightness (0 to 765) in blocks of 4 x 4 pixels: a dithered haze evens out, a tree stays.
    constexpr int Block = 4, Width = 48 / Block;
    // Below this spread a window holds no drawing worth comparing.
    constexpr double FlatSpread = 24;
    // Rows left over below the last whole block are dropped.
    const int rows = (bottom - top + 1) / Block, columns = frame.Width() / Block;
    std::vector<double> bright(static_cast<size_t>(rows) * columns);
    for (int y = 0; y < rows * Block; ++y)
        for (int x = 0; x < columns * Block; ++x) {
            const auto [r, g, b] = RgbOf(frame.Row(top + y)[x]);
            // Each pixel adds a sixteenth of its channel sum, so a block ends as its mean
            // brightness.
            bright[static_cast<size_t>(y / Block) * columns + x / Block] += (r + g + b) / double(Block * Block);
        }
    struct Window {
        int Left;
        std::vector<double> Detail;  // each row less its own mean, scaled to unit length
    };
    std::vector<Window> windows;
    for (int left = 0; left + Width <= columns; ++left) {
        // Taking each row's mean away leaves what changes across the window (a trunk, a crown's
        // edge) and drops what every window shares (the horizon, the sky's fall-off).
        Window w{left, {}};
        double squares = 0;
        for (int y = 0; y < rows; ++y) {
            const double* row = &bright[static_cast<size_t>(y) * columns + left];
            const double mean = std::accumulate(row, row + Width, 0.0) / Width;
            for (int x = 0; x < Width; ++x) {
                w.Detail.push_back(row[x] - mean);
                squares += w.Detail.back() * w.Detail.back();
            }
        }
        // The spread is the RMS of the row-centred values; a window of all-equal rows has squares
        // 0 and is dropped here, before the division below.
        if (std::sqrt(squares / static_cast<double>(w.Detail.size())) < FlatSpread) continue;
        // At unit length the dot product of two windows is their correlation, 1 for the same
        // detail.
        for (double& v : w.Detail) v /= std::sqrt(squares);
        windows.push_back(std::move(w));
    }
    RepeatedWindows best;
    // Stays -1, with both lefts 0, when fewer than two windows pass the spread test or no two lie
    // far enough apart.
    best.Likeness = -1;
    for (size_t a = 0; a < windows.size(); ++a)
        for (size_t b = a + 1; b < windows.size(); ++b) {
            // Windows are stored in order of Left, so this keeps only pairs that do not overlap,
            // at least 12 blocks apart.
            if (windows[b].Left - windows[a].Left < Width) continue;
            double r = 0;
            for (size_t i = 0; i < windows[a].Detail.size(); ++i) r += windows[a].Detail[i] * windows[b].Detail[i];
            // Lefts are returned in pixels: blocks 3 and 20 give columns 12 and 80.
            if (r > best.Likeness) best = {r, windows[a].Left * Block, windows[b].Left * Block};
        }
    return best;
}

FigureContrast ContrastAgainst(const platform::Surface& stage, const platform::Surface& standSheet) {
    constexpr int CellWidth = 140, CellHeight = 190, Top = 210;
    // From the start places inwards to the middle of the screen, where the fight mostly is.
    constexpr int Places[] = {50, 170, 290, 410, 480};
    std::vector<double> steps;
    auto drawn = [&](int x, int y) {
        // Points outside the cell count as undrawn, so figure pixels on the cell's border count as
        // outline.
        return x >= 0 && y >= 0 && x < CellWidth && y < CellHeight && standSheet.Row(y)[x] != 0;
    };
    for (int place : Places)
        for (int y = 0; y < CellHeight; ++y)
            for (int x = 0; x < CellWidth; ++x) {
                if (!drawn(x, y)) continue;
                const double figure = Lightness(standSheet.Row(y)[x]);
                // The first undrawn neighbour, tried left, right, up, down, that lands on the
                // stage gives the step. Each outline pixel therefore counts at most once per
                // place, and interior pixels add nothing.
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int sx = place + x + dx, sy = Top + y + dy;
                    if (drawn(x + dx, y + dy) || sx < 0 || sx >= stage.Width() || sy >= stage.Height()) continue;
                    steps.push_back(std::abs(figure - Lightness(stage.Row(sy)[sx])));
                    break;
                }
            }
    FigureContrast result;
    if (steps.empty()) return result;
    result.LostShare = static_cast<double>(std::count_if(steps.begin(), steps.end(),
                                                         [](double s) { return s < LostEdge; })) /
                       steps.size();
    // For an even count this takes the upper of the two middle steps: with 4 steps it is index 2.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    result.MedianStep = steps[steps.size() / 2];
    return result;
}

}  // namespace talvara::asset_report
