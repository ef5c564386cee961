// The training key card: every key of a training session on a key cap with what it does, on the
// option screens' panel, so that the keys are written down somewhere in the game itself.
#include <string>
#include <vector>

#include "screens/keycaps.h"
#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

constexpr int Width = 418, Height = 379;
constexpr Rgb Cream{250, 236, 200};

struct KeyLine {
    std::vector<std::string> Caps;
    std::string Meaning;
};

Image KeyCard() {
    Image card = OrnamentalPanel(Width, Height);
    TextStyle title;
    title.Size = 22;
    title.Top = {255, 226, 140};
    title.Bottom = Gold;
    title.Outline = 1;
    title.OutlineColour = {40, 10, 4};
    DrawText(card, "TRAINING KEYS", title, Width / 2.0, 30);
    Flourish(card, Width / 2.0, 50, 150);
    const KeyLine lines[] = {
        {{"F1", "F2", "F3", "F4"}, "record a slot; again: stop"},
        {{"F5"}, "both back to the start"},
        {{"F6", "F7"}, "to the left or right corner"},
        {{"F8"}, "swap sides"},
        {{"F9"}, "play the last slot once"},
        {{"F10"}, "displays on or off"},
        {{"Ins", "Del"}, "save the moment, load it"},
        {{"Page\nDown"}, "speed: ½, ¼, stop, normal"},
        {{"Home"}, "step when stopped (hold it)"},
        {{"P"}, "pause menu: every setting"},
        {{"F12"}, "this card"},
        {{"Esc"}, "leave training"},
    };
    constexpr double CapWidth = 34, CapHeight = 21, CapGap = 3, Top = 62, Step = 24.5, CapsRight = 168;
    double y = Top;
    for (const KeyLine& line : lines) {
        // Caps with a word on them are wider than the F keys' caps.
        auto width = [&](const std::string& cap) { return cap.size() > 3 ? CapWidth + 10 : CapWidth; };
        double x = CapsRight + CapGap;
        for (const std::string& cap : line.Caps) x -= width(cap) + CapGap;
        for (const std::string& cap : line.Caps) {
            DrawKeycap(card, x, y, width(cap), CapHeight, cap);
            x += width(cap) + CapGap;
        }
        DrawCaption(card, line.Meaning, CapsRight + 10, y + 9, 13, Cream);
        y += Step;
    }
    Flourish(card, Width / 2.0, Height - 22, 150);
    return card;
}

}  // namespace

void AddTrainingPictures(PackWriter& pack) {
    pack.Add("training/key-card.bmp", KeyCard());
}

}  // namespace assetgen::screens
