#include "screens/portraits.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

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

// The loading view's card: a dusk like the title's, tinted by the fighter's costume, with two
// ridges going pale into the haze, a glow behind the head and light falling from the upper right.
void DuskBackdrop(Image& image, const FighterLook& look) {
    const int w = image.Width(), h = image.Height();
    const Rgb top = Mix({22, 14, 48}, look.Costume, 0.25), middle = Mix({128, 48, 78}, look.Costume, 0.25),
              horizon = Mix({250, 168, 92}, look.Costume, 0.2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = y / (h * 0.72);
            Rgb c =
                t < 0.6 ? Mix(top, middle, t / 0.6) : Mix(middle, horizon, std::min(1.0, (t - 0.6) / 0.4));
            const double cloud = Turbulence(x * 0.6, y * 2.4, 50, 17);
            c = Mix(c, Scale(c, 1.3), std::max(0.0, cloud - 0.5) * 1.6 * std::min(1.0, t));
            const double ray =
                std::max(0.0, std::sin((x * 0.8 + y) * 0.11)) * std::max(0.0, 1 - y / (h * 0.8));
            c = Mix(c, {255, 226, 170}, 0.10 * ray * (x / static_cast<double>(w)));
            image.At(x, y) = c;
        }
    const double glowX = 100, glowY = 64;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Blend(x, y, Mix(look.Costume, {255, 236, 200}, 0.45),
                        0.55 * std::exp(-std::hypot(x - glowX, (y - glowY) * 0.9) / 42));
    auto ridge = [&](double base, double height, double cell, uint32_t seed, Rgb farColour, Rgb nearColour) {
        std::vector<Pt> ring = {{0, static_cast<double>(h)}};
        for (int x = 0; x <= w; x += 3)
            ring.push_back({static_cast<double>(x), base - height * Turbulence(x, 0, cell, seed, 4)});
        ring.push_back({static_cast<double>(w), static_cast<double>(h)});
        FillPolygon(image, ring, VerticalGradient(base - height, farColour, base + 40, nearColour));
    };
    // A low sun lost in the haze at the far side: only its glow, which the far ridge cuts.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Blend(x, y, {255, 222, 160}, 0.5 * std::exp(-std::hypot(x - 30, (y - 116) * 1.6) / 34));
    ridge(124, 44, 80, 3, Mix(horizon, {150, 84, 110}, 0.5), Mix(middle, {96, 48, 80}, 0.5));
    ridge(150, 36, 60, 9, Mix(middle, {82, 40, 70}, 0.55), Mix(top, {40, 18, 38}, 0.4));
    // The edges fall away into shadow, never to black, so the card reads as a lit place.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x - w / 2.0) / (w / 2.0), v = (y - h * 0.45) / (h * 0.6);
            image.At(x, y) = Scale(image.At(x, y), 1 - 0.35 * std::min(1.0, u * u * 0.8 + v * v * 0.6));
        }
}

// A warm edge of light round the figure, strongest on the side the light comes from (upper right),
// so that it stands off the dusk; `silhouette` holds the figure alone, on black.
void RimLight(Image& image, const Image& silhouette, const FighterLook& look) {
    const Rgb light = Mix(look.Costume, {255, 240, 200}, 0.7);
    auto figure = [&](int x, int y) { return silhouette.Inside(x, y) && silhouette.At(x, y) != Rgb{}; };
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            if (!figure(x, y)) continue;
            double strength = 0;
            if (!figure(x + 1, y) || !figure(x + 2, y - 1) || !figure(x, y - 1))
                strength = 0.6;
            else if (!figure(x - 1, y) || !figure(x, y + 1))
                strength = 0.22;
            if (strength > 0) image.Blend(x, y, light, strength);
        }
}

// Small gold brackets inside the card's corners, as on the screens' panels.
void CornerBrackets(Image& image) {
    const int w = image.Width(), h = image.Height();
    for (const auto& [cx, cy, sx, sy] : {std::tuple{5, 5, 1, 1}, std::tuple{w - 6, 5, -1, 1},
                                         std::tuple{5, h - 6, 1, -1}, std::tuple{w - 6, h - 6, -1, -1}}) {
        for (int i = 0; i < 14; ++i) {
            image.Blend(cx + sx * i, cy, Gold, 0.9 - i * 0.05);
            image.Blend(cx, cy + sy * i, Gold, 0.9 - i * 0.05);
        }
        FillEllipse(image, cx + 0.5 + sx * 3, cy + 0.5 + sy * 3, 1.8, 1.8, Gold);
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

Image GreyPortrait(const FighterLook& look) {
    // Dimmed, but the figure must still read: it is drawn apart from its backdrop, its dark tones
    // lifted, the backdrop pushed further down, and a pale rim of light traces its outline.
    const Image colour = SelectPortrait(look);
    Image figure(100, 100);
    DrawBust(figure, look, {48, 44, 19});
    auto onFigure = [&](int x, int y) { return figure.Inside(x, y) && figure.At(x, y) != Rgb{}; };
    auto level = [](double v) {
        const auto l = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
        return Rgb{l, l, l};
    };
    Image grey(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const double g = Grey(colour.At(x, y)).R / 255.0;
            const bool frame = x < 2 || y < 2 || x > 97 || y > 97;
            if (frame) {
                grey.At(x, y) = level(g * 170);
            } else if (onFigure(x, y)) {
                grey.At(x, y) = level(8 + 226 * std::pow(g, 0.9));
            } else {
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) edge = onFigure(x + dx, y + dy);
                grey.At(x, y) = edge ? level(120) : level(18 + 52 * g);
            }
        }
    MakeOpaque(grey);
    return grey;
}

Image LoadingPortrait(const FighterLook& look, bool facingLeft) {
    constexpr int Width = 169, Height = 250, CardHeight = 204;
    Image figure(Width, CardHeight);
    DuskBackdrop(figure, look);
    DrawBust(figure, look, {80, 72, 29});
    Image silhouette(Width, CardHeight);
    DrawBust(silhouette, look, {80, 72, 29});
    RimLight(figure, silhouette, look);
    // The chest fades into the costume's shade so that the name below stands out.
    for (int y = CardHeight - 40; y < CardHeight; ++y)
        for (int x = 0; x < Width; ++x)
            figure.Blend(x, y, Scale(look.Costume, 0.22), (y - (CardHeight - 40)) / 40.0 * 0.8);
    if (facingLeft) figure = figure.Mirrored();
    Frame(figure, {60, 40, 16}, {236, 196, 100});
    CornerBrackets(figure);

    // The name's plate: the screens' lacquer in a gold rim, the costume's colour glowing through.
    Image image(Width, Height, {30, 8, 12});
    FillPolygon(image, RoundedRect(1, CardHeight - 6, Width - 2, Height - CardHeight + 5, 8),
                VerticalGradient(CardHeight, {255, 232, 150}, Height, DeepGold));
    FillPolygon(image, RoundedRect(3.5, CardHeight - 4, Width - 7, Height - CardHeight + 1.5, 6),
                VerticalGradient(CardHeight, Mix({92, 22, 30}, look.Costume, 0.35), Height, {40, 10, 16}));
    Flourish(image, Width / 2.0, Height - 5, Width / 2.0 - 14);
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
