#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fighter_looks.h"
#include "screens/ornament.h"
#include "screens/picture_sets.h"
#include "screens/portraits.h"
#include "screens/raster.h"
#include "screens/text_art.h"

namespace assetgen::screens {
namespace {

// A flash of light behind the VS: rays from a hot centre into deep crimson.
void Burst(Image& image) {
    const double cx = image.Width() / 2.0, cy = image.Height() / 2.0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double d = std::hypot((x - cx) / cx, (y - cy) / cy);
            const double rays = 0.5 + 0.5 * std::cos(std::atan2(y - cy, x - cx) * 12);
            const double light = std::clamp(1 - d * 0.8, 0.0, 1.0) * (0.65 + 0.35 * rays);
            image.At(x, y) =
                Mix(Mix({70, 16, 18}, {200, 60, 20}, light), {255, 210, 120}, light * light * 0.7);
        }
}

// The word sits on the screens' lacquer in a gold rim, lit from above.
void Plate(Image& image) {
    const int w = image.Width(), h = image.Height();
    FillPolygon(image, RoundedRect(0.5, 0.5, w - 1, h - 1, 10),
                VerticalGradient(0, {255, 232, 150}, h, DeepGold));
    FillPolygon(image, RoundedRect(3, 3, w - 6, h - 6, 8),
                VerticalGradient(3, {110, 28, 34}, h - 3, {44, 10, 16}));
    FillEllipse(image, w / 2.0, 9, w / 2.0 - 12, 5, Rgb{134, 46, 46});
    FillPolygon(image,
                std::vector<std::vector<Pt>>{RoundedRect(5.5, 5.5, w - 11, h - 11, 6),
                                             RoundedRect(6.5, 6.5, w - 13, h - 13, 5)},
                Mix(Gold, {110, 28, 34}, 0.45));
}

}  // namespace

void AddLoadingViewPictures(PackWriter& pack) {
    for (const FighterLook& look : FighterLooks()) {
        const std::string code = look.Code;
        pack.Add("form1/p1-" + code + ".bmp", LoadingPortrait(look, false));
        pack.Add("form1/p2-" + code + ".bmp", LoadingPortrait(look, true));
    }
    Image vs(87, 60);
    Burst(vs);
    // A slash of white-hot light across the card, as the two blows meet, with thin streaks beside.
    FillPolygon(vs, {{-4, 47}, {91, 9}, {91, 15}, {-4, 53}}, Rgb{255, 196, 120});
    FillPolygon(vs, {{-4, 49}, {91, 11}, {91, 13}, {-4, 51}}, Rgb{255, 248, 226});
    for (const double offset : {-9.0, 8.0, 13.0})
        StrokeLine(vs, {-4, 50 + offset}, {91, 12 + offset}, 0.8, Rgb{255, 170, 90});
    TextStyle big;
    big.Size = 50;
    big.Top = {255, 250, 220};
    big.Bottom = {230, 40, 20};
    big.Outline = 3;
    big.OutlineColour = {60, 6, 0};
    big.ShadowX = 3, big.ShadowY = 3;
    big.ShadowColour = {50, 6, 10};
    big.Spacing = -2;
    DrawText(vs, "VS", big, 42, 29);
    // The cards' gold edge and corner brackets, so the VS belongs with them.
    FillPolygon(vs,
                std::vector<std::vector<Pt>>{RoundedRect(0, 0, 87, 60, 3), RoundedRect(1.5, 1.5, 84, 57, 2)},
                VerticalGradient(0, {255, 232, 150}, 60, DeepGold));
    MakeOpaque(vs);
    pack.Add("form1/vs.bmp", vs);

    Image loading(132, 47);
    Plate(loading);
    TextStyle word;
    word.Size = 22;
    word.Spacing = 1;
    word.Top = {255, 246, 196};
    word.Bottom = {214, 128, 24};
    word.Outline = 2;
    word.OutlineColour = {40, 10, 4};
    DrawText(loading, "Loading", word, 66, 23);
    pack.Add("form1/loading.bmp", loading);
}

}  // namespace assetgen::screens
