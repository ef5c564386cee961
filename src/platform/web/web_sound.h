#pragma once
#include <functional>
#include <memory>

#include "platform/devices.h"

namespace talvara::platform::web {

// Effects through Web Audio: each buffer's samples go to the page once, and each Play starts them
// on a source node of its own, so that no effect cuts another short (as the desktop's mixer adds
// channels). The page counts the starts with the game's clock (`nowMs`) for the tests.
std::unique_ptr<SoundDevice> CreateWebSoundDevice(std::function<int64_t()> nowMs);

}  // namespace talvara::platform::web
