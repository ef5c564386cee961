#pragma once
#include "common/image.h"
#include "screens/raster.h"

namespace assetgen::screens {

inline constexpr Rgb Gold{236, 196, 96};
inline constexpr Rgb DeepGold{150, 100, 30};

// The option and continue screens' panel: dark lacquer with a patterned field, a double gold
// border and curled ornaments in the corners.
Image OrnamentalPanel(int width, int height);
// A gold rule across with a diamond in the middle.
void Flourish(Image& image, double centreX, double y, double halfWidth);
// A thin gold frame around a box, drawn just outside it.
void GoldFrame(Image& image, double x, double y, double w, double h, double radius);

}  // namespace assetgen::screens
