#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/journal.h"
#include "platform/surface.h"

namespace talvara::platform {

class Application;
class Screen;

// A screen's timer. Starting a running timer does not restart its count; a stopped timer that is
// started again counts a full interval from then. A due timer ticks once per event pump and keeps
// its phase (ticks missed while the program was busy are not made up).
class Timer {
public:
    Timer(Screen& owner, int intervalMs, bool enabledAtOpen, std::function<void()> onTick);
    void Start();
    void Stop();
    bool Running() const { return enabled_; }
    // When a running timer ticks next, on the backend's clock.
    int64_t DueMs() const { return due_; }

private:
    friend class Application;
    friend class Screen;
    void ResetToDesign();
    Screen& owner_;
    int interval_;
    bool designEnabled_;
    bool enabled_ = false;
    bool ticking_ = false;
    int64_t due_ = 0;
    std::function<void()> onTick_;
};

// Controls keep the look of the old toolkit: pictures, labels and filled rectangles at a position.
struct PictureBox {
    const Surface* Picture = nullptr;
    int X = 0, Y = 0;
    bool Visible = true;
    bool Keyed = false;  // black shows what lies beneath
    void Paint(Surface& frame, int originX, int originY) const;
};

struct FilledRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    uint16_t Colour = 0;
    bool Visible = true;
    void Paint(Surface& frame, int originX, int originY) const;
};

// A text on a transparent background, centred in its box, from a real font.
struct Label {
    std::string Text;
    uint16_t Colour = 0xFFFF;
    std::string Font = "DejaVu Sans";
    int PixelSize = 16;
    bool Bold = false;
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Visible = true;
    void Paint(Surface& frame, int originX, int originY) const;
};

// A window: load, unload, key and timer handlers, and controls it paints.
class Screen {
public:
    explicit Screen(std::string name, Rect bounds = {0, 0, ScreenWidth, ScreenHeight});
    virtual ~Screen() = default;
    const std::string& Name() const { return name_; }
    bool IsOpen() const { return open_; }
    const Rect& Bounds() const { return bounds_; }

    virtual void Load() {}
    virtual void Unload() {}
    virtual void KeyDown(int) {}
    virtual void KeyUp(int) {}
    virtual void KeyPress(int) {}
    // A script's command line ("train ..."), `line` its number (0 when replayed).
    virtual void Command(const std::string&, int) {}
    // Puts the controls back in their design state; runs at every opening, before Load.
    virtual void ResetControls() {}
    // Paints the window into the frame (its bounds' origin is at Bounds().Left/Top).
    virtual void Paint(Surface& frame);
    // The screen's close was asked for while a handler runs, and is made once the outermost
    // handler returns: a screen whose handler runs a loop of its own ends that loop here.
    virtual void CloseAsked() {}

protected:
    Rect bounds_;

private:
    friend class Application;
    friend class Timer;
    std::string name_;
    bool open_ = false;
    bool closing_ = false;  // asked to close, not yet closed
    std::vector<Timer*> timers_;
};

// The event dispatcher: the screens open in z-order, the input and timer pump, and the composing of
// the open screens onto the display whenever no fight holds it.
//
// Screens open and close between handlers. Asked for inside a handler (a key, a timer's tick, a
// load or an unload), an opening or closing waits until the outermost running handler returns; the
// changes asked for are then made in the order asked, each load's and unload's own changes right
// after it. A pump run from inside a handler (the fight loop's) stops at the first change asked for,
// and the pump that ran that handler finishes its work once the change is made. Asked for between
// handlers (at start-up, by a test), a change is made at once.
class Application {
public:
    explicit Application(Backend& backend);
    ~Application();
    static Application& Get();
    // Whether one runs: what is left to do after it ended (a session's goodbye) reaches no screen.
    static bool Exists();
    Backend& GetBackend() { return backend_; }

    void Open(Screen& screen);
    void Close(Screen& screen);
    Screen* Top() const { return open_.empty() ? nullptr : open_.back(); }

    // Lets every pending event run: input to the topmost screen, then one tick of each due timer.
    void DoEvents();
    // Pumps events until no screen is open.
    void Run();
    // Waits, without presenting, for the next input or timer.
    void WaitForEvents();
    // Composes the open screens and shows them, unless a fight holds the display.
    void Refresh();
    void SetFightOnScreen(bool held) { fightOnScreen_ = held; }
    int64_t NextTimerDue() const;

private:
    friend class Timer;
    struct Change {
        Screen* Target;
        bool Opens;
    };
    // What one pump still has to deliver, in order: the input (or the record's entries), then the
    // timers that are due once the input is delivered.
    struct PumpWork {
        std::deque<InputEvent> Input;
        std::deque<Journal::Entry> Entries;
        bool Replayed = false;
        bool TicksChosen = false;
        int64_t Now = 0;  // the clock the due timers were chosen by
        std::deque<Timer*> Ticks;
    };
    void Ask(Change change);
    void ApplyChanges();
    void Apply(const Change& change);
    // Runs a screen's handler; once the outermost one returns, the changes it asked for are made.
    void RunHandler(const std::function<void()>& handler);
    // A change waits for a running handler.
    bool Held() const { return running_ > 0 && !changes_.empty(); }
    void Work(PumpWork& work);
    void TickIfDue(Timer& timer, int64_t now);
    void TraceScreen(const char* ev, const Screen& screen);
    void DeliverKey(const InputEvent& event);
    void DeliverEntry(const Journal::Entry& entry);
    void Tick(Timer& timer);
    Backend& backend_;
    std::vector<Screen*> open_;
    bool fightOnScreen_ = false;
    Surface frame_{ScreenWidth, ScreenHeight};
    std::vector<InputEvent> polled_;  // kept for its room
    std::vector<Change> changes_;
    int running_ = 0;   // handlers running, one inside another
    int applying_ = 0;  // change lists being made, one inside another
    std::optional<PumpWork> held_;  // the rest of a pump that a change stopped
};

// Hook for the game to add the settings to the trace's open and close events.
void SetScreenTraceDecorator(std::function<void(class JsonLine&)> decorate);

}  // namespace talvara::platform
