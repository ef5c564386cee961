/*
 * Finds, opens and reads pads through SDL's game controller layer, with plain joysticks as the
 * fallback. The constructor starts the subsystem and layers on extra mappings; Connected, polled
 * by the caller, drops pads that have gone, opens new ones and keeps them in opened_ by instance
 * id; Read turns one of those into a PadState of axes from 0 to 65535 and a button bitmask. A pad
 * is readable only after a Connected call has opened it, and if the subsystem did not start, no
 * pad ever appears.
 */
#include "platform/sdl/sdl_pads.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/sdl/sdl_devices.h"

namespace talvara::platform {
namespace {
// Widened before adding so Sint16 cannot overflow: -32768 becomes 0, 0 becomes 32768, 32767
// becomes 65535.
int32_t Unsigned(Sint16 axis) {
    return int32_t{axis} + 32768;
}
// The D-pad wins over the stick where it is held.
void ApplyDirections(bool left, bool right, bool up, bool down, PadState& state) {
    if (left) state.X = 0;
    // Right is tested after left, so holding both gives 65535; likewise down wins over up.
    if (right) state.X = 65535;
    if (up) state.Y = 0;
    if (down) state.Y = 65535;
}
}  // namespace

SdlPads::SdlPads(const std::string& mappingsFolder) {
    // On failure started_ stays false, so Connected returns nothing and the destructor does not
    // quit the subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "talvara: pads cannot be used: " << SDL_GetError() << std::endl;
        return;
    }
    started_ = true;
    const std::string database = mappingsFolder + "/gamecontrollerdb.txt";
    std::error_code error;
    // An empty folder or a missing file is skipped quietly; a file SDL rejects is logged and
    // construction goes on.
    if (!mappingsFolder.empty() && std::filesystem::exists(database, error) &&
        SDL_GameControllerAddMappingsFromFile(database.c_str()) < 0)
        std::cerr << "talvara: " << database << ": " << SDL_GetError() << std::endl;
    // SDL read the variable at its start; read again, its mappings go over the file's.
    if (const char* variable = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
        // The variable may carry several mappings, one per line; blank lines are skipped and each
        // rejected line is logged without stopping the rest.
        std::istringstream lines(variable);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && SDL_GameControllerAddMapping(line.c_str()) < 0)
                std::cerr << "talvara: SDL_GAMECONTROLLERCONFIG: " << SDL_GetError() << std::endl;
    }
}

SdlPads::~SdlPads() {
    // Every handle is closed before the subsystem is shut down.
    for (auto& [instance, pad] : opened_) Close(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::Close(Opened& pad) {
    if (pad.Controller) SDL_GameControllerClose(pad.Controller);
    if (pad.Joystick) SDL_JoystickClose(pad.Joystick);
    // Resetting clears both pointers so the entry holds no closed handle.
    pad = {};
}

std::vector<PadInfo> SdlPads::Connected() {
    if (!started_) return {};
    // Refreshes SDL's joystick state so the attachment checks below are current.
    SDL_JoystickUpdate();
    // Pads SDL no longer knows or that are detached are closed and erased before new ones are
    // looked for.
    for (auto it = opened_.begin(); it != opened_.end();) {
        SDL_Joystick* device = SDL_JoystickFromInstanceID(it->first);
        if (device && SDL_JoystickGetAttached(device)) {
            ++it;
            continue;
        }
        Close(it->second);
        it = opened_.erase(it);
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        // A negative id means SDL could not name this index, and known instances are skipped so
        // each device is opened once.
        if (instance < 0 || opened_.count(instance)) continue;
        Opened pad;
        if (SDL_IsGameController(index)) pad.Controller = SDL_GameControllerOpen(index);
        // Falls back to a raw joystick when the device is no controller or opening it as one
        // fails; if neither opens, it is tried again on the next call.
        if (!pad.Controller) pad.Joystick = SDL_JoystickOpen(index);
        if (!pad.Controller && !pad.Joystick) continue;
        // 33 bytes: 32 hex digits of the GUID plus the terminator.
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        const char* name =
            pad.Controller ? SDL_GameControllerName(pad.Controller) : SDL_JoystickName(pad.Joystick);
        pad.Info = {instance, guid, name ? name : ""};
        opened_.emplace(instance, pad);
    }
    std::vector<PadInfo> connected;
    // The map's order, so the list runs by instance id from lowest to highest.
    for (const auto& [instance, pad] : opened_) connected.push_back(pad.Info);
    return connected;
}

bool SdlPads::Read(int instance, PadState& state) {
    // In the background the call returns false and leaves `state` untouched.
    if (!SdlGameInFront()) return false;
    const auto found = opened_.find(instance);
    if (found == opened_.end()) return false;
    const Opened& pad = found->second;
    SDL_JoystickUpdate();
    // Filled apart from `state`, which is written only at the end, so a detached pad leaves the
    // caller's value as it was.
    PadState read;
    if (SDL_GameController* c = pad.Controller) {
        if (!SDL_GameControllerGetAttached(c)) return false;
        read.X = Unsigned(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
        read.Y = Unsigned(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        // Bit b is SDL button b, capped at 32 to fit the mask.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
            if (SDL_GameControllerGetButton(c, SDL_GameControllerButton(b))) read.Buttons |= 1u << b;
        // Applied after the stick is read, so a held D-pad direction replaces the stick's value on
        // that axis.
        ApplyDirections(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                        SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                        SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP),
                        SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN), read);
    } else {
        SDL_Joystick* j = pad.Joystick;
        if (!SDL_JoystickGetAttached(j)) return false;
        // With fewer than two axes X and Y keep PadState's defaults.
        if (SDL_JoystickNumAxes(j) >= 2) {
            read.X = Unsigned(SDL_JoystickGetAxis(j, 0));
            read.Y = Unsigned(SDL_JoystickGetAxis(j, 1));
        }
        for (int b = 0; b < SDL_JoystickNumButtons(j) && b < 32; ++b)
            if (SDL_JoystickGetButton(j, b)) read.Buttons |= 1u << b;
        // Only the first hat is read.
        if (SDL_JoystickNumHats(j) > 0) {
            const Uint8 hat = SDL_JoystickGetHat(j, 0);
            ApplyDirections(hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN,
                            read);
        }
    }
    state = read;
    return true;
}

}  // namespace talvara::platform
