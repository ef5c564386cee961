#include "stage_measures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/bmp_reader.h"

namespace talvara::asset_report {
namespace {
std::array<int, 3> RgbOf(uint16_t p) {
    return {(p >> 11) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
}

// The fight's first pass: the sky unscrolled, the ground at its start scroll of 80 and the
// backdrop at half of it.
constexpr int StartScroll = 80;
}  // namespace

double GreenShare(const platform::Surface& picture) {
    size_t green = 0;
    for (uint16_t p : picture.Pixels()) {
        const auto [r, g, b] = RgbOf(p);
        green += g > r + 8 && g > b + 8;
    }
    return picture.Pixels().empty() ? 0 : static_cast<double>(green) / picture.Pixels().size();
}

platform::Surface ComposeStage(const std::string& dir, const std::string& ground, const std::string& backdrop) {
    platform::Surface frame(640, 480);
    const platform::Surface sky = platform::LoadBmpFile(dir + "/cloud.bmp");
    const platform::Surface back = platform::LoadBmpFile(dir + "/" + backdrop);
    const platform::Surface floor = platform::LoadBmpFile(dir + "/" + ground);
    for (int y = 0; y < 270; ++y) std::copy_n(sky.Row(y), 640, frame.Row(y));
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 640; ++x)
            if (const uint16_t p = back.Row(y)[x + StartScroll / 2]) frame.Row(90 + y)[x] = p;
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

}  // namespace talvara::asset_report
