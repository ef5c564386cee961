#pragma once
#include <string>

#include "platform/surface.h"

// Figures of the pictures the screens around the fights draw, and of the fight's HUD.
namespace talvara::asset_report {

// Share of a picture's pixels that read as black: no channel above 24 of 255.
double NearBlackShare(const platform::Surface& picture);

// The standard deviation of the picture's brightness (0 to 255): how far its tones spread, so
// how well a shape can stand out of it.
double BrightnessSpread(const platform::Surface& picture);

// Mean brightness step between neighbouring pixels: how much edge and detail a picture shows.
double EdgeDetail(const platform::Surface& picture);

// The spread between the picture's darkest and brightest tones: the 95th less the 5th percentile
// of its brightness (0 to 255). A flat-lit picture keeps its tones in a narrow middle band.
double ValueRange(const platform::Surface& picture);

// Share of the pixels in the two-pixel ring just outside the box that read as gold.
double GoldRingShare(const platform::Surface& picture, int x, int y, int width, int height);

// How far (RGB distance, 0 to 441) the mean colour of the damage strip's leading `edge` columns
// at both ends lies from the mean of its middle: the fresh damage's own colour.
double LeadingEdgeContrast(const platform::Surface& strip, int edge);

// The widest gap in pixels between the ink of the tens and the ones digits, over every clock
// reading, with the tens drawn at `tensX` and the ones at `onesX`; digit d is columns 27d to
// 27d + 26, rows 2 to 23.
int WidestClockGap(const platform::Surface& digits, int tensX, int onesX);

// Prints the figures above for the built pictures (`dir`, the program folder) and the screens'.
void ReportScreenFigures(const std::string& dir);

}  // namespace talvara::asset_report
