#include "screens/portraits.h"

#include <algorithm>
#include <cmath>

#include "screens/bust.h"
#include "screens/ornament.h"
#include "screens/raster.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

// Behind the fighter, a glow in the costume's colour fading into the dark.
void Backdrop(Image& image, const FighterLook& look, double cx, double cy, double radius) {
    const Rgb glow = Mix(look.Costume, {255, 240, 210}, 0.25);
    const Rgb dark = Scale(look.Costume, 0.18);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double d = std::hypot(x - cx, (y - cy) * 0.9) / radius;
            const double streak = 0.07 * std::sin((x + y) * 0.35) * (1 - std::min(d, 1.0));
            image.At(x, y) = Mix(glow, dark, std::pow(std::min(d, 1.0), 0.7) + streak);
        }
}

void Frame(Image& image, Rgb outer, Rgb inner) {
    const int w = image.Width(), h = image.Height();
    for (int i = 0; i < 2; ++i) {
        const Rgb c = i == 0 ? outer : inner;
        for (int x = i; x < w - i; ++x) image.At(x, i) = image.At(x, h - 1 - i) = c;
        for (int y = i; y < h - i; ++y) image.At(i, y) = image.At(w - 1 - i, y) = c;
    }
}

}  // namespace

Image SelectPortrait(const FighterLook& look) {
    Image image(100, 100);
    Backdrop(image, look, 60, 38, 80);
    DrawBust(image, look, {48, 44, 19});
    Frame(image, {60, 40, 16}, {236, 196, 100});
    MakeOpaque(image);
    return image;
}

Image GreyPortrait(const Image& colour) {
    Image grey(colour.Width(), colour.Height());
    for (int y = 0; y < colour.Height(); ++y)
        for (int x = 0; x < colour.Width(); ++x) {
            // Greyed but still legible: the tones spread a little wider than the colour picture's
            // before the whole is dimmed, so that a face and costume still read.
            const Rgb g = Grey(colour.At(x, y));
            const double v = std::clamp(128 + (g.R - 128) * 1.25, 0.0, 255.0) * 0.72 + 18;
            const auto level = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
            grey.At(x, y) = {level, level, level};
        }
    MakeOpaque(grey);
    return grey;
}

Image LoadingPortrait(const FighterLook& look, bool facingLeft) {
    constexpr int Width = 169, Height = 250, CardHeight = 204;
    Image figure(Width, CardHeight);
    Backdrop(figure, look, 100, 70, 150);
    DrawBust(figure, look, {80, 72, 29});
    // The chest fades into the costume's shade so that the name below stands out.
    for (int y = CardHeight - 40; y < CardHeight; ++y)
        for (int x = 0; x < Width; ++x)
            figure.Blend(x, y, Scale(look.Costume, 0.22), (y - (CardHeight - 40)) / 40.0 * 0.8);
    if (facingLeft) figure = figure.Mirrored();
    Frame(figure, {60, 40, 16}, {236, 196, 100});

    Image image(Width, Height);
    // The name's plate: the costume's colour in shade, lit from the card above it.
    FillPolygon(image, RoundedRect(2, CardHeight - 4, Width - 4, Height - CardHeight + 2, 8),
                VerticalGradient(CardHeight, Mix(Scale(look.Costume, 0.55), DeepGold, 0.3), Height,
                                 Scale(look.Costume, 0.2)));
    Flourish(image, Width / 2.0, Height - 4, Width / 2.0 - 14);
    image.Paste(figure, 0, 0);
    TextStyle name;
    name.Family = ThaiFont;
    name.Size = 34;
    name.Top = {255, 250, 200};
    name.Bottom = {240, 180, 40};
    name.Outline = 2;
    name.OutlineColour = {40, 20, 0};
    name.ShadowX = 2, name.ShadowY = 2;
    name.ShadowColour = Scale(look.Costume, 0.6);
    DrawText(image, look.Name, name, Width / 2.0, 227);
    MakeOpaque(image);
    return image;
}

}  // namespace assetgen::screens
