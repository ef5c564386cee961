#include "screens/choice_plates.h"

#include "screens/raster.h"
#include "screens/text_art.h"
#include "screens/wood.h"

namespace assetgen::screens {
namespace {

// An unchosen choice is dimmed on dark wood: the wood keeps its warm colour, only darker, so that
// it reads as "not chosen" rather than greyed out as unavailable; the chosen one is lit on light wood.
Image Plate(int width, int height, bool lit, uint32_t seed) {
    Image plate = WoodPlate(width, height, lit ? Wood::Light : Wood::Dark, false, seed);
    if (!lit)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) plate.At(x, y) = Scale(plate.At(x, y), 0.8);
    return plate;
}

// A dimmed picture's drawing keeps its colours, darkened like its wood.
Rgb Ink(bool lit, Rgb colour) {
    return lit ? colour : Scale(colour, 0.6);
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
        style.Top = {196, 160, 112};
        style.Bottom = {150, 116, 76};
        DrawEngravedText(plate, word, style, 65, 29, {92, 62, 34}, {36, 22, 12});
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
