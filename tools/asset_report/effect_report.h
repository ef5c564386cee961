#pragma once
#include <vector>

#include "sound_measures.h"

namespace talvara::asset_report {
// Prints how each effect unfolds: loudness, crest, attack, decay, timbre, clean edges, and how a
// quick repeat of it stands apart from the first.
void ReportEffectShapes(const std::vector<Effect>& effects);
}  // namespace talvara::asset_report
