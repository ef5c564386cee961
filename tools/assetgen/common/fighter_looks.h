#pragma once
#include <array>

#include "common/image.h"

namespace assetgen {

enum class Hair { Spiky, Ponytail, Bun, Bald, Long, Hood, HornedHelm, Mohawk, Swept };
enum class Beard { None, Full, Goatee, Moustache };
enum class Garb { Gi, Vest, Robe, Armour, Mantle };
enum class Projectile { Orb, Crescent, Leaf, Boulder, Shards, Spores, Flame, Chakram, Bolt };
// How a fighter moves: a guard and stance, a punch, a kick and a victory pose of their own.
enum class Victory { FistUp, BothArms, Point, ArmsCrossed, Bow, Flex, Roar, Crane, HandsOnHips };
enum class StanceStyle { Boxer, Low, Upright, Brawler, Caster, Stalker, Looming, Dancer, Regal };
enum class PunchStyle { Straight, Lunge, Palm, Overhand, Hook, Jab, Push, Backhand };
enum class KickStyle { Side, Front, High, Low, Axe };
// Long-legged and slight, average, or thick-set with a long trunk on short legs.
enum class BodyType { Lithe, Standard, Heavy };

// Proportions against an average fighter of 1: height scales every length, bulk the thickness of
// limbs and trunk, shoulders and hips the width of chest and pelvis.
struct Build {
    double Height = 1, Bulk = 1, Shoulders = 1, Hips = 1;
    BodyType Type = BodyType::Standard;
};

// One fighter's look, shared by the full figures of the fight and the portrait busts of the screens
// so that both show the same person.
struct FighterLook {
    const char* Code;
    const char* Name;  // the display name
    Rgb Skin, HairColour, Eyes;
    Rgb Costume, Trim;
    Hair HairStyle;
    Beard BeardStyle;
    Garb Clothes;
    bool Band = false;  // a headband
    bool Mask = false;  // cloth over the face from the nose down
    bool Crown = false;
    bool GlowingEyes = false;

    // Only the fight's full figures show these.
    Build Body;
    Rgb Legs, Feet, Hands;
    bool Sleeves = false;  // the costume covers the whole arm
    bool Gloves = false;   // hands in the glove colour; otherwise bare, with a wrap or cuff in it
    bool Barefoot = false;
    Projectile Shot;
    Rgb Energy, EnergyCore;
    Victory Win;
    StanceStyle Stance;
    PunchStyle Punch;
    KickStyle Kick;
    Rgb Outline;

    // Only the screens' busts show these; the bust's shoulders are drawn on their own scale.
    double BustShoulders = 1.0;
    Rgb BustBand{};      // the headband, crown or paint of the bust
    bool Paint = false;  // marks under the eyes in the bust band colour
    bool Scar = false;
};

// The nine, in roster order (n p s u m r g i t).
const std::array<FighterLook, 9>& FighterLooks();

}  // namespace assetgen
