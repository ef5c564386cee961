#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/pads.h"

namespace talvara::platform {

// Pads through SDL. Those SDL knows as game controllers are read by their layout (left stick and
// D-pad as the axes, buttons by their place: A 0, B 1, X 2, Y 3, Back 4, Guide 5, Start 6 ...); any
// other device as a raw joystick (axes 0 and 1, hat 0, buttons by number). Mappings come from SDL's
// own database, then `gamecontrollerdb.txt` in `mappingsFolder`, then SDL_GAMECONTROLLERCONFIG, each
// over the one before.
class SdlPads : public PadPort {
public:
    explicit SdlPads(const std::string& mappingsFolder);
    ~SdlPads() override;

    std::vector<PadInfo> Connected() override;
    bool Read(int instance, PadState& state) override;

private:
    struct Opened {
        SDL_GameController* Controller = nullptr;  // or else
        SDL_Joystick* Joystick = nullptr;
        PadInfo Info;
    };
    void Close(Opened& pad);

    std::map<SDL_JoystickID, Opened> opened_;  // by instance, which SDL gives in plug order
    bool started_ = false;
};

}  // namespace talvara::platform
