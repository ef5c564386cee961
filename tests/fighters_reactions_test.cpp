/*
 * Tests of the stagger and hurt reactions and of the winner, loser and time-loss states, run pass
 * by pass on a FighterBench and checked through the sheets, cells and positions drawn. Player 1's
 * reaction lasts a single pass, while player 2's plays several cells. Both push the fighter one
 * pixel per pass, player 1 to the left and player 2 to the right. The end states keep their state
 * whatever flags are held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_fight_io.h"

namespace talvara::testing {
namespace {

// Turns each draw into its cell index for the given cell width: 140 by default, 180 for the loss
// sheet.
std::vector<int> CellsOf(const std::vector<DrawCall>& draws, int cellWidth = 140) {
    std::vector<int> cells;
    for (const DrawCall& d : draws) cells.push_back(d.Cell(cellWidth));
    return cells;
}

struct Player1ReactionCase {
    FighterState State;
    int16_t HurtCellBefore;
    int DrawnCell;
};

class Player1Reaction : public ::testing::TestWithParam<Player1ReactionCase> {};

TEST_P(Player1Reaction, ShowsForOneFramePushedOnePixel) {
    const Player1ReactionCase& c = GetParam();
    FighterBench bench;
    Fighter& p1 = bench.Fight.Player1;
    p1.X = 200;
    p1.State = c.State;
    p1.HurtCell = c.HurtCellBefore;
    p1.Tick = 1;
    bench.Frame();
    ASSERT_EQ(bench.Io.DrawsOf("p1-punch").size(), 1u);
    EXPECT_EQ(bench.Io.DrawsOf("p1-punch")[0].Cell(), c.DrawnCell);
    EXPECT_EQ(bench.Io.DrawsOf("p1-punch")[0].X, 200);
    // The draw uses X before the push; after it X has dropped by one and the fighter is already
    // Idle, so the next pass draws the stand sheet instead.
    EXPECT_EQ(p1.X, 199);
    EXPECT_EQ(p1.State, Idle);
    bench.Frame();
    EXPECT_EQ(bench.Io.DrawsOf("p1-punch").size(), 1u);
    EXPECT_EQ(bench.Io.DrawsOf("p1-stand").size(), 1u);
}

// Stagger draws cell 0 whatever HurtCell was; Hurt draws cell 1 after HurtCell 0 and cell 0 after
// HurtCell 1.
INSTANTIATE_TEST_SUITE_P(Cells, Player1Reaction,
                         ::testing::Values(Player1ReactionCase{Stagger, 0, 0},
                                           Player1ReactionCase{Hurt, 0, 1}, Player1ReactionCase{Hurt, 1, 0},
                                           Player1ReactionCase{Stagger, 2, 0}));

struct Player2ReactionCase {
    FighterState State;
    std::vector<int> Cells;  // one per frame; the last frame makes it Idle
};

class Player2Reaction : public ::testing::TestWithParam<Player2ReactionCase> {};

TEST_P(Player2Reaction, PlaysOutAndIsPushedEveryFrame) {
    const Player2ReactionCase& c = GetParam();
    FighterBench bench;
    Fighter& p2 = bench.Fight.Player2;
    p2.X = 300;
    p2.State = c.State;
    p2.Tick = 1;
    p2.IdlePose = false;
    std::vector<int16_t> states;
    for (size_t i = 0; i < c.Cells.size(); ++i) {
        bench.Frame();
        states.push_back(p2.State);
    }
    EXPECT_EQ(CellsOf(bench.Io.DrawsOf("p2-punch")), c.Cells);
    // Every pass but the last keeps the starting state; the last one turns Idle.
    std::vector<int16_t> expected(c.Cells.size() - 1, c.State);
    expected.push_back(Idle);
    EXPECT_EQ(states, expected);
    // One pixel right per pass: 7 passes of stagger end at 307, and 4 of hurt end at 304.
    EXPECT_EQ(p2.X, 300 + static_cast<int>(c.Cells.size()));
}

INSTANTIATE_TEST_SUITE_P(Cells, Player2Reaction,
                         ::testing::Values(Player2ReactionCase{Stagger, {0, 0, 0, 1, 1, 1, 0}},
                                           Player2ReactionCase{Hurt, {1, 1, 1, 0}}));

// -1 is drawn at 1 and then pushed to 0; 497 is drawn at 495 and then pushed to 496, so the push
// applies to the clamped X.
TEST(Reaction, ClampsKeepTheCellOnScreen) {
    FighterBench bench;
    bench.Fight.Player1.X = -1;
    bench.Fight.Player1.State = Stagger;
    bench.Fight.Player2.X = 497;
    bench.Fight.Player2.State = Hurt;
    bench.Frame();
    EXPECT_EQ(bench.Io.DrawsOf("p1-punch")[0].X, 1);
    EXPECT_EQ(bench.Fight.Player1.X, 0);
    EXPECT_EQ(bench.Io.DrawsOf("p2-punch")[0].X, 495);
    EXPECT_EQ(bench.Fight.Player2.X, 496);
}

TEST(Winner, AlternatesTwoCellsOfFiveFramesOnTheGroundWhateverIsHeld) {
    for (int player : {1, 2}) {
        FighterBench bench;
        Fighter& f = Player(bench.Fight, player);
        f.State = Winner;
        f.Y = 175;
        f.Tick = 1;
        f.IdlePose = false;
        FlagsOf(bench.Fight, player) = Held("UK");
        bench.Frames(15);
        const std::vector<DrawCall> draws = bench.Io.DrawsOf(SheetOf(player, "winner"));
        // Five passes on cell 0, five on cell 1, then cell 0 again.
        EXPECT_EQ(CellsOf(draws), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
        for (const DrawCall& d : draws) EXPECT_EQ(d.Y, 210);
        EXPECT_EQ(f.State, Winner);
        // A fighter set at Y 175 is drawn at 210 and left there, and holding U and K draws no
        // kjump sheet.
        EXPECT_EQ(f.Y, 210);
        EXPECT_TRUE(bench.Io.DrawsOf(SheetOf(player, "kjump")).empty());
    }
}

struct LoserCase {
    int Player;
    // StartX is set before the run, FirstDrawX is the X of the first loss draw, and EndX is the X
    // after 60 passes.
    int16_t StartX, FirstDrawX, EndX;
};

class LoserSlide : public ::testing::TestWithParam<LoserCase> {};

TEST_P(LoserSlide, SlidesThroughFiveCellsThenLiesOnTheLast) {
    const LoserCase& c = GetParam();
    FighterBench bench;
    Fighter& f = Player(bench.Fight, c.Player);
    f.X = c.StartX;
    f.State = Loser;
    f.Tick = 1;
    f.IdlePose = false;
    FlagsOf(bench.Fight, c.Player) = Held("LPK");
    std::vector<bool> lost;
    for (int i = 0; i < 60; ++i) {
        // Player1Lost is cleared before each pass, so each entry shows what that single pass set.
        bench.Fight.Player1Lost = false;
        bench.Frame();
        lost.push_back(bench.Fight.Player1Lost);
    }
    const std::vector<DrawCall> draws = bench.Io.DrawsOf(SheetOf(c.Player, "loss"));
    ASSERT_EQ(draws.size(), 60u);
    EXPECT_EQ(draws[0].X, c.FirstDrawX);
    // Player 1 at 470 is first drawn at 460 and slides 35 × 2 = 70 left to 390. Player 2 at 300
    // slides 70 right to 370. Player 1 at 5 only gets to 3, and player 2 at 480 stays at 450.
    EXPECT_EQ(f.X, c.EndX);
    std::vector<int> cells = CellsOf(draws, 180);
    // Cell 0 covers draws 0 to 6 and cell 1 starts at draw 7; cell 6 is still drawn at 48 and 59,
    // its right edge at 7 × 180 = 1260.
    EXPECT_EQ(cells[6], 0);
    EXPECT_EQ(cells[7], 1);
    EXPECT_EQ(cells[48], 6);
    EXPECT_EQ(cells[59], 6);
    EXPECT_EQ(draws[59].Src.Right, 1260);
    EXPECT_EQ(f.State, Loser);
    EXPECT_EQ(lost, std::vector<bool>(60, c.Player == 1));
}

// Slides 2 pixels in each of the 35 frames of cells 0 to 4, unless the clamp or the edge stops it.
INSTANTIATE_TEST_SUITE_P(BothPlayers, LoserSlide,
                         ::testing::Values(LoserCase{1, 470, 460, 390}, LoserCase{1, 5, 5, 3},
                                           LoserCase{2, 300, 300, 370}, LoserCase{2, 480, 450, 450}));

TEST(TimeLoss, ShowsItsOneCellMarksPlayer1LostAndIgnoresControls) {
    for (int player : {1, 2}) {
        FighterBench bench;
        Fighter& f = Player(bench.Fight, player);
        f.State = TimeLoss;
        f.IdlePose = false;
        FlagsOf(bench.Fight, player) = Held("P");
        bench.Frames(3);
        const std::vector<DrawCall> draws = bench.Io.DrawsOf(SheetOf(player, "tloss"));
        ASSERT_EQ(draws.size(), 3u);
        // The single cell is drawn at the fighter's X and at Y 210 in each pass.
        EXPECT_EQ(draws[2].X, f.X);
        EXPECT_EQ(draws[2].Y, 210);
        EXPECT_EQ(f.State, TimeLoss);
        EXPECT_EQ(bench.Fight.Player1Lost, player == 1);
        EXPECT_TRUE(bench.Io.DrawsOf(SheetOf(player, "pstand")).empty());
    }
}

}  // namespace
}  // namespace talvara::testing
