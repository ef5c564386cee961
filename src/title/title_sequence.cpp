#include "title/title_sequence.h"

#include <algorithm>
#include <cmath>

#include "frontend/screen_pictures.h"
#include "platform/font_text.h"

namespace talvara::title {
namespace {

constexpr int NameY = 18;  // where the name lies on the scene, as on the main menu's artwork
constexpr int64_t FadeInEnd = 1200, RevealStart = 1000, RevealEnd = 3200, ShineStart = 4000, ShineEnd = 5200,
                  PromptStart = 3600, FadeOutStart = 7200;

struct Colour {
    int R, G, B;
};

Colour Unpack(uint16_t p) {
    return {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
}
uint16_t Pack(Colour c) {
    return platform::Rgb565(static_cast<uint8_t>(std::clamp(c.R, 0, 255)),
                            static_cast<uint8_t>(std::clamp(c.G, 0, 255)),
                            static_cast<uint8_t>(std::clamp(c.B, 0, 255)));
}
Colour Towards(Colour a, Colour b, double t) {
    return {static_cast<int>(a.R + (b.R - a.R) * t), static_cast<int>(a.G + (b.G - a.G) * t),
            static_cast<int>(a.B + (b.B - a.B) * t)};
}

double Progress(int64_t ms, int64_t from, int64_t to) {
    return std::clamp(static_cast<double>(ms - from) / static_cast<double>(to - from), 0.0, 1.0);
}

// The prompt's warm white, laid over the scene by each pixel's coverage so that its edges are
// smooth like every other text of the game.
constexpr Colour PromptColour{255, 236, 190};

}  // namespace

TitleSequence::TitleSequence()
    : scene_(ScreenPicture("title/scene.bmp")),
      name_(ScreenPicture("title/name.bmp")),
      prompt_(platform::RenderText("DejaVu Sans", 18, true, "Press any key")) {}

void TitleSequence::Compose(int64_t ms, platform::Surface& frame) const {
    frame.CopyClipped(0, 0, scene_);

    // The name: columns left of the reveal edge show, and glow white just behind it.
    const double reveal = Progress(ms, RevealStart, RevealEnd);
    const double edge = -40 + reveal * (name_.Width() + 80);
    const double shine = Progress(ms, ShineStart, ShineEnd);
    const double shineX = -120 + shine * (name_.Width() + 240);
    for (int y = 0; y < name_.Height() && NameY + y < frame.Height(); ++y) {
        const uint16_t* src = name_.Row(y);
        uint16_t* dst = frame.Row(NameY + y);
        for (int x = 0; x < name_.Width() && x < frame.Width(); ++x) {
            if (src[x] == 0 || x > edge) continue;
            Colour c = Unpack(src[x]);
            const double glow = std::max(0.0, 1 - (edge - x) / 40.0);
            const double band =
                shine > 0 && shine < 1 ? std::max(0.0, 1 - std::abs(x - y * 0.4 - shineX) / 30.0) : 0;
            c = Towards(c, {255, 255, 255}, std::min(1.0, glow * 0.9 + band * 0.6));
            dst[x] = Pack(c);
        }
    }

    // The prompt blinks, a second on and half a second off.
    if (ms >= PromptStart && (ms - PromptStart) % 1500 < 1000) {
        const int left = (frame.Width() - prompt_.Width) / 2, top = frame.Height() - 40;
        for (int y = 0; y < prompt_.Height && top + y < frame.Height(); ++y)
            for (int x = 0; x < prompt_.Width; ++x) {
                const int a = prompt_.At(x, y);
                if (a == 0 || left + x < 0 || left + x >= frame.Width()) continue;
                uint16_t& dst = frame.Row(top + y)[left + x];
                dst = Pack(Towards(Unpack(dst), PromptColour, a / 255.0));
            }
    }

    const double light = std::min(Progress(ms, 0, FadeInEnd), 1 - Progress(ms, FadeOutStart, LengthMs));
    if (light < 1)
        for (uint16_t& p : frame.Pixels()) p = Pack(Towards({0, 0, 0}, Unpack(p), light));
}

}  // namespace talvara::title
