#pragma once
#include "platform/surface.h"

// Figures of the pictures the screens around the fights draw.
namespace talvara::asset_report {

// Share of a picture's pixels that read as black: no channel above 24 of 255.
double NearBlackShare(const platform::Surface& picture);

}  // namespace talvara::asset_report
