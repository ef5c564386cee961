#pragma once
#include "common/image.h"

namespace assetgen::fight {

// The shared sky's plain colour at a screen row: the cloudless deep blue above that every stage's
// own sky starts from, so the two meet without an edge wherever a backdrop takes over.
Rgb SharedSkyAt(int screenRow);
// The shared sky's clouds are gone by this screen row; a stage's own sky may begin below it.
constexpr int SharedCloudsEnd = 118;

// A stage's time of day over the one sky and floor every stage shares. Below `SkyFrom` the
// backdrop paints its own sky, turning from the shared sky's colour to its horizon; the sun (or
// the glow that lights the place) sits at `Light` and lights the scenery's edges that face it;
// distance takes on the air's colour, and the scenery's foot fades into the floor's haze.
struct TimeOfDay {
    int SkyFrom;        // layer row where the stage's own sky begins (the shared sky shows above)
    Rgb Zenith;         // the stage's sky a little below SkyFrom
    Rgb Horizon;        // the stage's sky at the horizon
    Rgb Air;            // the colour distance takes on
    double Haze;        // how far the furthest scenery takes on the air, 0 to 1
    Rgb Sun;            // the light's colour
    double SunX, SunY;  // where the light comes from, in layer pixels (may lie outside)
    double SunGlow;     // the radius of its glow in the sky
    Rgb Shade;          // the scenery's colour is multiplied by this (the light's tint)
    double Rim;         // how strongly the edges facing the light catch it, 0 to 1
    Rgb FloorHaze;      // the far edge of this stage's floor
};
// Call on the finished scenery, whose sky is still a hole (black).
void LightStage(Image& backdrop, const TimeOfDay& time);

// The haze the floors fade into at their far edge; the shared floor's is neutral.
constexpr Rgb SharedFloorHaze{146, 140, 134};
constexpr Rgb SandFloorHaze{236, 206, 160};
constexpr Rgb FlagstoneFloorHaze{120, 90, 110};

}  // namespace assetgen::fight
