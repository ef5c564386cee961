#pragma once
#include <string>

#include "platform/surface.h"

namespace talvara::platform {
// Writes a picture as PNG, or as a 24-bit BMP when the name ends in ".bmp"; throws ErrorReport.
void WriteImage(const Surface& picture, const std::string& path);
}  // namespace talvara::platform
