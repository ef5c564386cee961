#include "screens/choice_plates.h"

#include "screens/raster.h"
#include "screens/text_art.h"
#include "screens/wood.h"

namespace assetgen::screens {
namespace {

// An unchosen choice is dimmed on dark wood: the wood itself greyed and faded, so that it never
// reads as the menu's highlight, which is dark wood lit up.
Image Plate(int width, int height, bool lit, uint32_t seed) {
    Image plate = WoodPlate(width, height, lit ? Wood::Light : Wood::Dark, false, seed);
    if (!lit)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb c = plate.At(x, y);
                plate.At(x, y) = Mix(Mix(c, Grey(c), 0.85), {78, 76, 74}, 0.3);
            }
    return plate;
}

// A dimmed picture's drawing is greyed and faded like its wood.
Rgb Ink(bool lit, Rgb colour) {
    return lit ? colour : Mix(Grey(colour), {96, 94, 92}, 0.55);
}

}  // namespace

Image WordChoice(const std::string& word, bool lit, uint32_t seed) {
    Image plate = Plate(130, 58, lit, seed);
    TextStyle style;
    style.Size = 24;
    style.Spacing = 1;
    style.Size = FitSize(word, style, 130 - 30);
    if (lit) {
        style.Top = {110, 30, 10};
        style.Bottom = {60, 14, 4};
        DrawEngravedText(plate, word, style, 65, 29, {255, 240, 210}, {140, 90, 40});
    } else {
        style.Top = style.Bottom = {140, 138, 134};
        DrawEngravedText(plate, word, style, 65, 29, {104, 102, 100}, {44, 43, 42});
    }
    return plate;
}

Image KeyboardChoice(bool lit) {
    Image plate = Plate(130, 43, lit, 77);
    const Rgb body = Ink(lit, {70, 70, 80}), key = Ink(lit, {236, 236, 228}),
              edge = Ink(lit, {150, 150, 150});
    FillPolygon(plate, RoundedRect(16, 8, 98, 28, 4), body);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 11; ++col) {
            const double x = 19 + col * 8.5 + row * 2, y = 11 + row * 7;
            if (x + 7 > 112) continue;
            FillPolygon(plate, RoundedRect(x, y, 7, 6, 1), edge);
            FillPolygon(plate, RoundedRect(x, y, 7, 5, 1), key);
        }
    FillPolygon(plate, RoundedRect(38, 32, 52, 3, 1), key);
    return plate;
}

Image JoystickChoice(bool lit) {
    Image plate = Plate(132, 60, lit, 78);
    const Rgb base = Ink(lit, {60, 60, 72}), stick = Ink(lit, {160, 160, 170}),
              ball = Ink(lit, {220, 30, 30});
    FillPolygon(plate, {{32, 50}, {40, 38}, {92, 38}, {100, 50}},
                VerticalGradient(38, Scale(base, 1.4), 50, base));
    StrokeLine(plate, {66, 40}, {70, 18}, 5, stick);
    FillEllipse(plate, 71, 15, 8, 8, RadialGradient(68, 12, 10, Scale(ball, 1.5), Scale(ball, 0.6)));
    FillEllipse(plate, 45, 43, 4, 2.5, Ink(lit, {250, 210, 40}));
    FillEllipse(plate, 87, 43, 4, 2.5, Ink(lit, {60, 160, 250}));
    return plate;
}

}  // namespace assetgen::screens
