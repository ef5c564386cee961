#include <algorithm>

#include "common/value_noise.h"
#include "fight/stage_painting.h"
#include "fight/stage_pictures.h"

namespace assetgen::fight {
namespace {
// The game shows the sky in 16-bit colour; without an ordered dither before that rounding the soft
// edges of the clouds would fall into bands again.
Rgb Dithered(double r, double g, double b, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double t = (bayer[y % 4][x % 4] + 0.5) / 16 - 0.5;
    auto channel = [t](double v, double step) {
        return static_cast<uint8_t>(std::clamp(v + t * step, 0.0, 255.0));
    };
    return {channel(r, 8), channel(g, 4), channel(b, 8)};
}
}  // namespace

Image PaintSky() {
    constexpr int W = 640, H = 270;
    Image sky(W, H);
    for (int y = 0; y < H; ++y) {
        const double t = y / static_cast<double>(H - 1);
        // Neutral enough for every stage: a muted slate above fading to a pale grey haze, which
        // each backdrop's own air tints.
        const Rgb base = t < 0.7 ? MixRgb({84, 100, 126}, {160, 168, 180}, t / 0.7)
                                 : MixRgb({160, 168, 180}, {204, 198, 192}, (t - 0.7) / 0.3);
        for (int x = 0; x < W; ++x) {
            // Noise that repeats every 640 pixels across, so the two copies of the sky join.
            const double c = FractalNoise(x, y * 2.4, 160, 7, 4, W);
            const double band = Smooth(0, 40, y) * (1 - Smooth(170, 230, y));
            const double density = Smooth(0.46, 0.74, c) * band;
            // Lit where the cloud thickens towards the light above, shaded where it thins below.
            const double under = FractalNoise(x, (y + 6) * 2.4, 160, 7, 4, W);
            const double light = std::clamp(0.5 + (c - under) * 6, 0.0, 1.0);
            const Rgb cloud = MixRgb({168, 170, 178}, {232, 230, 228}, light);
            const double k = density * 0.92;
            sky.At(x, y) = Dithered(base.R + (cloud.R - base.R) * k, base.G + (cloud.G - base.G) * k,
                                    base.B + (cloud.B - base.B) * k, x, y);
        }
    }
    MakeSolid(sky);
    return sky;
}

}  // namespace assetgen::fight
