#include "fight/stage_atmosphere.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fight/stage_painting.h"

namespace assetgen::fight {
namespace {
// The layer's rows hidden by the floor begin here (the floor is drawn at y 330, the layer at 90).
constexpr int FloorTop = 240;
constexpr int LayerTop = 90;

Rgb Multiply(Rgb c, Rgb by) {
    return {static_cast<uint8_t>(c.R * by.R / 255), static_cast<uint8_t>(c.G * by.G / 255),
            static_cast<uint8_t>(c.B * by.B / 255)};
}
}  // namespace

void LightStage(Image& backdrop, const TimeOfDay& time) {
    const int w = backdrop.Width(), h = backdrop.Height();
    std::vector<bool> solid(static_cast<size_t>(w) * h);
    std::vector<int> ridge(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!(backdrop.At(x, y) == Rgb{})) {
                solid[static_cast<size_t>(y) * w + x] = true;
                ridge[x] = std::min(ridge[x], y);
            }
    auto sky = [&](int x, int y) {
        return x >= 0 && x < w && y >= 0 && y < h && !solid[static_cast<size_t>(y) * w + x];
    };
    const double reach = std::hypot(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = time.SunX - x, dy = time.SunY - y, d = std::max(std::hypot(dx, dy), 1.0);
            Rgb& p = backdrop.At(x, y);
            if (sky(x, y)) {
                if (y < time.SkyFrom) continue;  // the shared sky shows through
                // From the shared sky's colour where it takes over, down to this stage's horizon,
                // brightest about the light.
                const double own = Smooth(time.SkyFrom, time.SkyFrom + 36, y);
                const Rgb gradient = MixRgb(time.Zenith, time.Horizon, std::pow(Smooth(time.SkyFrom, 236, y), 0.8));
                Rgb c = MixRgb(SharedSkyAt(y + LayerTop), gradient, own);
                const double glow = std::exp(-(d * d) / (time.SunGlow * time.SunGlow));
                c = MixRgb(c, time.Sun, own * (0.85 * glow + 0.25 * std::exp(-d / (time.SunGlow * 3))));
                p = Dither16(c.R, c.G, c.B, x, y);
                continue;
            }
            // The light's tint, and a little of its colour on whatever stands near it.
            p = Multiply(p, time.Shade);
            p = MixRgb(p, time.Sun, 0.22 * std::exp(-d / (reach * 0.25)));
            // Edges facing the light catch it: the pixel one or two steps towards the light is sky.
            const double ux = dx / d, uy = dy / d;
            const bool edge1 = sky(static_cast<int>(std::lround(x + ux)), static_cast<int>(std::lround(y + uy)));
            const bool edge2 = sky(static_cast<int>(std::lround(x + ux * 2.5)), static_cast<int>(std::lround(y + uy * 2.5)));
            if (edge1 || edge2) p = MixRgb(p, ScaleRgb(time.Sun, 1.1), time.Rim * (edge1 ? 0.8 : 0.45));
            // Far scenery (high in the layer) takes on the air; the foot fades into the floor's haze.
            const double far = time.Haze * (1 - Smooth(ridge[x], FloorTop, y) * 0.7);
            p = MixRgb(p, time.Air, far * 0.6);
            p = MixRgb(p, time.FloorHaze, Smooth(FloorTop - 40, FloorTop, y) * 0.85);
            if (p.R < 8 && p.G < 4 && p.B < 8) p = {8, 6, 8};
        }
}

}  // namespace assetgen::fight
