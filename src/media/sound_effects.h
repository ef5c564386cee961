#pragma once
#include <memory>
#include <string>

#include "platform/devices.h"

namespace talvara {

// Reads the WAV file `FichierSon` (from the current directory, else the program folder), creates a
// fresh buffer for its samples and puts it in the slot `Buffer`. The buffer the slot held before
// plays on to its end. Throws ErrorReport naming the file and the problem.
void LoadWaveToDSB(const std::string& FichierSon, platform::SoundDevice& DSound,
                   std::shared_ptr<platform::SoundBuffer>& Buffer);

}  // namespace talvara
