// A training session: the player against a dummy under the training rules, with its keys, speeds,
// pause menu and displays.
#include <iostream>

#include "fight/fight_mode.h"
#include "platform/journal.h"
#include "training/training_session.h"

namespace talvara {
namespace {
class Training final : public FightMode {
public:
    explicit Training(const settings::UserSettings& own) { session_.Start(std::cerr, own); }

    int PassesToRun(int due, int64_t nowMs) override { return session_.PassesToRun(due, nowMs); }
    PassInput InputFor(const FightState& fight, const PassInput& held, bool player1OnDevice) override {
        // The joystick's and a pad's read replace player 1's flags in `held`; keys come from training's own.
        return session_.InputFor(fight, held, player1OnDevice);
    }
    void RunPass(FightState& fight, const PassInput& input, FightScreenPort& screen) override {
        session_.Pass(fight, input, screen.Pictures());
        if (!fight.FightRunning) return;
        for (const OverlayBlit& blit : session_.DisplayBlits())
            screen.Draw(session_.DisplayPicture(), blit.Src, blit.X, blit.Y);
        for (const StateLabels::Placed& picture : session_.PictureBlits())
            screen.Draw(*picture.Picture, {0, 0, picture.Picture->Width(), picture.Picture->Height()},
                        picture.X, picture.Y);
    }
    int SlowDown() const override { return session_.SlowDown(); }

    // A training key's words go to the run's record as well, so that a replay makes the same change.
    bool KeyDown(int code, FightScreenPort& screen) override {
        FightState& fight = screen.Current();
        session_.KeyDown(code, fight);
        const std::string words =
            fight.Paused ? session_.MenuCommandOfKey(code) : session_.CommandOfKey(code);
        if (!words.empty()) {
            platform::Journal& journal = platform::Journal::Get();
            if (journal.InFight()) journal.Record("fightcommand", words);
            screen.RunCommand(words);
        }
        return false;
    }
    void KeyUp(int code) override { session_.KeyUp(code); }
    bool Command(const std::string& words, int line, FightState& fight) override {
        session_.Command(words, line, fight);
        return session_.TakeSpeedChange();
    }
    bool PausesWithMenu() const override { return true; }
    void DrawPauseMenu(platform::Surface& over) const override { session_.DrawMenu(over); }
    int SheetsOf(int player) const override { return session_.SheetsOf(player); }
    std::string TraceJson() const override { return session_.On() ? session_.TraceJson() : std::string(); }
    void End() override { session_.Stop(); }

private:
    TrainingSession session_;
};
}  // namespace

std::unique_ptr<FightMode> TrainingMode(const settings::UserSettings& own) {
    return std::make_unique<Training>(own);
}

}  // namespace talvara
