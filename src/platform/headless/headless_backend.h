#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/virtual_pads.h"
#include "platform/script.h"

namespace talvara::platform {

struct HeadlessOptions {
    int Fps = 60;
    int64_t UntilMs = Never;
    std::vector<std::pair<int64_t, std::string>> Shots;  // --shot MS:FILE
    bool Joystick = false;
    int Pads = 0;  // --pads N
    // --realtime: the clock follows the wall clock, so that two runs can play each other online.
    bool Realtime = false;
};

// No window, no audio, no processes: a virtual clock that moves by one frame per flip and jumps
// ahead whenever the program waits, scripted input, and screenshots of what the screen shows.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend(HeadlessOptions options, Script script);

    int64_t NowMs() override { return clock_ / options_.Fps; }
    int64_t ClockTicks() override { return clock_; }
    int64_t ClockTicksPerSecond() override { return 1000 * int64_t{options_.Fps}; }
    void PollInput(std::vector<InputEvent>& out) override;
    void WaitUntil(int64_t deadlineMs) override;
    void Present(const Surface& frame, PresentKind kind) override;
    void Reach(const Milestone& reached) override { script_.Reach(reached, NowMs()); }

    bool SetDisplayMode() override { return true; }
    void RestoreDisplayMode() override {}
    void ShowCursor(bool) override {}
    void MessageBox(const std::string&, const std::string&) override {}
    void Launch(const std::string&) override {}

    std::unique_ptr<SoundDevice> CreateSoundDevice() override;
    std::unique_ptr<MusicDevice> CreateMusicDevice() override;
    std::unique_ptr<Joystick> OpenJoystick() override;
    PadPort& Pads() override { return pads_; }

    const Surface& Screen() const { return screen_; }
    // Writes the shots that are still due (at the end of the run).
    void FinishShots();

private:
    void AdvanceTo(int64_t clock);  // in units of 1/fps ms
    void FollowWallClock();
    bool WantsPictures() const { return !shots_.empty() || wantsScriptShots_; }

    HeadlessOptions options_;
    Script script_;
    int64_t clock_ = 0;  // milliseconds times fps, so that frames add up exactly
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool numLock_ = true;
    bool wantsScriptShots_ = false;
    JoystickState joystick_{32767, 32767, 0, 0};
    bool joystickAttached_ = true;  // cleared by "joy unplug"
    VirtualPads pads_;
    Surface screen_{ScreenWidth, ScreenHeight};
    std::vector<std::pair<int64_t, std::string>> shots_;
};

}  // namespace talvara::platform
