#pragma once
#include <memory>

#include "platform/devices.h"

namespace talvara::platform::web {

// The fight's music on the page: each MIDI piece of the program folder was rendered at build time
// with FluidSynth and the desktop's soundfont into music/<piece>.ogg beside the page, which plays
// it with the desktop's command rule (music_player_state.h).
std::unique_ptr<MusicDevice> CreateWebMusicDevice();

}  // namespace talvara::platform::web
