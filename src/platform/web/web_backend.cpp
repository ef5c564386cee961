// The page's real machine: the canvas, the browser's keys and Web Audio, paced by the browser's
// frames. The game's loops run as on the desktop; where they wait for the display or for time to
// pass, the browser gets control back (see web_page.h).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <deque>

#include "platform/script_input.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/web/rgba_picture.h"
#include "platform/web/web_companion.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_music.h"
#include "platform/web/web_page.h"
#include "platform/web/web_pads.h"
#include "platform/web/web_sound.h"

namespace talvara::platform {
namespace {

class WebBackend : public Backend {
public:
    explicit WebBackend(Script script) : script_(std::move(script)), start_(emscripten_get_now()) {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnKey);
    }
    ~WebBackend() override {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    }

    int64_t NowMs() override { return static_cast<int64_t>(emscripten_get_now() - start_); }
    int64_t ClockTicks() override { return static_cast<int64_t>((emscripten_get_now() - start_) * 1000.0); }
    int64_t ClockTicksPerSecond() override { return 1000000; }

    void PollInput(std::vector<InputEvent>& out) override {
        out.insert(out.end(), keys_.begin(), keys_.end());
        keys_.clear();
        const int64_t now = NowMs();
        while (!script_.Empty() && script_.NextTime() <= now) {
            // The page cannot ask for Num Lock's state: the script's keypad keys are digits.
            if (auto input = RealTimeInputOf(script_.Pop(), true)) out.push_back(*input);
        }
    }

    // Waits in the browser, never in the program: a key ends the wait early. A companion's show
    // goes on meanwhile at the display's pace.
    void WaitUntil(int64_t deadlineMs) override {
        if (ShowCompanion()) {
            web::AwaitNextFrame();
            return;
        }
        const int64_t target = std::min(deadlineMs, script_.NextTime());
        const int64_t wait = target == Never ? 250 : std::clamp<int64_t>(target - NowMs(), 0, 250);
        if (keys_.empty()) web::AwaitInputOrTime(static_cast<int>(wait));
    }

    // Every picture waits for the browser's next frame: the game then runs at the display's pace,
    // and its fixed step makes 60 passes a second of that whatever the display's rate.
    // A companion's show covers the game's pictures, as the desktop's window does, until it ends.
    void Present(const Surface& frame, PresentKind) override {
        shown_ = frame;
        if (!ShowCompanion()) web::ShowPicture(rgba_.From(frame).data(), frame.Width(), frame.Height());
        web::AwaitNextFrame();
    }

    void Reach(const Milestone& reached) override { script_.Reach(reached, NowMs()); }

    bool SetDisplayMode() override { return true; }
    void RestoreDisplayMode() override {}
    void ShowCursor(bool) override {}
    void MessageBox(const std::string& title, const std::string& text) override { web::ShowMessage(title, text); }
    void Launch(const std::string& program) override {
        web::StartCompanion(program);
        companion_.Start(program, NowMs());
    }

    std::unique_ptr<SoundDevice> CreateSoundDevice() override {
        return web::CreateWebSoundDevice([this] { return NowMs(); });
    }
    std::unique_ptr<MusicDevice> CreateMusicDevice() override { return web::CreateWebMusicDevice(); }
    std::unique_ptr<Joystick> OpenJoystick() override { return nullptr; }
    PadPort& Pads() override { return pads_; }

private:
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        const int code = web::VirtualKeyOf(e->code, e->key);
        auto& backend = *static_cast<WebBackend*>(self);
        // Any key ends a companion's show and goes no further, as in the desktop's program.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && backend.companion_.Active()) {
            backend.companion_.EndByKey(backend.NowMs());
            backend.ShowGame();
            return code != 0;
        }
        if (!code) return false;  // the browser's own keys (reload, developer tools) keep working
        backend.keys_.push_back(
            {type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, code});
        return true;
    }

    // Shows the companion's picture of now; false once there is none, the game's last showing again.
    bool ShowCompanion() {
        if (!companion_.Active()) return false;
        if (companion_.Compose(NowMs(), show_)) {
            web::ShowPicture(rgba_.From(show_).data(), show_.Width(), show_.Height());
            return true;
        }
        ShowGame();
        return false;
    }
    void ShowGame() {
        if (shown_.Width()) web::ShowPicture(rgba_.From(shown_).data(), shown_.Width(), shown_.Height());
    }

    Script script_;
    double start_;
    web::Companion companion_;
    Surface show_{ScreenWidth, ScreenHeight}, shown_;  // the companion's picture, the game's last
    std::deque<InputEvent> keys_;
    web::RgbaPicture rgba_;
    web::WebPads pads_;
};

}  // namespace

// The page's program is the desktop's main: where it asks for the real machine, it gets the page's.
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions&, Script script) {
    return std::make_unique<WebBackend>(std::move(script));
}

}  // namespace talvara::platform
