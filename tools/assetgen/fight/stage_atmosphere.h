#pragma once
#include "common/image.h"

namespace assetgen::fight {

// A stage's own air over the one sky and floor every stage shares: a veil of its colour over the
// sky (dithered, since the layer has only a colour key), the same colour deepening with distance
// over the scenery, and the scenery's foot fading into the haze that the floor's far edge shows.
struct Mood {
    Rgb Veil;           // the air's colour
    double Sky;         // how thick the veil is over the sky at the horizon, 0 to 1
    double Scenery;     // how far the scenery's top takes on the air's colour, 0 to 1
    Rgb FloorHaze;      // the far edge of this stage's floor
};
void ApplyMood(Image& backdrop, const Mood& mood);

// The haze the floors fade into at their far edge; the shared floor's is neutral.
constexpr Rgb SharedFloorHaze{146, 140, 134};
constexpr Rgb SandFloorHaze{236, 206, 160};
constexpr Rgb FlagstoneFloorHaze{120, 90, 110};

}  // namespace assetgen::fight
