#include <SDL.h>

#include "platform/sdl/sdl_devices.h"

namespace talvara::platform {

bool SdlGameInFront() {
    return SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE) || SDL_GetKeyboardFocus();
}

namespace {

// Kept by instance id rather than by pointer, so that a device SDL has already let go of (at its
// shut-down) is never touched.
class SdlJoystick : public Joystick {
public:
    explicit SdlJoystick(SDL_Joystick* device) : id_(SDL_JoystickInstanceID(device)) {}
    ~SdlJoystick() override { CloseDevice(); }

    bool Acquire() override {
        if (!SdlGameInFront()) return false;
        SDL_JoystickUpdate();
        if (Attached()) return true;
        // Plugged in again, the stick comes back under a new instance id.
        CloseDevice();
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_Joystick* device = SDL_JoystickOpen(index)) {
                id_ = SDL_JoystickInstanceID(device);
                return true;
            }
        }
        return false;
    }

    bool Read(JoystickState& state) override {
        if (!SdlGameInFront()) return false;
        SDL_JoystickUpdate();
        if (!Attached()) return false;
        SDL_Joystick* device = SDL_JoystickFromInstanceID(id_);
        state.X = SDL_JoystickGetAxis(device, 0) + 32768;
        state.Y = SDL_JoystickGetAxis(device, 1) + 32768;
        state.Button0 = SDL_JoystickGetButton(device, 0);
        state.Button1 = SDL_JoystickGetButton(device, 1);
        return true;
    }

private:
    bool Attached() const {
        SDL_Joystick* device = SDL_JoystickFromInstanceID(id_);
        return device && SDL_JoystickGetAttached(device);
    }

    void CloseDevice() {
        if (SDL_Joystick* device = SDL_JoystickFromInstanceID(id_)) SDL_JoystickClose(device);
        id_ = -1;
    }

    SDL_JoystickID id_;
};

}  // namespace

std::unique_ptr<Joystick> OpenSdlJoystick() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_Joystick* device = SDL_JoystickOpen(index)) return std::make_unique<SdlJoystick>(device);
    return nullptr;
}

}  // namespace talvara::platform
