#pragma once
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/display_settings.h"
#include "platform/script.h"

namespace talvara::platform {

struct SdlOptions {
    bool Windowed = false;  // a window instead of the full screen, whatever `Display` says
    std::string WindowTitle = "Talvara";
    // Prints at exit the latency from each key and pad event to the frame that shows it, and
    // the CPU each frame costs.
    bool LatencyReport = false;
    DisplaySettings Display{};
    // Where the player's own pad mappings (gamecontrollerdb.txt) lie; empty for none.
    std::string PadMappingsFolder{};
};

// The real machine: one window with the 640 x 480 frame scaled (see SdlDisplay), SDL2_mixer for effects and
// MIDI music through FluidSynth, SDL's joystick API, message boxes and companion processes.
// A script, if given, is played against the real clock.
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options, Script script);

}  // namespace talvara::platform
