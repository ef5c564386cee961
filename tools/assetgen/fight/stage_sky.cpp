#include <algorithm>

#include "common/value_noise.h"
#include "fight/stage_atmosphere.h"
#include "fight/stage_painting.h"
#include "fight/stage_pictures.h"

namespace assetgen::fight {

Rgb SharedSkyAt(int screenRow) {
    // A deep blue that passes for the top of a noon, a dusk and a night sky alike; each stage
    // turns it into its own light further down.
    const double t = std::clamp(screenRow / 140.0, 0.0, 1.0);
    return MixRgb({40, 52, 88}, {98, 110, 142}, t * t * (3 - 2 * t) * 0.6 + t * 0.4);
}

Image PaintSky() {
    constexpr int W = 640, H = 270;
    Image sky(W, H);
    for (int y = 0; y < H; ++y) {
        const Rgb base = SharedSkyAt(y);
        for (int x = 0; x < W; ++x) {
            // Noise that repeats every 640 pixels across, so the two copies of the sky join.
            const double c = FractalNoise(x, y * 2.4, 160, 7, 4, W);
            // Thin high clouds between the name plates, gone before any stage's own sky begins.
            const double band = Smooth(10, 50, y) * (1 - Smooth(80, SharedCloudsEnd - 4, y));
            const double density = Smooth(0.48, 0.76, c) * band;
            // Lit where the cloud thickens towards the light above, shaded where it thins below.
            const double under = FractalNoise(x, (y + 6) * 2.4, 160, 7, 4, W);
            const double light = std::clamp(0.5 + (c - under) * 6, 0.0, 1.0);
            const Rgb cloud = MixRgb({92, 98, 124}, {176, 178, 192}, light);
            const double k = density * 0.85;
            sky.At(x, y) = Dither16(base.R + (cloud.R - base.R) * k, base.G + (cloud.G - base.G) * k,
                                    base.B + (cloud.B - base.B) * k, x, y);
        }
    }
    MakeSolid(sky);
    return sky;
}

}  // namespace assetgen::fight
