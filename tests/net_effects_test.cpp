#include <gtest/gtest.h>

#include "net/effects_once.h"

using namespace talvara;

namespace {
struct Heard final : Presenter {
    std::vector<std::string> Effects;
    int Draws = 0;
    void DrawSheet(int, Sheet, platform::Rect, int, int) override { ++Draws; }
    void DrawHud(HudPicture, platform::Rect, int, int) override { ++Draws; }
    void PlayEffect(int player, const std::string& file) override {
        Effects.push_back(std::to_string(player) + file);
    }
};
}  // namespace

TEST(EffectsOnce, ARollbackNeitherRepeatsNorPlaysLateEffects) {
    struct Step {
        int32_t Pass, Presented;
        std::vector<std::string> Played;  // by player 1
        std::vector<std::string> Heard;   // what the player hears of them
    };
    const Step steps[] = {
        {10, 10, {"hit.wav"}, {"1hit.wav"}},
        {11, 11, {"hit.wav", "hit.wav"}, {"1hit.wav", "1hit.wav"}},  // twice in one pass is twice
        // Passes 10 to 13 run again before pass 14 is shown: what they played is not played again,
        // and a new effect more than three passes late is dropped.
        {10, 14, {"hit.wav", "kick.wav"}, {}},
        {11, 14, {"hit.wav", "hit.wav", "block.wav"}, {"1block.wav"}},
        {14, 14, {"hit.wav"}, {"1hit.wav"}},
    };
    net::EffectsOnce once;
    Heard heard;
    for (const Step& step : steps) {
        heard.Effects.clear();
        once.Begin(step.Pass, step.Presented, heard, step.Pass == step.Presented);
        for (const std::string& file : step.Played) once.PlayEffect(1, file);
        once.DrawHud(HudPicture::Bar, {}, 0, 0);
        EXPECT_EQ(heard.Effects, step.Heard) << "pass " << step.Pass << " shown at " << step.Presented;
    }
    EXPECT_EQ(heard.Draws, 3) << "only the shown passes draw";
    EXPECT_EQ(once.Dropped(), 1u);
}
