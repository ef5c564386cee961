#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/devices.h"

namespace talvara::platform {

// A bad command line or script: the program ends with exit code 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, NumLock, Joy, JoyUnplug, Shot, End, Pad, Command };
    int64_t TimeMs = 0;
    Kind Type = Kind::KeyDown;
    int Code = 0;       // key code; for NumLock 1 = on
    JoystickState Joy;  // for Joy, which also plugs the joystick back in
    std::string File;   // for Shot; for Command its words ("train dummy crouch")
    // For Pad: pad K (from 1); "button", "axis", "unplug" or "plug"; the button or axis; its value.
    int Pad = 0;
    std::string PadAction;
    int Index = 0, Value = 0;
    int Line = 0;
};

// Something the game reached that a script may wait for: a screen opened or closed, a fight's
// pass run, news of the online session (connected, mismatch, disconnect) or of the lobby.
struct Milestone {
    enum class Kind { Open, Close, Pass, Net, Lobby };
    Kind Type = Kind::Open;
    std::string Screen;  // for Open and Close the screen; for Net and Lobby the news
    int64_t Pass = 0;    // for Pass
};

// Scripted input: one event per line, "TIME ACTION [ARGS]" with TIME in ms or "+N" after the
// previous line. Events come out in time order, file order among equal times. TIME may instead be
// a gate, "open:SCREEN", "close:SCREEN", "pass:N", "net:NEWS" or "lobby:NEWS": the line waits until
// that screen opens or closes, a fight runs pass N or the online session or the lobby has that news, however long the machine takes to get there, and the "+N" lines
// after it count from then. A gate alone on its line only waits.
class Script {
public:
    static Script FromFile(const std::string& path);  // throws UsageError naming the line
    static Script FromText(const std::string& text, const std::string& name);

    // No event is due and none waits behind a gate.
    bool Empty() const { return events_.empty() && gated_.empty(); }
    int64_t NextTime() const;  // Never while nothing is due before the next gate opens
    // Removes and returns the next timed event; only when NextTime() != Never.
    ScriptEvent Pop();
    void Push(ScriptEvent event);  // keeps the order
    // Opens the waiting gates, in order, that `reached` satisfies; their lines count from `nowMs`.
    void Reach(const Milestone& reached, int64_t nowMs);
    bool HasShots() const;

private:
    struct Gated {
        Milestone Gate;
        std::deque<ScriptEvent> Events;  // TimeMs counts from the gate's opening
    };
    std::deque<ScriptEvent> events_;
    std::deque<Gated> gated_;
};

// Key names of the script: A D W S P COMMA PERIOD LEFT UP RIGHT DOWN NUMPAD0 DECIMAL ESC ENTER SPACE,
// or a number. Returns -1 for an unknown name.
int ScriptKeyCode(const std::string& name);

// The keypad's digits and point with Num Lock on; with it off, the cursor block (Insert, End, Down,
// Page Down, Left, Clear, Right, Home, Up, Page Up) and Delete.
int KeypadCode(int code, bool numLock);

}  // namespace talvara::platform
