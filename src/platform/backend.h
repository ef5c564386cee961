#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices.h"
#include "platform/display_settings.h"
#include "platform/pads.h"
#include "platform/script.h"
#include "platform/surface.h"

namespace talvara::platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int64_t Never = std::numeric_limits<int64_t>::max();

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, Quit, Command };
    InputEvent() = default;
    InputEvent(Kind type, int code, std::string text = {}) : Type(type), Code(code), Text(std::move(text)) {}
    Kind Type = Kind::KeyDown;
    int Code = 0;      // virtual-key code; for Command the script line
    std::string Text;  // for Command: its words, as the script gave them
};

enum class PresentKind {
    Flip,     // a frame of the fight loop: the headless clock moves on by one frame
    Refresh,  // the screens composed, or the pause banner over the last frame
};

// What the fight's display knows of a Flip's frame beyond its pixels.
struct FlipFacts {
    std::span<const RowSpan> ChangedRows;  // the rows that differ from the last Flip's frame
    bool ShowsNewPass = true;              // false: no pass ran since the last Flip
};

// Ends the program from anywhere with an exit code (script "end", --until, closing the window).
struct ProgramEnd {
    int Code = 0;
};

// What the game needs of the machine. Two implementations: SDL (real) and headless (virtual).
class Backend {
public:
    virtual ~Backend() = default;

    virtual int64_t NowMs() = 0;
    // A finer clock for the fight's fixed step: its count and how many counts make a second.
    virtual int64_t ClockTicks() { return NowMs(); }
    virtual int64_t ClockTicksPerSecond() { return 1000; }
    // Input that is due now, in order.
    virtual void PollInput(std::vector<InputEvent>& out) = 0;
    // Idle until input arrives or `deadlineMs` comes; the headless clock jumps ahead instead.
    virtual void WaitUntil(int64_t deadlineMs) = 0;
    virtual void Present(const Surface& frame, PresentKind kind) = 0;
    // A Flip whose frame differs from the last Flip's only in its `ChangedRows`; a backend may copy
    // just those, where what it shows now is that last Flip.
    virtual void PresentFlip(const Surface& frame, const FlipFacts&) {
        Present(frame, PresentKind::Flip);
    }
    // The game reached something a script may wait for.
    virtual void Reach(const Milestone&) {}

    virtual bool SetDisplayMode() = 0;
    virtual void RestoreDisplayMode() = 0;
    virtual void ShowCursor(bool visible) = 0;
    virtual void MessageBox(const std::string& title, const std::string& text) = 0;
    // Starts a companion program by its bare name, not waiting for it; throws ErrorReport on failure.
    virtual void Launch(const std::string& program) = 0;

    virtual std::unique_ptr<SoundDevice> CreateSoundDevice() = 0;  // nullptr or ErrorReport: no device
    virtual std::unique_ptr<MusicDevice> CreateMusicDevice() = 0;
    virtual std::unique_ptr<Joystick> OpenJoystick() = 0;  // nullptr: none attached
    virtual PadPort& Pads() { return noPads_; }
    // Window scale, scaling and vsync, applied at once; the game's pace never depends on them.
    virtual void ApplyDisplay(const DisplaySettings&) {}
    // Called with the display as it now is whenever the player switches it by the backend's own
    // keys (fullscreen or a window); keeping the choice is the game's business.
    void OnDisplaySwitched(std::function<void(const DisplaySettings&)> listener) {
        displaySwitched_ = std::move(listener);
    }

protected:
    void DisplaySwitched(const DisplaySettings& shown) const {
        if (displaySwitched_) displaySwitched_(shown);
    }

private:
    NoPads noPads_;
    std::function<void(const DisplaySettings&)> displaySwitched_;
};

}  // namespace talvara::platform
