#pragma once
#include "common/image.h"

namespace assetgen::fight {
// The five places behind the fighters, 720 x 250 each; the horizon lies near row 240, behind the
// ground layer's top edge.
Image PaintMothwood();        // misty pine forest
Image PaintMountainTemple();  // snowy peaks and a temple
Image PaintCitadel();         // a crimson castle at dusk
Image PaintEmberWastes();     // a volcano and rock spires
Image PaintDesertRuins();     // dunes, columns and palms
}  // namespace assetgen::fight
