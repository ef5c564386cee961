#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/advance.h"

namespace talvara {

// What a pass source may ask of the fight screen between two passes.
class PassSourceHost {
public:
    // The next pass's input from the sides' control sources, as the fight's mode makes it of them.
    virtual PassInput InputOfSides() = 0;
    // Of the passes the clock made due, the ones the fight's mode runs (training's speeds).
    virtual int PassesTheModeRuns(int due) = 0;
    // A "train ..." change that came between two passes.
    virtual void RunCommand(const std::string& words) = 0;
    // The fight ends as Esc ends it: a loss, and the screen closes.
    virtual void EscapeFight() = 0;

protected:
    ~PassSourceHost() = default;
};

// Where the passes' inputs come from and where the fight's start, passes and end are noted: the
// players' devices, with the run's record written, or the run's record played back.
class PassSource {
public:
    virtual ~PassSource() = default;
    // The pass loop begins with `fight`; `modeNotesAsItRuns`: the mode's passes go to the record as
    // they run (online the record is made of the confirmed passes when the fight ends).
    virtual void Start(FightState& fight, const std::string& fighter1, const std::string& fighter2,
                       bool modeNotesAsItRuns) = 0;
    // Of the passes the clock made due, the ones to run.
    virtual int PassesToRun(int due, PassSourceHost& host) = 0;
    // The next pass's input, given the fight as the last pass left it; nothing when the fight ends
    // before it.
    virtual std::optional<PassInput> Next(const FightState& fight, PassSourceHost& host) = 0;
    // The pass ran on `input` and the fight goes on.
    virtual void Ran(const PassInput& input) = 0;
    // The fight ended: "out" (DelayOut closed it), "escape", or "stop" (the run ended inside it).
    virtual void End(const char* reason, const FightState& lastPass) = 0;
    // Whether the passes come from the players now: the devices are read.
    virtual bool Live() const = 0;
};

std::unique_ptr<PassSource> LivePasses();
std::unique_ptr<PassSource> ReplayedPasses();

// The run's source: its record when it replays one, else the devices.
std::unique_ptr<PassSource> PassSourceOfRun();

}  // namespace talvara
