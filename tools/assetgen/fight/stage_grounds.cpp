#include <cmath>

#include "common/value_noise.h"
#include "fight/stage_atmosphere.h"
#include "fight/stage_painting.h"
#include "fight/stage_pictures.h"

namespace assetgen::fight {
namespace {
constexpr int W = 800, H = 150;

// Floor coordinates seen in perspective: across (u) and into the distance (v), with the scale of
// one floor unit in pixels at that row.
struct FloorPoint {
    double U, V, Scale;
};
FloorPoint Floor(int x, int y) {
    const double scale = (y + 24) / 174.0;
    return {(x - W / 2) / (scale * 70), 8 / scale, scale};
}

// Far rows fade into the haze that the backdrop's foot fades into too, so the horizon has no seam.
Rgb Distance(Rgb c, int y, Rgb haze) {
    return MixRgb(c, haze, 0.8 * (1 - Smooth(0, 44, y)));
}
}  // namespace

Image PaintForestGround() {
    // Shared by the forest, the temple and the volcano: packed earth and worn stone in neutral
    // tones, which each stage's own light tints from the backdrop.
    Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const FloorPoint f = Floor(x, y);
            const double n = FractalNoise(f.U * 40, f.V * 40, 18, 71, 4);
            Rgb c = MixRgb({96, 84, 74}, {142, 128, 112}, n);
            const double stone = FractalNoise(f.U * 60, f.V * 60, 10, 72, 2);
            if (stone > 0.7) c = MixRgb({138, 134, 128}, {178, 174, 166}, (stone - 0.7) * 3);
            const double dust = Smooth(0.55, 0.75, FractalNoise(f.U * 30, f.V * 20, 30, 73, 3));
            c = MixRgb(c, {164, 150, 132}, dust * 0.5);
            img.At(x, y) = Distance(ScaleRgb(c, 0.8 + 0.25 * f.Scale), y, SharedFloorHaze);
        }
    MakeSolid(img);
    return img;
}

Image PaintSandGround() {
    Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const FloorPoint f = Floor(x, y);
            const double ripple =
                0.5 + 0.5 * std::sin(f.V * 9 + f.U * 1.5 + 2.5 * FractalNoise(f.U * 20, f.V * 20, 16, 81, 3));
            const double grain = Hash01(x, y, 82) * 0.12;
            const Rgb c = MixRgb({212, 168, 112}, {244, 212, 160}, ripple * 0.55 + grain);
            img.At(x, y) = Distance(ScaleRgb(c, 0.88 + 0.15 * f.Scale), y, SandFloorHaze);
        }
    MakeSolid(img);
    return img;
}

Image PaintFlagstoneGround() {
    Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const FloorPoint f = Floor(x, y);
            const double row = std::floor(f.V), offset = std::fmod(row, 2.0) * 0.5;
            const double u = f.U + offset, du = u - std::floor(u), dv = f.V - row;
            const double joint = 0.035 / f.Scale;
            const bool grout = du < joint || dv < joint * 0.8;
            const double tone = Hash01(static_cast<int>(std::floor(u)), static_cast<int>(row), 91);
            Rgb c = MixRgb({96, 80, 92}, {132, 110, 124}, tone * 0.7 + 0.3 * FractalNoise(x, y, 12, 92, 2));
            if (grout) c = {62, 48, 60};
            // A red carpet runs down the middle towards the throne.
            if (std::abs(f.U) < 1.1)
                c = std::abs(f.U) > 0.95 ? Rgb{226, 186, 80}
                                         : MixRgb({150, 22, 40}, {176, 36, 54}, FractalNoise(x, y, 6, 93, 2));
            img.At(x, y) = Distance(ScaleRgb(c, 0.8 + 0.3 * f.Scale), y, FlagstoneFloorHaze);
        }
    MakeSolid(img);
    return img;
}

}  // namespace assetgen::fight
