// The players' devices feed the passes, and the run's record notes them.
#include "fight/fight_recording.h"
#include "fight/pass_source.h"

namespace talvara {
namespace {
// The host decides how many passes run and gathers the sides' input for each; every pass that runs
// is written to the run's record.
class DevicePasses final : public PassSource {
public:
    void Start(FightState& fight, const std::string& fighter1, const std::string& fighter2,
               bool modeNotesAsItRuns) override {
        // The start is written only when the mode records as it runs; online returns false and
        // records its confirmed passes when the fight ends.
        if (modeNotesAsItRuns) FightRecording::WriteStart(fight, fighter1, fighter2);
    }
    int PassesToRun(int due, PassSourceHost& host) override { return host.PassesTheModeRuns(due); }
    std::optional<PassInput> Next(const FightState&, PassSourceHost& host) override {
        return host.InputOfSides();
    }
    void Ran(const PassInput& input) override { FightRecording::WritePass(input); }
    void End(const char* reason, const FightState& lastPass) override { FightRecording::WriteEnd(reason, lastPass); }
    bool Live() const override { return true; }
};
}  // namespace

std::unique_ptr<PassSource> LivePasses() {
    return std::make_unique<DevicePasses>();
}

}  // namespace talvara
