#pragma once
#include <string>

namespace talvara::asset_report {
// Prints the figures of the fighters' cells against each other and of the stage layers.
void ReportFightArt(const std::string& dir);
}  // namespace talvara::asset_report
