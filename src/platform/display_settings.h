#pragma once

namespace talvara::platform {

// How the window shows the 640 x 480 frame. The game keeps these in the player's settings file and
// hands them to the backend; the backend tells the game when the player switches them itself.
struct DisplaySettings {
    bool Fullscreen = true;
    int WindowScale = 2;  // the window is this many times 640 x 480
    bool IntegerScaling = false;
    bool Vsync = true;
    bool operator==(const DisplaySettings&) const = default;
};

}  // namespace talvara::platform
