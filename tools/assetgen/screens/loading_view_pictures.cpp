#include <string>

#include "common/fighter_looks.h"
#include "screens/picture_sets.h"
#include "screens/portraits.h"
#include "screens/text_art.h"

namespace assetgen::screens {

void AddLoadingViewPictures(PackWriter& pack) {
    for (const FighterLook& look : FighterLooks()) {
        const std::string code = look.Code;
        pack.Add("form1/p1-" + code + ".bmp", LoadingPortrait(look, false));
        pack.Add("form1/p2-" + code + ".bmp", LoadingPortrait(look, true));
    }
    Image vs(87, 60);
    TextStyle big;
    big.Size = 50;
    big.Top = {255, 250, 220};
    big.Bottom = {230, 40, 20};
    big.Outline = 3;
    big.OutlineColour = {60, 6, 0};
    big.ShadowX = 3, big.ShadowY = 3;
    big.ShadowColour = {90, 60, 10};
    big.Spacing = -2;
    DrawText(vs, "VS", big, 42, 29);
    pack.Add("form1/vs.bmp", vs);

    Image loading(132, 47);
    TextStyle word;
    word.Family = PlainFont;
    word.Size = 24;
    word.Top = {255, 255, 255};
    word.Bottom = {150, 230, 150};
    word.Outline = 2;
    word.OutlineColour = {10, 60, 10};
    DrawText(loading, "Loading", word, 66, 23);
    pack.Add("form1/loading.bmp", loading);
}

}  // namespace assetgen::screens
