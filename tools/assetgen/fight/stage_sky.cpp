#include "common/value_noise.h"
#include "fight/stage_painting.h"
#include "fight/stage_pictures.h"

namespace assetgen::fight {

Image PaintSky() {
    constexpr int W = 640, H = 270;
    Image sky(W, H);
    for (int y = 0; y < H; ++y) {
        const double t = y / static_cast<double>(H - 1);
        const Rgb base = t < 0.7 ? MixRgb({46, 92, 172}, {150, 190, 232}, t / 0.7)
                                 : MixRgb({150, 190, 232}, {236, 214, 196}, (t - 0.7) / 0.3);
        for (int x = 0; x < W; ++x) {
            // Noise that repeats every 640 pixels across, so the two copies of the sky join.
            const double c = FractalNoise(x, y * 2.4, 160, 7, 5, W);
            const double band = Smooth(0, 40, y) * (1 - Smooth(170, 230, y));
            const double density = Smooth(0.52, 0.68, c) * band;
            const double under = FractalNoise(x, (y + 5) * 2.4, 160, 7, 5, W);
            const Rgb cloud = under > c ? Rgb{250, 250, 252} : Rgb{196, 204, 222};
            sky.At(x, y) = MixRgb(base, cloud, density * 0.95);
        }
    }
    MakeSolid(sky);
    return sky;
}

}  // namespace assetgen::fight
