#pragma once
#include <memory>
#include <string>

#include "platform/devices.h"

namespace talvara::platform {
std::unique_ptr<SoundDevice> CreateSdlSoundDevice();  // nullptr when no audio device opens
std::unique_ptr<MusicDevice> CreateSdlMusicDevice();
std::unique_ptr<Joystick> OpenSdlJoystick();  // the first attached joystick, or nullptr
// Sticks and pads are read only while the game is in front, as foreground devices. SDL's own hint for
// background joystick events lifts the rule, for players who want it and for windowless tests.
bool SdlGameInFront();
// Starts `program` from the current directory, else from the program folder; throws ErrorReport.
void LaunchSdlProgram(const std::string& program, bool windowed);
}  // namespace talvara::platform
