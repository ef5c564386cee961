// The run's record feeds the passes, with the changes made between them, and checks that the fight
// still ends where and as it ended.
#include "fight/fight_recording.h"
#include "fight/pass_source.h"
#include "platform/backend.h"
#include "platform/journal.h"

namespace talvara {
namespace {
class RecordPasses final : public PassSource {
public:
    void Start(FightState& fight, const std::string& fighter1, const std::string& fighter2, bool) override {
        FightRecording::ReadStart(fight, fighter1, fighter2);
    }

    // The recorded passes run at full speed: they do not depend on it.
    int PassesToRun(int due, PassSourceHost&) override { return due; }

    std::optional<PassInput> Next(const FightState& fight, PassSourceHost& host) override {
        for (const std::string& words : FightRecording::TakeCommands()) host.RunCommand(words);
        const std::string ending = FightRecording::EndReason();
        if (ending == "escape") {
            FightRecording::CheckEnd(fight);
            host.EscapeFight();
            return std::nullopt;
        }
        // An online fight that the connection ended stops as one the program ended.
        if (ending == "stop" || ending == "disconnect") {
            FightRecording::CheckEnd(fight);
            throw platform::ProgramEnd{platform::Journal::Get().EndCode()};
        }
        if (ending == "out") return PassInput{};  // DelayOut ends the fight at this pass's head
        return *FightRecording::ReadPass();
    }

    void Ran(const PassInput&) override {}

    // Escape and stop were checked where the record ends; only DelayOut's end comes from the fight.
    void End(const char* reason, const FightState& lastPass) override {
        if (std::string(reason) == "out") FightRecording::CheckEnd(lastPass);
    }

    bool Live() const override { return false; }
};
}  // namespace

std::unique_ptr<PassSource> ReplayedPasses() {
    return std::make_unique<RecordPasses>();
}

}  // namespace talvara
