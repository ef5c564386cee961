#pragma once
#include <array>

#include "common/image.h"

namespace assetgen::fight {

enum class Hair { Spiky, Ponytail, Bun, Bald, Long, Hood, HornedHelm, Mohawk, Swept };
enum class Beard { None, Full, Goatee, Moustache };
enum class Garb { Gi, Vest, Robe, Armour, Mantle };
enum class Projectile { Orb, Crescent, Leaf, Boulder, Shards, Spores, Flame, Chakram, Bolt };
enum class Victory { FistUp, BothArms, Point };

// Proportions against an average fighter of 1: height scales every length, bulk the thickness of
// limbs and trunk, shoulders and hips the width of chest and pelvis.
struct Build {
    double Height = 1, Bulk = 1, Shoulders = 1, Hips = 1;
};

// One fighter's look in the fight: the same people as on the selection screen, in full figure.
struct FighterLook {
    const char* Code;
    Build Body;
    Rgb Skin, HairColour, Eyes;
    Rgb Costume, Trim, Legs, Feet, Hands;
    Hair HairStyle;
    Beard BeardStyle;
    Garb Clothes;
    bool Sleeves;  // the costume covers the whole arm
    bool Barefoot;
    bool Band;  // a headband in the trim colour
    bool Mask;  // cloth over the face from the nose down
    bool Crown;
    bool GlowingEyes;
    Projectile Shot;
    Rgb Energy, EnergyCore;
    Victory Win;
    Rgb Outline;
};

// The nine, in roster order (n p s u m r g i t).
const std::array<FighterLook, 9>& FighterLooks();

}  // namespace assetgen::fight
