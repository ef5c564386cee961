#pragma once
#include <string>

#include "platform/surface.h"

namespace talvara {
// The screens' pictures, built into the program. Names are paths inside the pack, such as
// "form1/vs.bmp". An unknown or damaged picture ends the program with an error report.
const platform::Surface& ScreenPicture(const std::string& name);
bool HasScreenPicture(const std::string& name);
}  // namespace talvara
