#pragma once
#include <SDL.h>

#include <functional>

#include "platform/display_settings.h"

namespace talvara::platform {

// The window's display options as the game hands them in: fullscreen, or a window of 1 to 4 times
// 640 x 480 that the player may resize; the frame fitted or scaled by whole numbers, nearest
// neighbour either way; vsync. Alt+Enter and F11 switch between fullscreen and the window at any
// time, and `switched` hears of each switch. None of it touches the game's pace, which its own
// clock keeps.
class SdlDisplay {
public:
    // `forceWindow`: this run opens in a window (--windowed) whatever `wanted` says.
    SdlDisplay(const DisplaySettings& wanted, bool forceWindow,
               std::function<void(const DisplaySettings&)> switched = {});

    // The game's window, with SDL window flags of the caller's besides the display's own.
    SDL_Window* CreateWindow(const char* title, Uint32 extraFlags = 0) const;
    bool Fullscreen() const { return fullscreen_; }
    // The window's size when it is not fullscreen.
    SDL_Point WindowSize() const;
    SDL_Renderer* CreateRenderer(SDL_Window* window) const;
    // After the logical size is set.
    void ApplyScaling(SDL_Renderer* renderer) const;
    // Window scale, scaling and vsync, into the window and renderer there are (either may be null
    // before the first frame; they are made with these then). Fullscreen stays as it is.
    void Apply(const DisplaySettings& wanted, SDL_Window* window, SDL_Renderer* renderer);
    // True when `event` is one of the switching keys (the key down, or its key up), which the game
    // then never sees.
    bool HandleKey(const SDL_Event& event, SDL_Window* window);

private:
    void SetFullscreen(SDL_Window* window, bool fullscreen);

    DisplaySettings display_;
    bool fullscreen_;
    bool swallowEnterUp_ = false;
    std::function<void(const DisplaySettings&)> switched_;
};

}  // namespace talvara::platform
