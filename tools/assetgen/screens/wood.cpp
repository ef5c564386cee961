/*
 * WoodGrain returns a shader that colours any point of a board. Grain lines follow rows, warped by
 * turbulence, with fine fibre noise. WoodPlate builds a rounded plate: a dark rounded rim, grain
 * inside it, three bevel rows, a darkening when pushed in, and two pins.
 */
#include "screens/wood.h"

#include <cmath>

namespace assetgen::screens {

Shader WoodGrain(Wood tone, uint32_t seed) {
    const Rgb pale = tone == Wood::Light ? Rgb{232, 196, 138} : Rgb{122, 68, 34};
    const Rgb deep = tone == Wood::Light ? Rgb{184, 128, 70} : Rgb{70, 34, 14};
    return [=](double x, double y) {
        const double warp = Turbulence(x, y * 4, 60, seed, 3) * 9;
        // Rings depend mainly on y, so the stripes run across the board; the warp and the slow
        // sine in x bend them.
        const double rings = 0.5 + 0.5 * std::sin((y + warp) * 1.3 + std::sin(x * 0.021 + seed) * 2.2);
        const double fibre = Noise(x * 0.15, y * 3, 1, seed + 7);
        // Squaring the rings narrows the dark bands; the mix reaches at most 0.55 plus 0.25 times
        // the fibre.
        return Mix(pale, deep, 0.55 * rings * rings + 0.25 * fibre);
    };
}

Image WoodPlate(int width, int height, Wood tone, bool pushedIn, uint32_t seed) {
    // The corners outside the rounded plate stay black, the colour the screens see through.
    Image plate(width, height);
    // The corner radius is capped at 6, or a quarter of the height: a 16-pixel plate gets 4.
    const double r = std::min(6.0, height / 4.0);
    FillPolygon(plate, RoundedRect(0, 0, width, height, r), Rgb{40, 20, 8});
    FillPolygon(plate, RoundedRect(1, 1, width - 2, height - 2, r - 1), WoodGrain(tone, seed));
    // Bevel: light falls from the top left on a raised plate, and is blocked there on a pushed one.
    const Rgb light = tone == Wood::Light ? Rgb{255, 236, 196} : Rgb{190, 128, 80};
    const Rgb shadow = {30, 14, 4};
    const int bevel = 3;
    for (int i = 0; i < bevel; ++i) {
        // Bevel weights fade inward: 0.55, 0.37 and 0.18 for the three rows.
        const double a = 0.55 * (bevel - i) / bevel;
        for (int x = 2 + i; x < width - 2 - i; ++x) {
            plate.Blend(x, 1 + i, pushedIn ? shadow : light, a);
            // On a pushed plate the light edge moves to the bottom and right at half strength.
            plate.Blend(x, height - 2 - i, pushedIn ? light : shadow, pushedIn ? a * 0.5 : a);
        }
        for (int y = 2 + i; y < height - 2 - i; ++y) {
            plate.Blend(1 + i, y, pushedIn ? shadow : light, a);
            plate.Blend(width - 2 - i, y, pushedIn ? light : shadow, pushedIn ? a * 0.5 : a);
        }
    }
    if (pushedIn)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) plate.At(x, y) = Scale(plate.At(x, y), 0.85);
    // Brass pins at the ends.
    for (double px : {7.0, width - 7.0}) {
        FillEllipse(plate, px, height / 2.0, 2.6, 2.6, Rgb{60, 36, 10});
        // A dark ring of radius 2.6 with a smaller brass disc set up and to the left, lit from
        // that side.
        FillEllipse(plate, px - 0.4, height / 2.0 - 0.4, 1.9, 1.9,
                    RadialGradient(px - 1, height / 2.0 - 1, 2.5, {255, 230, 150}, {150, 100, 30}));
    }
    return plate;
}

}  // namespace assetgen::screens
