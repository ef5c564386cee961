/*
 * Tests the knock-out and power-bar step and the time-over decision on a fresh FightState. Round
 * resets the fighters and marks the fight active. BarsIo records only the HUD draws, as a source
 * rectangle and a destination x, and ignores sheets and effects. Each table case runs on a Round
 * of its own, so no state carries over from one case to the next.
 */
#include "core/round_end.h"

#include <gtest/gtest.h>

using namespace talvara;
using platform::Rect;

namespace {
// A Presenter stub that keeps only the HUD draws, so a test can check which part of the bar
// picture was drawn and where.
class BarsIo : public Presenter {
public:
    std::vector<std::pair<Rect, int>> Draws;  // source and destination x
    void DrawSheet(int, Sheet, Rect, int, int) override {}
    void DrawHud(HudPicture, Rect src, int x, int) override { Draws.push_back({src, x}); }
    void PlayEffect(int, const std::string&) override {}
};

struct Round {
    FightState Fight;
    BarsIo Io;
    // The fighters are reset and the fight is set active, so each case starts from a round in
    // play.
    Round() {
        Fight.ResetFighters();
        Fight.FightActive = true;
    }
    void KnockOutStep() { PowerBarsAndKnockOut(Fight, Io); }
};
}  // namespace

TEST(RoundEnd, KnockOutThresholdsAndClamps) {
    struct Case {
        int16_t Damage1, Damage2;
        int16_t State1, State2;
        bool Active;
        int16_t Shown1, Shown2;
    };
    const Case cases[] = {
        {1, 262, Idle, Idle, true, 1, 262},          // 262 is not a knock-out of player 2
        {1, 263, Winner, Loser, false, 1, 263},      // 263 is
        {1, 285, Winner, Loser, false, 1, 263},      // a hit from 255 to 285 shows 263
        {261, 1, Idle, Idle, true, 261, 1},          // 261 is not a knock-out of player 1
        {262, 1, Loser, Winner, false, 262, 1},      // 262 is
        {300, 300, Loser, Winner, false, 262, 263},  // both past: player 1's test comes second, player 2 wins
    };
    // The knock-out point differs: 263 damage for player 2, 262 for player 1. Damage beyond it is
    // brought back to that value.
    for (const Case& c : cases) {
        Round round;
        round.Fight.Player1Damage = c.Damage1;
        round.Fight.Player2Damage = c.Damage2;
        round.KnockOutStep();
        EXPECT_EQ(round.Fight.Player1.State, c.State1) << c.Damage1 << "/" << c.Damage2;
        EXPECT_EQ(round.Fight.Player2.State, c.State2) << c.Damage1 << "/" << c.Damage2;
        EXPECT_EQ(round.Fight.FightActive, c.Active);
        EXPECT_EQ(round.Fight.Player1Damage, c.Shown1);
        EXPECT_EQ(round.Fight.Player2Damage, c.Shown2);
    }
}

// With no damage set, the step draws two bars: player 2's first, then player 1's.
TEST(RoundEnd, BarsStartOnePixelWideAtTheOuterEnds) {
    Round round;
    round.KnockOutStep();
    ASSERT_EQ(round.Io.Draws.size(), 2u);
    // Player 2's bar takes source x 0 to 1 and is drawn at x 620. Player 1's takes 273 to 274 and
    // is drawn at 19.
    const auto& [bar2, x2] = round.Io.Draws[0];
    const auto& [bar1, x1] = round.Io.Draws[1];
    EXPECT_EQ(bar2.Left, 0);
    EXPECT_EQ(bar2.Right, 1);
    EXPECT_EQ(x2, 620);
    EXPECT_EQ(bar1.Left, 273);
    EXPECT_EQ(bar1.Right, 274);
    EXPECT_EQ(x1, 19);
}

TEST(RoundEnd, TimeOverDecidesByDamageOnlyWhileTheRoundIsInPlay) {
    struct Case {
        int16_t Damage1, Damage2;
        int16_t State1, State2;
    };
    const Case cases[] = {
        {50, 80, Winner, TimeLoss}, {80, 50, TimeLoss, Winner}, {60, 60, TimeLoss, TimeLoss}};
    for (const Case& c : cases) {
        Round round;
        round.Fight.Player1Damage = c.Damage1;
        round.Fight.Player2Damage = c.Damage2;
        // While the round clock runs, TimeOverDecision leaves the fight as it is. After Stop, the
        // lower damage wins, equal damage is a TimeLoss for both, and both IdlePose flags are
        // cleared.
        round.Fight.TimerPlay.Running = true;
        TimeOverDecision(round.Fight);
        EXPECT_TRUE(round.Fight.FightActive) << "the clock still runs";
        round.Fight.TimerPlay.Stop();
        TimeOverDecision(round.Fight);
        EXPECT_EQ(round.Fight.Player1.State, c.State1);
        EXPECT_EQ(round.Fight.Player2.State, c.State2);
        EXPECT_FALSE(round.Fight.FightActive);
        EXPECT_FALSE(round.Fight.Player1.IdlePose);
        EXPECT_FALSE(round.Fight.Player2.IdlePose);
    }
    // After a knock-out the clock running out changes nothing.
    Round ko;
    // The knock-out ends the fight first, so the later time-over call leaves Winner and Loser as
    // they are.
    ko.Fight.Player2Damage = 263;
    ko.KnockOutStep();
    ko.Fight.TimerPlay.Stop();
    TimeOverDecision(ko.Fight);
    EXPECT_EQ(ko.Fight.Player1.State, Winner);
    EXPECT_EQ(ko.Fight.Player2.State, Loser);
}
