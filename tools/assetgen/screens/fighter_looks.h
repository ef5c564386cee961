#pragma once
#include <string>

#include "common/image.h"

namespace assetgen::screens {

enum class Hair { Spiky, Long, Ponytail, Bun, Bald, Mohawk, Swept, Hood, HornedHelm };
enum class Beard { None, Full, Goatee, Moustache };
enum class Garb { Gi, Vest, Armour, Robe, Mantle };

// How a fighter looks in the screens' portraits: each its own costume colours and features.
struct FighterLook {
    const char* Code;
    const char* Name;  // the display name
    Rgb Skin, HairColour, Eyes;
    Rgb Costume, Trim;
    Hair HairStyle;
    Beard BeardStyle;
    Garb Clothes;
    double Build = 1.0;  // shoulder width
    Rgb Band{};          // headband, crown or paint
    bool HasBand = false;
    bool Mask = false;   // covered from the nose down
    bool Paint = false;  // marks under the eyes in the band colour
    bool Scar = false;
    bool Crown = false;
    bool GlowingEyes = false;
};

// The nine, in roster order.
const FighterLook (&FighterLooks())[9];

}  // namespace assetgen::screens
