/*
 * Gives the SDL device entry points their do-nothing forms: a sound device whose every buffer
 * request yields nullptr, a music device that ignores every command, no joystick, and a program
 * launch that always throws ErrorReport naming the program.
 */
#include "platform/sdl/sdl_devices.h"

#include "platform/error_report.h"

namespace talvara::platform {
namespace {
class NoSound : public SoundDevice {
    std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat&, const uint8_t*, size_t) override { return nullptr; }
};
class NoMusic : public MusicDevice {
    void Command(const std::string&, const std::string&) override {}
};
}  // namespace
std::unique_ptr<SoundDevice> CreateSdlSoundDevice() { return std::make_unique<NoSound>(); }
std::unique_ptr<MusicDevice> CreateSdlMusicDevice() { return std::make_unique<NoMusic>(); }
std::unique_ptr<Joystick> OpenSdlJoystick() { return nullptr; }
void LaunchSdlProgram(const std::string& program, bool) { throw ErrorReport("cannot start " + program); }
}  // namespace talvara::platform
