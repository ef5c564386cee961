#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/error_report.h"
#include "platform/frame_pacer.h"
#include "platform/latency_report.h"
#include "platform/script_input.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_devices.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_pads.h"

namespace talvara::platform {
namespace {

// Without a display SDL falls back to drivers that draw nowhere, and the game would wait for ever
// for keys from a window nobody sees. Chosen on purpose (SDL_VIDEODRIVER), as tests do, they run.
// An X window shows what lay beneath it until it is first drawn; a black background fills it at once.
// `mapNow` shows it too, without waiting, as SDL would, for the window manager to answer.
bool BlackUntilDrawn(SDL_Window* window, bool mapNow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
    if (mapNow) XMapRaised(display, info.info.x11.window);
    XFlush(display);
    return true;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

bool IsPadEvent(Uint32 type) {
    return type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERBUTTONUP || type == SDL_JOYBUTTONDOWN ||
           type == SDL_JOYBUTTONUP || type == SDL_JOYHATMOTION;
}

bool DrawsNowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return invisible && !std::getenv("SDL_VIDEODRIVER");
}

// Wayland cannot be reached without a runtime folder (unless its display is a path of its own), and
// trying it anyway makes libwayland print an error of its own before the game's clear message.
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && display[0] == '/') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat folder {};
    return runtime && runtime[0] == '/' && ::stat(runtime, &folder) == 0 && S_ISDIR(folder.st_mode);
}

bool VideoDriverChosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

class SdlBackend : public Backend {
public:
    SdlBackend(const SdlOptions& options, Script script)
        : options_(options),
          script_(std::move(script)),
          display_(options.Display, options.Windowed, [this](const DisplaySettings& shown) { DisplaySwitched(shown); }) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // A signal ends the game at once, as it would any program; there is nothing to save.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const bool onlyX11 = !VideoDriverChosen() && !WaylandReachable();
        if (onlyX11) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
        const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
        if (!started && !onlyX11) throw ErrorReport(std::string("cannot start SDL: ") + SDL_GetError());
        if (!started || DrawsNowhere()) {
            SDL_Quit();
            throw ErrorReport(
                "no display to show on (DISPLAY and WAYLAND_DISPLAY are not set, or their display does not "
                "answer); talvara --headless runs without one");
        }
        start_ = SDL_GetTicks64();
        clockStart_ = SDL_GetPerformanceCounter();
        if (options.LatencyReport) latency_.emplace();
    }

    ~SdlBackend() override {
        if (latency_) std::cout << latency_->Summary(1000.0 / refreshRate_) << std::flush;
        pads_.reset();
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
            if (display_.HandleKey(e, window_)) {
                ShowLastFrame();
            } else if (e.type == SDL_QUIT) {
                out.push_back({InputEvent::Kind::Quit, 0});
            } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                if (int code = VirtualKeyOf(e.key.keysym)) {
                    out.push_back(
                        {e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, code});
                    if (!e.key.repeat) NoteInputAt(e.common.timestamp);
                }
            } else if (IsPadEvent(e.type)) {
                NoteInputAt(e.common.timestamp);
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                ShowLastFrame();
            } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                textureHoldsFlip_ = false;
            }
        }
        const int64_t now = NowMs();
        while (!script_.Empty() && script_.NextTime() <= now) {
            ScriptEvent s = script_.Pop();
            if ((s.Type == ScriptEvent::Kind::KeyDown || s.Type == ScriptEvent::Kind::KeyUp) && latency_)
                latency_->EventArrived(static_cast<double>(s.TimeMs));
            if (auto input = RealTimeInputOf(s, (SDL_GetModState() & KMOD_NUM) != 0)) out.push_back(*input);
        }
    }

    void WaitUntil(int64_t deadlineMs) override {
        const int64_t target = std::min(deadlineMs, script_.NextTime());
        const int64_t wait = target == Never ? 250 : std::clamp<int64_t>(target - NowMs(), 0, 250);
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }

    void Present(const Surface& frame, PresentKind kind) override {
        if (!window_) CreateWindow();
        SDL_UpdateTexture(texture_, nullptr, frame.Pixels().data(), frame.Width() * 2);
        textureHoldsFlip_ = kind == PresentKind::Flip;
        const Uint64 called = SDL_GetPerformanceCounter();
        ShowLastFrame();
        // Keys of the menus and the pause are no fight's controls.
        if (latency_ && kind != PresentKind::Flip) latency_->DropPending();
        AwaitRefresh(called, false);
    }

    // Only the rows that changed since the last flip go into the texture, when it holds that flip.
    void PresentFlip(const Surface& frame, const FlipFacts& flip) override {
        const Uint64 called = SDL_GetPerformanceCounter();
        // The thread's CPU clock is a system call: read only for the report.
        const double cpuCalled = latency_ ? ThreadCpuMs() : 0;
        if (!window_) CreateWindow();
        if (!textureHoldsFlip_) {
            SDL_UpdateTexture(texture_, nullptr, frame.Pixels().data(), frame.Width() * 2);
        } else {
            for (const RowSpan& rows : flip.ChangedRows) {
                const SDL_Rect band{0, rows.First, frame.Width(), rows.Last - rows.First};
                SDL_UpdateTexture(texture_, &band, frame.Row(rows.First), frame.Width() * 2);
            }
        }
        textureHoldsFlip_ = true;
        ShowLastFrame();
        if (latency_) {
            latency_->FrameShown(ClockMs(), flip.ShowsNewPass);
            const double cpuShown = ThreadCpuMs();
            const double wallMs = static_cast<double>(SDL_GetPerformanceCounter() - called) * 1e3 /
                                  static_cast<double>(SDL_GetPerformanceFrequency());
            latency_->FrameCost(cpuCalled - cpuAtWake_, cpuShown - cpuCalled, wallMs);
        }
        AwaitRefresh(called, true);
    }

    void Reach(const Milestone& reached) override { script_.Reach(reached, NowMs()); }

    bool SetDisplayMode() override {
        CreateWindow();
        return window_ != nullptr;
    }
    void RestoreDisplayMode() override {
        if (window_) SDL_HideWindow(window_);
    }
    void ShowCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void MessageBox(const std::string& title, const std::string& text) override {
        if (ShowShapedMessageBox(window_, title, text)) return;
        const SDL_MessageBoxButtonData ok{
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
        const SDL_MessageBoxData box{
            SDL_MESSAGEBOX_WARNING, window_, title.c_str(), text.c_str(), 1, &ok, nullptr};
        int pressed = 0;
        SDL_ShowMessageBox(&box, &pressed);
    }
    void Launch(const std::string& program) override { LaunchSdlProgram(program, options_.Windowed); }

    std::unique_ptr<SoundDevice> CreateSoundDevice() override {
        if (auto device = CreateSdlSoundDevice()) return device;
        throw ErrorReport(std::string("no sound device to play the fight on (") + SDL_GetError() +
                          "); to play without sound, start the game with SDL_AUDIODRIVER=dummy");
    }
    std::unique_ptr<MusicDevice> CreateMusicDevice() override { return CreateSdlMusicDevice(); }
    // The joystick starts with the first look for one: the companion programs never look, and start sooner.
    std::unique_ptr<Joystick> OpenJoystick() override {
        if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return nullptr;
        return OpenSdlJoystick();
    }
    void ApplyDisplay(const DisplaySettings& wanted) override {
        display_.Apply(wanted, window_, renderer_);
        pacer_.Reset();
        ShowLastFrame();
    }
    PadPort& Pads() override {
        if (!pads_) pads_ = std::make_unique<SdlPads>(options_.PadMappingsFolder);
        return *pads_;
    }

private:
    void CreateWindow() {
        if (window_) return;
        const SDL_Point size = display_.WindowSize();
        const auto open = [&](Uint32 extra) {
            return display_.CreateWindow(options_.WindowTitle.c_str(), SDL_WINDOW_HIDDEN | extra);
        };
        // A plain window is up in a few ms, the renderer's own takes a few hundred to set up: a black
        // plain one covers the screen meanwhile, where the window system lets us paint it so.
        SDL_Window* cover = OpenCover(size.x, size.y);
        // Under X, made for OpenGL at once: the renderer would otherwise make the window anew, and
        // what lies beneath would show for a moment.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) window_ = open(SDL_WINDOW_OPENGL);
        if (!window_) window_ = open(0);
        if (window_) SetUpRenderer();
        if (cover) SDL_DestroyWindow(cover);
    }

    // Borderless, over the whole screen (or where the window will be), outside the window manager's
    // care so that it shows at once and takes no focus.
    SDL_Window* OpenCover(int w, int h) const {
        SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
        if (display_.Fullscreen() && SDL_GetDisplayBounds(0, &place) != 0) return nullptr;
        SDL_Window* cover = SDL_CreateWindow("", place.x, place.y, place.w, place.h,
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP);
        if (cover && !BlackUntilDrawn(cover, true)) SDL_DestroyWindow(std::exchange(cover, nullptr));
        return cover;
    }

    void SetUpRenderer() {
        BlackUntilDrawn(window_, false);
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            refreshRate_ = mode.refresh_rate;
        pacer_ = FramePacer(static_cast<int64_t>(SDL_GetPerformanceFrequency()), refreshRate_);
        renderer_ = display_.CreateRenderer(window_);
        if (!renderer_) throw ErrorReport(std::string("cannot draw into the window: ") + SDL_GetError());
        SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight);
        display_.ApplyScaling(renderer_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     ScreenWidth, ScreenHeight);
        if (!texture_) throw ErrorReport(std::string("cannot create the screen texture: ") + SDL_GetError());
        // Black until the game draws, rather than whatever the window system leaves there.
        const std::vector<uint16_t> black(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
        SDL_UpdateTexture(texture_, nullptr, black.data(), ScreenWidth * 2);
        textureHoldsFlip_ = false;
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        ShowLastFrame();
    }

    // The texture keeps the last frame, so an uncovered window is drawn again without the game.
    void ShowLastFrame() {
        if (!renderer_) return;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // The fight loop has no other brake than the present and this wait (see FramePacer): where
    // vsync is not honoured (software rendering, some virtual machines) it keeps the display's pace;
    // with a working vsync it lets the next frame read its input shortly before the refresh.
    // Only a fight's frame after a fight's frame is work the pacer learns from; the screens wait for keys.
    void AwaitRefresh(Uint64 presentCalled, bool flip) {
        const auto shown = static_cast<int64_t>(SDL_GetPerformanceCounter());
        const int64_t workStarted = flip && lastWasFlip_ ? workStarted_ : FramePacer::Unknown;
        lastWasFlip_ = flip;
        const int64_t wake = pacer_.Presented(workStarted, static_cast<int64_t>(presentCalled), shown);
        if (wake > shown) {
            SDL_Delay(static_cast<Uint32>((wake - shown) * 1000 / static_cast<int64_t>(SDL_GetPerformanceFrequency())));
            while (static_cast<int64_t>(SDL_GetPerformanceCounter()) < wake) {
            }
        }
        workStarted_ = static_cast<int64_t>(SDL_GetPerformanceCounter());
        if (latency_) cpuAtWake_ = ThreadCpuMs();
    }

    // Milliseconds since start on the fine clock, the same clock as SDL's event times.
    double ClockMs() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) * 1e3 /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void NoteInputAt(Uint32 sdlTicks) {
        if (latency_) latency_->EventArrived(static_cast<double>(sdlTicks) - static_cast<double>(start_));
    }

    SdlOptions options_;
    Script script_;
    SdlDisplay display_;
    std::unique_ptr<SdlPads> pads_;  // opened at the first fight that asks
    Uint64 start_ = 0, clockStart_ = 0;
    int refreshRate_ = 60;
    FramePacer pacer_{static_cast<int64_t>(SDL_GetPerformanceFrequency()), refreshRate_};
    int64_t workStarted_ = 0;
    double cpuAtWake_ = 0;
    bool textureHoldsFlip_ = false, lastWasFlip_ = false;
    std::optional<LatencyReport> latency_;  // --latency-report
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options, Script script) {
    return std::make_unique<SdlBackend>(options, std::move(script));
}

}  // namespace talvara::platform
