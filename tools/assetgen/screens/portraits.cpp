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

// Where each fighter stands: a far place painted behind the bust, lit by its own light, which
// also edges the figure from behind.
enum class Scene { Temple, Castle, Bamboo, Dunes, Peaks, Pines, Volcano, Palace };
struct Setting {
    Scene Place;
    Rgb Light;  // the sun, moon or fire of the place
};
Setting SettingOf(const FighterLook& look) {
    switch (look.Code[0]) {
        case 'n':
            return {Scene::Temple, {255, 190, 120}};
        case 'p':
            return {Scene::Castle, {190, 214, 255}};
        case 's':
            return {Scene::Bamboo, {226, 246, 170}};
        case 'u':
            return {Scene::Dunes, {255, 214, 130}};
        case 'm':
            return {Scene::Peaks, {226, 200, 255}};
        case 'r':
            return {Scene::Pines, {170, 240, 230}};
        case 'g':
            return {Scene::Volcano, {255, 130, 60}};
        case 'i':
            return {Scene::Dunes, {255, 236, 150}};
        default:
            return {Scene::Palace, {255, 210, 150}};
    }
}

// The far place's outline against the sky, as a polygon down to the picture's foot; `x0` and `y0`
// place it, `k` is its scale in pixels.
std::vector<Pt> SceneSkyline(Scene place, double width, double height, double horizon, double k) {
    std::vector<Pt> ring = {{0, height}};
    // Features stand at uneven places: each unit of 4 has one, shifted and sized by the noise.
    auto feature = [](double u, uint32_t seed, double& size) {
        const double cell = std::floor(u / 4);
        size = 0.6 + 0.8 * Noise(cell * 7.3, 0, 1, seed);
        return u - (cell * 4 + 1 + 2 * Noise(cell * 3.1, 5, 1, seed + 1));
    };
    for (double x = 0; x <= width; x += 1) {
        const double u = x / k;
        const double hills = 4 + 8 * Turbulence(u * 6, 0, 60, 41, 3);
        double y = hills, size = 1;
        switch (place) {
            case Scene::Temple: {  // a pagoda of three tiers on the left
                const double d = std::abs(u - 9);
                for (int tier = 0; tier < 3; ++tier)
                    if (d < 4.2 - tier * 1.1) y = std::max(y, 12.0 + tier * 7 - d * 0.6);
                if (d < 0.3) y = std::max(y, 34.0);
                break;
            }
            case Scene::Castle: {  // walls with towers and merlons
                const double off = feature(u, 5, size);
                y = 10 + (std::fmod(u + 40, 1.2) < 0.6 ? 1.4 : 0);
                if (std::abs(off) < 1.1) y = 14 + 10 * size + (std::fmod(u + 40, 0.8) < 0.4 ? 1.2 : 0);
                break;
            }
            case Scene::Bamboo: {  // tall stems, crowded and uneven
                const double off = std::fmod(u * 1.3 + 40 + 0.6 * Noise(u, 0, 3, 9), 1.7);
                y = hills + (off < 0.35 ? 30 + 14 * Noise(std::floor(u * 1.3 / 1.7), 0, 1, 13) : 0);
                break;
            }
            case Scene::Dunes:
                y = 5 + 4 * std::sin(u * 0.16 + 1) + 2.5 * std::sin(u * 0.41 + 2) +
                    Turbulence(u * 4, 0, 30, 3, 2);
                break;
            case Scene::Peaks:
                y = 6 + 24 * Turbulence(u * 5, 0, 70, 17, 4) * (0.6 + 0.4 * std::sin(u * 0.2));
                break;
            case Scene::Pines: {
                const double off = feature(u, 23, size);
                y = hills + std::max(0.0, 16 * size - std::abs(off) * 7);
                break;
            }
            case Scene::Volcano: {
                const double d = std::abs(u - 12);
                y = std::max(hills, 30 - d * 2.6 - (d < 1.6 ? 2.5 : 0));
                break;
            }
            case Scene::Palace: {  // colonnade and a dome
                const double off = std::fmod(u + 20, 2.6);
                y = 10 + (off < 0.6 ? 14 : 0) +
                    12 * std::sqrt(std::max(0.0, 1 - std::pow((u - 14) / 3.5, 2)));
                break;
            }
        }
        ring.push_back({x, horizon - y * k});
    }
    ring.push_back({width, height});
    return ring;
}

// A painted place behind the fighter: a sky in the costume's colour lit from the upper right, the
// light's own glow, brushed clouds, the place's outline hazy in the distance and a halo behind the
// head so that it reads on any of them.
void Backdrop(Image& image, const FighterLook& look, double cx, double cy, double radius) {
    const Setting setting = SettingOf(look);
    const int w = image.Width(), h = image.Height();
    const Rgb top = Mix(Scale(look.Costume, 0.3), {14, 10, 30}, 0.35);
    const Rgb low = Mix(look.Costume, setting.Light, 0.35);
    const double horizon = h * 0.66;
    const double lightX = w * 0.82, lightY = h * 0.24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = Mix(top, low, std::pow(std::clamp(y / horizon, 0.0, 1.0), 1.4));
            // Brush strokes: clouds stretched along the light's slant.
            const double brush = Turbulence(x * 0.9 + y * 0.5, y * 2.6 - x * 0.3, w * 0.3, 29, 4);
            c = Mix(c, Mix(c, setting.Light, 0.4), std::max(0.0, brush - 0.52) * 1.8);
            const double d = std::hypot(x - lightX, y - lightY) / w;
            c = Mix(c, setting.Light, 0.55 * std::exp(-d * 5.5));
            image.At(x, y) = c;
        }
    if (setting.Place == Scene::Volcano)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.Blend(x, y, {255, 120, 40},
                            0.6 * std::exp(-std::hypot(x - 12 * w / 100.0 * 1.1,
                                                       (y - horizon + 28 * w / 100.0) * 1.4) /
                                           (w * 0.12)));
    else
        FillEllipse(image, lightX, lightY, w * 0.07, w * 0.07, Mix(setting.Light, {255, 255, 245}, 0.6));
    const double k = w / 100.0 * 1.1;
    FillPolygon(image, SceneSkyline(setting.Place, w, h, horizon, k),
                VerticalGradient(horizon - 30 * k, Mix(low, top, 0.3), h, Mix(top, {8, 6, 12}, 0.3)));
    // Mist lies over the foot of the place.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Blend(x, y, low, 0.45 * std::exp(-std::abs(y - horizon) / (h * 0.08)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - cx, (y - cy) * 0.9) / radius;
            image.Blend(x, y, Mix(setting.Light, {255, 250, 235}, 0.3), 0.5 * std::exp(-d * d * 5));
            const double u = (x - w / 2.0) / (w / 2.0), v = (y - h / 2.0) / (h / 2.0);
            image.At(x, y) = Scale(image.At(x, y), 1 - 0.3 * std::min(1.0, (u * u + v * v) * 0.5));
        }
}

Rgb RimOf(const FighterLook& look) {
    return Mix(SettingOf(look).Light, {255, 255, 255}, 0.25);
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
            // Shafts of light fanning from the upper right, as on a fight's poster.
            const double fan = std::atan2(y + 30.0, w + 20.0 - x);
            const double ray =
                std::pow(std::max(0.0, std::sin(fan * 26)), 3) * std::max(0.0, 1 - y / (h * 0.85));
            c = Mix(c, {255, 226, 170}, 0.22 * ray * (0.4 + 0.6 * x / static_cast<double>(w)));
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
    FillPolygon(image, SceneSkyline(SettingOf(look).Place, w, h, 138, 1.9),
                VerticalGradient(80, Mix(horizon, middle, 0.55), 170, Mix(middle, {70, 36, 64}, 0.6)));
    ridge(150, 36, 60, 9, Mix(middle, {82, 40, 70}, 0.55), Mix(top, {40, 18, 38}, 0.4));
    // The edges fall away into shadow, never to black, so the card reads as a lit place.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x - w / 2.0) / (w / 2.0), v = (y - h * 0.45) / (h * 0.6);
            image.At(x, y) = Scale(image.At(x, y), 1 - 0.35 * std::min(1.0, u * u * 0.8 + v * v * 0.6));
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
    Backdrop(image, look, 48, 40, 60);
    DrawBust(image, look, {48, 44, 19, RimOf(look)});
    Frame(image, {60, 40, 16}, {236, 196, 100});
    MakeOpaque(image);
    return image;
}

Image GreyPortrait(const FighterLook& look) {
    // Dimmed, but the figure must still read: it is drawn apart from its backdrop, its dark tones
    // lifted and its edges sharpened, the backdrop pushed further down, and a pale rim of light
    // traces its outline.
    const Image colour = SelectPortrait(look);
    Image figure(100, 100);
    DrawBust(figure, look, {48, 44, 19, RimOf(look)});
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
                // Without hue, neighbouring colours of one brightness merge: the figure's own
                // edges are sharpened against a 3 x 3 blur of the colour picture.
                double around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        around += Grey(colour.At(std::clamp(x + dx, 0, 99), std::clamp(y + dy, 0, 99))).R;
                const double sharp = std::clamp(g + 0.6 * (g - around / 9 / 255.0), 0.0, 1.0);
                grey.At(x, y) = level(8 + 226 * std::pow(sharp, 0.9));
            } else {
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) edge = onFigure(x + dx, y + dy);
                grey.At(x, y) = edge ? level(120) : level(18 + 60 * g);
            }
        }
    MakeOpaque(grey);
    return grey;
}

Image LoadingPortrait(const FighterLook& look, bool facingLeft) {
    constexpr int Width = 169, Height = 250, CardHeight = 204;
    Image figure(Width, CardHeight);
    DuskBackdrop(figure, look);
    DrawBust(figure, look, {80, 72, 29, RimOf(look)});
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
