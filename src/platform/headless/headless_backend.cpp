/*
 * Backend without window, sound or processes, driven by a virtual clock counted in milliseconds
 * times fps, so that each flip adds exactly one frame of 1000 units. PollInput pops the script's
 * events due by the current time, turning keys into input and updating Num Lock, joystick and
 * pads; WaitUntil jumps the clock to the earlier of the deadline and the next scripted event.
 * AdvanceTo writes the command-line shots the clock passes and ends the run past UntilMs. In
 * realtime mode the clock also follows the wall clock.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <thread>

#include "platform/image_writer.h"

namespace talvara::platform {
namespace {

class SilentBuffer : public SoundBuffer {
public:
    explicit SilentBuffer(std::vector<uint8_t> samples) : samples_(std::move(samples)) {}
    // Reports success without any sound.
    bool Play() override { return true; }

private:
    std::vector<uint8_t> samples_;  // kept like a real buffer would
};

class SilentSoundDevice : public SoundDevice {
public:
    std::shared_ptr<SoundBuffer> CreateBuffer(const WaveFormat&, const uint8_t* samples,
                                              size_t bytes) override {
        return std::make_shared<SilentBuffer>(std::vector<uint8_t>(samples, samples + bytes));
    }
};

class SilentMusicDevice : public MusicDevice {
public:
    void Command(const std::string&, const std::string&) override {}
};

// Reads the backend's scripted state; once unplugged, every call fails until a "joy" line.
class VirtualJoystick : public Joystick {
public:
    // Holds references into the backend's fields, so later "joy" lines and unplugs reach a
    // joystick already opened; it must not outlive the backend.
    VirtualJoystick(const JoystickState& state, const bool& attached) : state_(state), attached_(attached) {}
    bool Acquire() override { return attached_; }
    bool Read(JoystickState& state) override {
        if (!attached_) return false;
        state = state_;
        return true;
    }

private:
    const JoystickState& state_;
    const bool& attached_;
};

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options, Script script)
    : options_(std::move(options)), script_(std::move(script)), pads_(options_.Pads), shots_(options_.Shots) {
    // A stable sort keeps shots of the same millisecond in command-line order; AdvanceTo takes
    // them from the front.
    std::stable_sort(shots_.begin(), shots_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    wantsScriptShots_ = script_.HasShots();
}

void HeadlessBackend::PollInput(std::vector<InputEvent>& out) {
    if (options_.Realtime) FollowWallClock();
    const int64_t now = NowMs();
    while (script_.NextTime() <= now) {
        // Never means the script has no more events, and must not be popped even once the clock is
        // far along.
        if (script_.NextTime() == Never) break;
        ScriptEvent e = script_.Pop();
        switch (e.Type) {
            case ScriptEvent::Kind::KeyDown:
            case ScriptEvent::Kind::KeyUp:
                out.push_back({e.Type == ScriptEvent::Kind::KeyDown ? InputEvent::Kind::KeyDown
                                                                    : InputEvent::Kind::KeyUp,
                               KeypadCode(e.Code, numLock_)});
                break;
            case ScriptEvent::Kind::NumLock:
                numLock_ = e.Code != 0;
                break;
            case ScriptEvent::Kind::Joy:
                joystick_ = e.Joy;
                joystickAttached_ = true;
                break;
            case ScriptEvent::Kind::JoyUnplug:
                joystickAttached_ = false;
                break;
            case ScriptEvent::Kind::Pad:
                pads_.Apply(e);
                break;
            case ScriptEvent::Kind::Command:
                out.push_back({InputEvent::Kind::Command, e.Line, e.File});
                break;
            case ScriptEvent::Kind::Shot:
                // Writes the last presented picture.
                WriteImage(screen_, e.File);
                break;
            case ScriptEvent::Kind::End:
                // An End that follows keys of this same poll is pushed back, so those keys are
                // delivered; the next poll then ends the program.
                if (!out.empty()) {
                    script_.Push(e);  // let the keys before it run first
                    return;
                }
                throw ProgramEnd{0};
        }
    }
}

// Real time passes while the program works, too; the clock never goes back.
void HeadlessBackend::FollowWallClock() {
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    // Microseconds times fps over 1000 is milliseconds times fps: 1.5 s at 60 fps gives 1,500,000
    // × 60 / 1000 = 90,000, that is 1500 ms.
    const int64_t wall = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * options_.Fps / 1000;
    if (wall > clock_) AdvanceTo(wall);
}

void HeadlessBackend::AdvanceTo(int64_t clock) {
    if (clock <= clock_) return;
    if (options_.Realtime) {
        // Sleeps until the wall clock reaches the target, then takes the later of the two.
        std::this_thread::sleep_until(started_ + std::chrono::microseconds(clock * 1000 / options_.Fps));
        const int64_t wall = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - started_)
                                 .count() *
                             options_.Fps / 1000;
        clock = std::max(clock, wall);
    }
    const int64_t targetMs = clock / options_.Fps;
    const bool ends = targetMs > options_.UntilMs;
    const int64_t lastMs = ends ? options_.UntilMs : targetMs;
    // The screen keeps showing the last presented picture until the next one.
    while (!shots_.empty() && shots_.front().first <= lastMs) {
        // A shot earlier than the current time is removed without being written.
        if (shots_.front().first >= NowMs()) WriteImage(screen_, shots_.front().second);
        shots_.erase(shots_.begin());
    }
    // Past UntilMs the shots up to it are written, the clock is left just past it and the run
    // ends: at 60 fps with UntilMs 5000, advancing to 310,000 (5166 ms) sets the clock to 300,060.
    if (ends) {
        clock_ = (options_.UntilMs + 1) * options_.Fps;
        throw ProgramEnd{0};
    }
    clock_ = clock;
}

void HeadlessBackend::WaitUntil(int64_t deadlineMs) {
    const int64_t target = std::min(deadlineMs, script_.NextTime());
    if (target == Never) {
        // With no deadline, no scripted event and no end time, nothing can happen any more.
        if (options_.UntilMs == Never) throw ProgramEnd{0};  // nothing can happen any more
        AdvanceTo((options_.UntilMs + 1) * options_.Fps);
    }
    AdvanceTo(target * options_.Fps);
}

void HeadlessBackend::Present(const Surface& frame, PresentKind kind) {
    if (WantsPictures()) screen_ = frame;
    // One frame: 60 flips at 60 fps add 60,000 units, exactly 1000 ms.
    if (kind == PresentKind::Flip) AdvanceTo(clock_ + 1000);
}

void HeadlessBackend::FinishShots() {
    // Every shot still due gets the final picture.
    for (auto& shot : shots_) WriteImage(screen_, shot.second);
    shots_.clear();
}

std::unique_ptr<SoundDevice> HeadlessBackend::CreateSoundDevice() {
    return std::make_unique<SilentSoundDevice>();
}
std::unique_ptr<MusicDevice> HeadlessBackend::CreateMusicDevice() {
    return std::make_unique<SilentMusicDevice>();
}
std::unique_ptr<Joystick> HeadlessBackend::OpenJoystick() {
    // Gives null when joysticks are off or the joystick is unplugged at the time it is opened.
    if (!options_.Joystick || !joystickAttached_) return nullptr;
    return std::make_unique<VirtualJoystick>(joystick_, joystickAttached_);
}

}  // namespace talvara::platform
