/*
 * Turns DisplaySettings into an SDL window and renderer and keeps them in step afterwards.
 * SdlDisplay holds its own copy of the settings plus a separate fullscreen flag: the constructor
 * fixes the starting mode, CreateWindow and CreateRenderer build from the copy, and Apply changes
 * scale, scaling and vsync later without touching fullscreen. HandleKey takes the toggle keys out
 * of the event stream and flips the mode through SetFullscreen, which reports each successful
 * switch to the `switched` callback.
 */
#include "platform/sdl/sdl_display.h"

#include <iostream>

#include "platform/backend.h"

namespace talvara::platform {

// The copy in display_ keeps wanted.Fullscreen as given; only fullscreen_ tracks the live mode, so
// the two can differ from the start.
SdlDisplay::SdlDisplay(const DisplaySettings& wanted, bool forceWindow,
                       std::function<void(const DisplaySettings&)> switched)
    : display_(wanted), fullscreen_(wanted.Fullscreen && !forceWindow), switched_(std::move(switched)) {}

SDL_Window* SdlDisplay::CreateWindow(const char* title, Uint32 extraFlags) const {
    // Fullscreen takes the desktop's mode; the window behind it keeps the game's own size.
    const int scale = fullscreen_ ? 1 : display_.WindowScale;
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | extraFlags;
    // With WindowScale 3 and not fullscreen, the window asks for 3 * ScreenWidth by 3 *
    // ScreenHeight.
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * ScreenWidth,
                            scale * ScreenHeight, flags);
}

SDL_Point SdlDisplay::WindowSize() const {
    // Same rule as CreateWindow, so in fullscreen this gives the unscaled size rather than the
    // window's scaled one.
    const int scale = fullscreen_ ? 1 : display_.WindowScale;
    return {scale * ScreenWidth, scale * ScreenHeight};
}

SDL_Renderer* SdlDisplay::CreateRenderer(SDL_Window* window) const {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, display_.Vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // If the first renderer cannot be made, a software one without vsync is tried; the result can
    // still be null.
    return renderer ? renderer : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void SdlDisplay::ApplyScaling(SDL_Renderer* renderer) const {
    SDL_RenderSetIntegerScale(renderer, display_.IntegerScaling ? SDL_TRUE : SDL_FALSE);
}

void SdlDisplay::Apply(const DisplaySettings& wanted, SDL_Window* window, SDL_Renderer* renderer) {
    // Worked out before the scale is overwritten, because the comparison needs the old value.
    const bool resize = wanted.WindowScale != display_.WindowScale;
    display_.WindowScale = wanted.WindowScale;
    display_.IntegerScaling = wanted.IntegerScaling;
    display_.Vsync = wanted.Vsync;
    // In fullscreen the new scale is only stored; SetFullscreen applies it when the window comes
    // back.
    if (window && resize && !fullscreen_) {
        SDL_SetWindowSize(window, display_.WindowScale * ScreenWidth, display_.WindowScale * ScreenHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (!renderer) return;
    ApplyScaling(renderer);
    // A failed vsync change is only logged; display_.Vsync keeps the wanted value regardless.
    if (SDL_RenderSetVSync(renderer, display_.Vsync ? 1 : 0) != 0)
        std::cerr << "talvara: cannot turn vsync " << (display_.Vsync ? "on" : "off") << ": "
                  << SDL_GetError() << std::endl;
}

bool SdlDisplay::HandleKey(const SDL_Event& event, SDL_Window* window) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keysym& key = event.key.keysym;
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    // F11 key-ups are always consumed; an Enter key-up is consumed once after an Alt+Enter press,
    // so the game never sees the release of an Enter whose press it never got.
    if (event.type == SDL_KEYUP) {
        if (key.scancode == SDL_SCANCODE_F11) return true;
        if (!enter || !swallowEnterUp_) return false;
        swallowEnterUp_ = false;
        return true;
    }
    const bool altEnter = enter && (key.mod & KMOD_ALT);
    if (key.scancode != SDL_SCANCODE_F11 && !altEnter) return false;
    if (altEnter) swallowEnterUp_ = true;
    // Auto-repeats are consumed without toggling again, and without a window the key is still
    // eaten.
    if (!event.key.repeat && window) SetFullscreen(window, !fullscreen_);
    return true;
}

void SdlDisplay::SetFullscreen(SDL_Window* window, bool fullscreen) {
    // On failure fullscreen_ is left as it was and the callback does not hear of it.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::cerr << "talvara: cannot switch " << (fullscreen ? "to fullscreen" : "to a window") << ": "
                  << SDL_GetError() << std::endl;
        return;
    }
    fullscreen_ = fullscreen;
    // Coming back to a window restores the scaled size and recentres it.
    if (!fullscreen) {
        SDL_SetWindowSize(window, display_.WindowScale * ScreenWidth, display_.WindowScale * ScreenHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (!switched_) return;
    // The listener gets the current settings with Fullscreen set to the new mode; display_ itself
    // is not changed.
    DisplaySettings shown = display_;
    shown.Fullscreen = fullscreen;
    switched_(shown);
}

}  // namespace talvara::platform
