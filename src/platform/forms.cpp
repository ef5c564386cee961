/*
 * Holds the screens, their timers and controls, and the Application that delivers input and timer
 * ticks to the topmost open screen and opens and closes screens between handlers. Run loops
 * DoEvents, Refresh and WaitForEvents until no screen is open. DoEvents gathers the backend's
 * input, or the record's due entries when replaying, into a PumpWork, and Work delivers it and
 * then ticks the due timers. Each handler runs through RunHandler, which counts nesting in
 * running_; Open and Close asked for inside a handler queue in changes_ and are made by
 * ApplyChanges once the outermost handler returns. A pump run inside a handler parks its remaining
 * work in held_ when a change waits, and the outermost RunHandler resumes it after the changes are
 * made.
 */
#include "platform/forms.h"

#include <algorithm>

#include "platform/font_text.h"
#include "platform/journal.h"
#include "platform/keys.h"
#include "platform/stop_signals.h"
#include "platform/trace.h"

namespace talvara::platform {
namespace {
// Set by the Application constructor and cleared only by that same instance's destructor; Get
// dereferences it without a check, so code that may run with none alive asks Exists first.
Application* current = nullptr;
// When set, called on every open and close trace line before it is written.
std::function<void(JsonLine&)> screenDecorator;
}  // namespace

void SetScreenTraceDecorator(std::function<void(JsonLine&)> decorate) {
    screenDecorator = std::move(decorate);
}

// The owner keeps only this raw pointer, and Tick records a timer by its index in the owner's
// list, so the order timers are built in fixes the index a replay finds them by.
Timer::Timer(Screen& owner, int intervalMs, bool enabledAtOpen, std::function<void()> onTick)
    : owner_(owner), interval_(intervalMs), designEnabled_(enabledAtOpen), onTick_(std::move(onTick)) {
    owner.timers_.push_back(this);
}

// An already running timer keeps its due time and so its phase; otherwise the first tick is due a
// full interval from now, e.g. interval 250 at clock 1000 gives 1250.
void Timer::Start() {
    if (enabled_) return;
    enabled_ = true;
    due_ = Application::Get().GetBackend().NowMs() + interval_;
}

void Timer::Stop() {
    enabled_ = false;
}

// Clearing enabled_ first keeps Start from returning early, so a design-enabled timer counts its
// interval afresh from this opening.
void Timer::ResetToDesign() {
    enabled_ = false;
    if (designEnabled_) Start();
}

void PictureBox::Paint(Surface& frame, int originX, int originY) const {
    if (!Visible || !Picture) return;
    if (Keyed)
        frame.CopyClippedKeyed(originX + X, originY + Y, *Picture);
    else
        frame.CopyClipped(originX + X, originY + Y, *Picture);
}

void FilledRect::Paint(Surface& frame, int originX, int originY) const {
    if (!Visible) return;
    frame.FillRect({originX + X, originY + Y, originX + X + Width, originY + Y + Height}, Colour);
}

// The text is rendered again on every paint.
void Label::Paint(Surface& frame, int originX, int originY) const {
    if (!Visible || Text.empty()) return;
    const TextMask mask = RenderText(Font, PixelSize, Bold, Text);
    // Centred across the box: a 60-pixel-wide text in a 100-pixel box starts 20 pixels in; a text
    // wider than its box starts left of it. Rows below Height are cut.
    BlendText(frame, mask, originX + X + (Width - mask.Width) / 2, originY + Y, Height, Colour);
}

Screen::Screen(std::string name, Rect bounds) : bounds_(bounds), name_(std::move(name)) {}

// The base screen only clears its bounds to colour 0; screens with controls paint them in their
// own override.
void Screen::Paint(Surface& frame) {
    frame.FillRect(bounds_, 0);
}

Application::Application(Backend& backend) : backend_(backend) {
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application& Application::Get() {
    return *current;
}

bool Application::Exists() {
    return current != nullptr;
}

void Application::TraceScreen(const char* ev, const Screen& screen) {
    Trace& trace = Trace::Get();
    if (!trace.Enabled()) return;
    JsonLine line = trace.Event(ev);
    line.Str("screen", screen.Name());
    if (screenDecorator) screenDecorator(line);
    trace.Write(line);
}

void Application::Open(Screen& screen) {
    Ask({&screen, true});
}

void Application::Close(Screen& screen) {
    Ask({&screen, false});
}

// With no handler running, the change is made at once, along with anything still queued. Inside a
// handler an opening just waits, while the first close asked for an open screen marks it closing_
// and calls CloseAsked; closing_ keeps repeated asks from calling it again.
void Application::Ask(Change change) {
    changes_.push_back(change);
    if (running_ == 0) return ApplyChanges();
    Screen& target = *change.Target;
    if (change.Opens || !target.open_ || target.closing_) return;
    target.closing_ = true;
    target.CloseAsked();
}

void Application::ApplyChanges() {
    // applying_ stays above zero while a list is being made, so that RunHandler does not resume a
    // held pump in the middle of it; the guard lowers it even when a handler throws.
    ++applying_;
    struct Done {
        int& count;
        ~Done() { --count; }
    } done{applying_};
    // A load's or an unload's own changes are made right after it, before the rest of this list.
    const std::vector<Change> asked = std::exchange(changes_, {});
    for (const Change& change : asked) Apply(change);
}

// Opening an open screen, or closing a closed one, does nothing. An opened screen goes on top of
// the z-order, its timers and controls are reset and its milestone reached before Load runs; a
// closed one loses its timers before Unload and reaches its milestone after it.
void Application::Apply(const Change& change) {
    Screen& screen = *change.Target;
    if (change.Opens) {
        if (screen.open_) return;
        screen.open_ = true;
        open_.push_back(&screen);
        for (Timer* timer : screen.timers_) timer->ResetToDesign();
        screen.ResetControls();
        TraceScreen("open", screen);
        backend_.Reach({Milestone::Kind::Open, screen.Name()});
        RunHandler([&screen] { screen.Load(); });
        return;
    }
    // Cleared even for a screen that is already closed, so a later close can call CloseAsked
    // again.
    screen.closing_ = false;
    if (!screen.open_) return;
    TraceScreen("close", screen);
    screen.open_ = false;
    open_.erase(std::find(open_.begin(), open_.end(), &screen));
    for (Timer* timer : screen.timers_) timer->enabled_ = false;
    RunHandler([&screen] { screen.Unload(); });
    backend_.Reach({Milestone::Kind::Close, screen.Name()});
}

// Only the outermost handler makes the queued changes. If one throws, the outermost level drops
// the queue, unmarks the screens it asked to close and drops any held pump before rethrowing.
void Application::RunHandler(const std::function<void()>& handler) {
    ++running_;
    try {
        handler();
    } catch (...) {
        // Whatever the handlers asked for is given up with them.
        if (--running_ == 0) {
            for (const Change& change : changes_) change.Target->closing_ = false;
            changes_.clear();
            held_.reset();
        }
        throw;
    }
    if (--running_ > 0) return;
    ApplyChanges();
    // held_ is emptied before Work runs, because Work may park the rest again.
    if (applying_ > 0 || !held_) return;
    PumpWork rest = std::move(*held_);
    held_.reset();
    Work(rest);
}

// Input goes to whichever screen is on top at that moment, and is recorded before its handler
// runs.
void Application::DeliverKey(const InputEvent& event) {
    Screen* target = Top();
    if (!target) return;
    if (event.Type == InputEvent::Kind::Command) {
        // Inside a fight a command belongs between two passes, as the fight's record keeps them.
        Journal& journal = Journal::Get();
        journal.Record(journal.InFight() ? "fightcommand" : "command", event.Text);
        RunHandler([&] { target->Command(event.Text, event.Code); });
        return;
    }
    const bool down = event.Type == InputEvent::Kind::KeyDown;
    Journal::Get().Record("key", std::string(down ? "down " : "up ") + std::to_string(event.Code));
    Trace& trace = Trace::Get();
    if (trace.Enabled())
        trace.Write(trace.Event("key")
                        .Str("screen", target->Name())
                        .Str("dir", down ? "down" : "up")
                        .Int("code", event.Code));
    if (!down) {
        RunHandler([&] { target->KeyUp(event.Code); });
        return;
    }
    RunHandler([&] { target->KeyDown(event.Code); });
    // A key that has a character also gets a KeyPress, but only if KeyDown left its screen open
    // and not closing, so a key that closes a screen produces no press.
    const int character = vk::CharacterOf(event.Code);
    if (character && target->open_ && !target->closing_) {
        if (trace.Enabled())
            trace.Write(
                trace.Event("key").Str("screen", target->Name()).Str("dir", "press").Int("code", character));
        RunHandler([&] { target->KeyPress(character); });
    }
}

// The index is the timer's position in its owner's list, which is what a replayed "tick" names.
void Application::Tick(Timer& timer) {
    Screen& owner = timer.owner_;
    const auto index = std::find(owner.timers_.begin(), owner.timers_.end(), &timer) - owner.timers_.begin();
    Journal::Get().Record("tick", owner.Name() + " " + std::to_string(index));
    RunHandler([&timer] {
        // ticking_ keeps a pump nested in this tick from ticking the same timer again, and keeps
        // NextTimerDue from waiting on it.
        timer.ticking_ = true;
        struct Done {
            Timer& timer;
            ~Done() { timer.ticking_ = false; }
        } done{timer};
        timer.onTick_();
    });
}

void Application::TickIfDue(Timer& timer, int64_t now) {
    if (!timer.enabled_ || !timer.owner_.open_ || timer.ticking_) return;
    // Keep the phase, but let missed ticks go.
    const int64_t late = now - timer.due_;
    // Advances by whole intervals past now: interval 100, due 1000, now 1250 gives late 250 and a
    // new due of 1000 + 3 × 100 = 1300, with a single tick.
    timer.due_ += (late / timer.interval_ + 1) * timer.interval_;
    Tick(timer);
}

// A replayed pump delivers what the record holds for it, whatever the input and the clock say.
void Application::DeliverEntry(const Journal::Entry& entry) {
    Journal& journal = Journal::Get();
    if (entry.Kind == "end") throw ProgramEnd{journal.EndCode()};
    if (entry.Kind == "key") {
        DeliverKey({entry.Words[0] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                    std::stoi(entry.Words[1])});
    } else if (entry.Kind == "command") {
        std::string words;
        for (const std::string& word : entry.Words) words += (words.empty() ? "" : " ") + word;
        DeliverKey({InputEvent::Kind::Command, 0, words});
    } else if (entry.Kind == "tick") {
        for (Screen* screen : open_) {
            const size_t index = std::stoul(entry.Words[1]);
            if (screen->Name() == entry.Words[0] && index < screen->timers_.size()) {
                Tick(*screen->timers_[index]);
                break;
            }
        }
    }
}

void Application::DoEvents() {
    Journal& journal = Journal::Get();
    journal.CountPump();
    backend_.PollInput(polled_);
    std::vector<InputEvent> events;
    events.swap(polled_);
    // A Quit anywhere in the batch ends the program before any of the batch is delivered.
    for (const InputEvent& event : events)
        if (event.Type == InputEvent::Kind::Quit) throw ProgramEnd{0};
    if (StopSignalled()) throw ProgramEnd{0};
    PumpWork work;
    work.Replayed = journal.Replaying();
    if (work.Replayed) {
        // When replaying, live input is polled but not delivered; only the record's entries are.
        for (Journal::Entry& entry : journal.TakeDue()) work.Entries.push_back(std::move(entry));
    } else {
        work.Input.assign(events.begin(), events.end());
    }
    Work(work);
}

// When a change waits, the first nested pump parks all its remaining work in held_; a later one
// only appends its input and entries to it.
void Application::Work(PumpWork& work) {
    // Stops where a change waits; the pump that ran the handler asking for it goes on from there.
    const auto stop = [&] {
        if (!Held()) return false;
        if (!held_) {
            held_ = std::move(work);
            return true;
        }
        for (InputEvent& event : work.Input) held_->Input.push_back(std::move(event));
        for (Journal::Entry& entry : work.Entries) held_->Entries.push_back(std::move(entry));
        return true;
    };
    if (work.Replayed) {
        while (!work.Entries.empty()) {
            if (stop()) return;
            const Journal::Entry entry = std::move(work.Entries.front());
            work.Entries.pop_front();
            DeliverEntry(entry);
        }
        // A finished record ends the program with the code it recorded.
        if (Journal::Get().Exhausted()) throw ProgramEnd{Journal::Get().EndCode()};
        return;
    }
    while (!work.Input.empty()) {
        if (stop()) return;
        const InputEvent event = std::move(work.Input.front());
        work.Input.pop_front();
        DeliverKey(event);
    }
    if (!work.TicksChosen) {
        if (stop()) return;
        work.TicksChosen = true;
        // Due timers are chosen by one clock reading, after all input is delivered; TicksChosen
        // keeps a resumed pump from choosing again.
        work.Now = backend_.NowMs();
        for (Screen* screen : open_)
            for (Timer* timer : screen->timers_)
                if (timer->enabled_ && timer->due_ <= work.Now) work.Ticks.push_back(timer);
    }
    while (!work.Ticks.empty()) {
        if (stop()) return;
        Timer* timer = work.Ticks.front();
        work.Ticks.pop_front();
        // TickIfDue checks again, because an earlier tick or key may have stopped the timer or
        // closed its screen.
        TickIfDue(*timer, work.Now);
    }
}

int64_t Application::NextTimerDue() const {
    // Stays Never when no timer is running.
    int64_t next = Never;
    for (Screen* screen : open_)
        for (Timer* timer : screen->timers_)
            if (timer->enabled_ && !timer->ticking_) next = std::min(next, timer->due_);
    return next;
}

void Application::WaitForEvents() {
    // A replay takes its events from the record, so it never waits for the clock.
    if (Journal::Get().Replaying())
        backend_.WaitUntil(backend_.NowMs() + 1);
    else
        backend_.WaitUntil(NextTimerDue());
}

// While a fight holds the display nothing is composed; otherwise the frame is cleared and the
// screens painted bottom first.
void Application::Refresh() {
    if (fightOnScreen_) return;
    frame_.Fill(0);
    for (Screen* screen : open_) screen->Paint(frame_);
    backend_.Present(frame_, PresentKind::Refresh);
}

void Application::Run() {
    while (!open_.empty()) {
        DoEvents();
        // Checked again so that closing the last screen neither refreshes nor waits.
        if (open_.empty()) break;
        Refresh();
        WaitForEvents();
    }
}

}  // namespace talvara::platform
