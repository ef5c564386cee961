#include "fight/stage_atmosphere.h"

#include <algorithm>

#include "fight/stage_painting.h"

namespace assetgen::fight {
namespace {
// The layer's rows hidden by the floor begin here (the floor is drawn at y 330, the layer at 90).
constexpr int FloorTop = 240;

double Threshold(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y % 4][x % 4] + 0.5) / 16;
}
}  // namespace

void ApplyMood(Image& backdrop, const Mood& mood) {
    const int w = backdrop.Width(), h = backdrop.Height();
    for (int x = 0; x < w; ++x) {
        int ridge = h;
        for (int y = 0; y < h; ++y)
            if (!(backdrop.At(x, y) == Rgb{})) {
                ridge = y;
                break;
            }
        for (int y = 0; y < h; ++y) {
            Rgb& p = backdrop.At(x, y);
            if (p == Rgb{}) {
                // Over the sky the veil thickens towards the horizon; kept thin at the top rows,
                // where the sky's own clouds should still read.
                const double density = mood.Sky * Smooth(30, 200, y);
                if (Threshold(x, y) < density) p = MixRgb(mood.Veil, {255, 255, 255}, 0.1 * (1 - y / 250.0));
                continue;
            }
            // Far scenery (high in the layer) takes on the air; the foot fades into the floor's haze.
            const double far = mood.Scenery * (1 - Smooth(ridge, FloorTop, y) * 0.7);
            p = MixRgb(p, mood.Veil, far * 0.6);
            p = MixRgb(p, mood.FloorHaze, Smooth(FloorTop - 40, FloorTop, y) * 0.85);
        }
    }
}

}  // namespace assetgen::fight
