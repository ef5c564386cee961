#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/error_report.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_keys.h"

namespace talvara::platform {
namespace {

class SdlBackend : public Backend {
public:
    SdlBackend(const SdlOptions& options, Script script) : options_(options), script_(std::move(script)) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // A signal ends the game at once, as it would any program; there is nothing to save.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_JOYSTICK) != 0)
            throw ErrorReport(std::string("cannot start SDL: ") + SDL_GetError());
        start_ = SDL_GetTicks64();
    }

    ~SdlBackend() override {
        CloseSdlAudio();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    int64_t NowMs() override { return static_cast<int64_t>(SDL_GetTicks64() - start_); }
    int64_t ClockTicks() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    int64_t ClockTicksPerSecond() override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

    void PollInput(std::vector<InputEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                out.push_back({InputEvent::Kind::Quit, 0});
            } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                if (int code = VirtualKeyOf(e.key.keysym))
                    out.push_back(
                        {e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, code});
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                ShowLastFrame();
            }
        }
        const int64_t now = NowMs();
        while (!script_.Empty() && script_.NextTime() <= now) {
            ScriptEvent s = script_.Pop();
            if (s.Type == ScriptEvent::Kind::KeyDown || s.Type == ScriptEvent::Kind::KeyUp)
                out.push_back({s.Type == ScriptEvent::Kind::KeyDown ? InputEvent::Kind::KeyDown
                                                                    : InputEvent::Kind::KeyUp,
                               KeypadCode(s.Code, (SDL_GetModState() & KMOD_NUM) != 0)});
            else if (s.Type == ScriptEvent::Kind::Command)
                out.push_back({InputEvent::Kind::Command, s.Line, s.File});
            else if (s.Type == ScriptEvent::Kind::End)
                out.push_back({InputEvent::Kind::Quit, 0});
        }
    }

    void WaitUntil(int64_t deadlineMs) override {
        const int64_t target = std::min(deadlineMs, script_.NextTime());
        const int64_t wait = target == Never ? 250 : std::clamp<int64_t>(target - NowMs(), 0, 250);
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }

    void Present(const Surface& frame, PresentKind) override {
        if (!window_) CreateWindow();
        SDL_UpdateTexture(texture_, nullptr, frame.Pixels().data(), frame.Width() * 2);
        ShowLastFrame();
        AwaitRefresh();
    }

    bool SetDisplayMode() override {
        CreateWindow();
        return window_ != nullptr;
    }
    void RestoreDisplayMode() override {
        if (window_) SDL_HideWindow(window_);
    }
    void ShowCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void MessageBox(const std::string& title, const std::string& text) override {
        const SDL_MessageBoxButtonData ok{
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
        const SDL_MessageBoxData box{
            SDL_MESSAGEBOX_WARNING, window_, title.c_str(), text.c_str(), 1, &ok, nullptr};
        int pressed = 0;
        SDL_ShowMessageBox(&box, &pressed);
    }
    void Launch(const std::string& program) override { LaunchSdlProgram(program, options_.Windowed); }

    std::unique_ptr<SoundDevice> CreateSoundDevice() override { return CreateSdlSoundDevice(); }
    std::unique_ptr<MusicDevice> CreateMusicDevice() override { return CreateSdlMusicDevice(); }
    std::unique_ptr<Joystick> OpenJoystick() override { return OpenSdlJoystick(); }

private:
    void CreateWindow() {
        if (window_) return;
        const Uint32 flags = options_.Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
        const int w = options_.Windowed ? 2 * ScreenWidth : ScreenWidth;
        const int h = options_.Windowed ? 2 * ScreenHeight : ScreenHeight;
        window_ = SDL_CreateWindow(options_.WindowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) return;
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            refreshRate_ = mode.refresh_rate;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw ErrorReport(std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     ScreenWidth, ScreenHeight);
        if (!texture_) throw ErrorReport(std::string("cannot create the screen texture: ") + SDL_GetError());
        // Black until the game draws, rather than whatever the window system leaves there.
        const std::vector<uint16_t> black(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
        SDL_UpdateTexture(texture_, nullptr, black.data(), ScreenWidth * 2);
        ShowLastFrame();
    }

    // The texture keeps the last frame, so an uncovered window is drawn again without the game.
    void ShowLastFrame() {
        if (!renderer_) return;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // The fight loop has no other brake than the present waiting for the display. Where vsync is
    // not honoured (software rendering, some virtual machines) the wait is kept here instead. With a
    // working vsync the present has already waited and nothing more is spent here.
    void AwaitRefresh() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const Uint64 period = SDL_GetPerformanceFrequency() / static_cast<Uint64>(refreshRate_);
        if (now < nextRefresh_) {
            SDL_Delay(static_cast<Uint32>((nextRefresh_ - now) * 1000 / SDL_GetPerformanceFrequency()));
            while (SDL_GetPerformanceCounter() < nextRefresh_) {
            }
        }
        nextRefresh_ = std::max(now, nextRefresh_) + period;
    }

    SdlOptions options_;
    Script script_;
    Uint64 start_ = 0;
    int refreshRate_ = 60;
    Uint64 nextRefresh_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options, Script script) {
    return std::make_unique<SdlBackend>(options, std::move(script));
}

}  // namespace talvara::platform
