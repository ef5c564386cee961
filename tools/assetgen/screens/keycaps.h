#pragma once
#include <string>

#include "common/image.h"

namespace assetgen::screens {

// A key cap seen from above, its label from a real font; `label` may hold two lines split by '\n'.
void DrawKeycap(Image& image, double x, double y, double w, double h, const std::string& label);
// A short caption in the plain font, left-aligned at x, centred on y.
void DrawCaption(Image& image, const std::string& text, double x, double y, int size, Rgb colour);

}  // namespace assetgen::screens
