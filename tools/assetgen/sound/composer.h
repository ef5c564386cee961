#pragma once
#include <vector>

#include "sound/midi_writer.h"
#include "sound/theme.h"

namespace assetgen::music {

// A whole piece from a theme: a tempo track, then lead, counter, harmony, bass and drums.
std::vector<midi::Track> Compose(const Theme& theme);

}  // namespace assetgen::music
