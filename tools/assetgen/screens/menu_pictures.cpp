/*
 * Makes the main menu's pictures: the title artwork and, for each of five items, three wood plates
 * named item-0 to item-2 by state. MenuPlate picks light wood for state 0 and dark wood otherwise,
 * fits the word's size to the plate, then engraves it in state 0 or draws gold letters over a
 * broad glow outline in states 1 and 2. State 1 is first lit from within, and state 2 shifts its
 * letters one pixel down and right. The title program's scene and name are packed as two separate
 * pictures.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "screens/picture_sets.h"
#include "screens/text_art.h"
#include "screens/title_art.h"
#include "screens/wood.h"

namespace assetgen::screens {
namespace {

// The highlight is dark wood lit from within: a warm glow in the middle and a gold rim.
void LightUp(Image& plate) {
    const double cx = plate.Width() / 2.0, cy = plate.Height() / 2.0;
    for (int y = 0; y < plate.Height(); ++y)
        for (int x = 0; x < plate.Width(); ++x) {
            // d is 0 at the centre and 1 on the ellipse touching the edge midpoints, sampled at
            // pixel centres; the glow 0.42 x (1 - d²) is 0.42 in the middle, 0 at d = 1, and the
            // max keeps the corners (d near 1.41) unchanged.
            const double d = std::hypot((x + 0.5 - cx) / cx, (y + 0.5 - cy) / cy);
            plate.At(x, y) = Mix(plate.At(x, y), {255, 170, 60}, 0.42 * std::max(0.0, 1 - d * d));
        }
    // The ring between insets 2 and 3.5 gives a gold rim about 1.5 pixels wide.
    FillPolygon(plate,
                std::vector<std::vector<Pt>>{RoundedRect(2, 2, plate.Width() - 4, plate.Height() - 4, 4),
                                             RoundedRect(3.5, 3.5, plate.Width() - 7, plate.Height() - 7, 3)},
                Rgb{236, 188, 80});
}

// (0) light wood, (1) dark wood while selected, (2) the dark plate pushed in after Enter.
Image MenuPlate(const std::string& word, int state, uint32_t seed) {
    constexpr int Width = 130, Height = 33;
    Image plate = WoodPlate(Width, Height, state == 0 ? Wood::Light : Wood::Dark, state == 2, seed);
    TextStyle style;
    style.Size = 19;
    style.Spacing = 2;
    // Spacing is set before FitSize is called, since the whole style is passed in; the target is
    // 100 pixels (130 - 30), leaving about 15 on each side.
    style.Size = FitSize(word, style, Width - 30);
    const double shift = state == 2 ? 1 : 0;
    if (state == 0) {
        style.Top = {92, 46, 14};
        style.Bottom = {60, 26, 6};
        DrawEngravedText(plate, word, style, Width / 2.0, Height / 2.0, {255, 236, 200}, {120, 70, 30});
    } else {
        if (state == 1) LightUp(plate);
        // Gold letters in a warm glow: a broad soft outline first, then the letters over it.
        TextStyle glow = style;
        glow.Top = glow.Bottom = state == 1 ? Rgb{176, 92, 18} : Rgb{110, 60, 16};
        glow.Outline = 3;
        glow.OutlineColour = state == 1 ? Rgb{120, 56, 12} : Rgb{70, 34, 10};
        DrawText(plate, word, glow, Width / 2.0 + shift, Height / 2.0 + shift);
        style.Top = state == 1 ? Rgb{255, 246, 190} : Rgb{230, 200, 130};
        style.Bottom = state == 1 ? Rgb{242, 176, 50} : Rgb{200, 140, 40};
        style.Outline = 1;
        style.OutlineColour = {40, 16, 4};
        DrawText(plate, word, style, Width / 2.0 + shift, Height / 2.0 + shift);
    }
    return plate;
}

}  // namespace

void AddMenuPictures(PackWriter& pack) {
    pack.Add("menu/title.bmp", TitleArtwork());
    const char* const items[5][2] = {
        {"mode", "MODE"}, {"level", "LEVEL"}, {"control", "CONTROL"}, {"play", "PLAY"}, {"exit", "EXIT"}};
    // Seeds run 41 to 45, one per item, and all three states of an item share it.
    uint32_t seed = 40;
    for (const auto& item : items) {
        ++seed;
        for (int state = 0; state < 3; ++state)
            pack.Add("menu/" + std::string(item[0]) + "-" + std::to_string(state) + ".bmp",
                     MenuPlate(item[1], state, seed));
    }
}

void AddTitleProgramPictures(PackWriter& pack) {
    pack.Add("title/scene.bmp", TitleScene());
    pack.Add("title/name.bmp", TitleName());
}

}  // namespace assetgen::screens
