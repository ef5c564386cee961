#pragma once
#include "common/image.h"

namespace assetgen::fight {
// The five places behind the fighters, 720 x 250 each, each at its own time of day; the horizon
// lies near row 240, behind the ground layer's top edge.
Image PaintMothwood();        // misty forest in the morning
Image PaintMountainTemple();  // snowy peaks and a temple in the afternoon
Image PaintCitadel();         // a crimson castle at dusk
Image PaintEmberWastes();     // a volcano and rock spires at night, lit by the lava
Image PaintDesertRuins();     // dunes, columns and palms in the noon heat
}  // namespace assetgen::fight
