/*
 * Steps a FighterBench and checks fighter X and Y, StageScroll, the draws and the sound effects
 * over time. The tests cover walking until the fighters meet, scrolling at the edges, jump-back
 * over-scroll, forward jumps stopping near the other fighter, straight-jump and jump-kick heights,
 * the knock-down slide, and the frame in which each landing sound plays. Checkpoints run a shared
 * frame count forward, so later checks build on earlier frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/fake_fight_io.h"

namespace talvara::testing {
namespace {

// Walking toward each other, the fighters stop 10 pixels apart, at 260 and 270.
TEST(Walking, FromTheStartPositionsTheFightersMeetAtReachTen) {
    FighterBench bench;
    bench.Fight.Player1Flags = Held("R");
    bench.Fight.Player2Flags = Held("L");
    bench.Frames(150);
    EXPECT_EQ(bench.Fight.Player1.X, 260);
    EXPECT_EQ(bench.Fight.Player2.X, 270);
}

TEST(Walking, Player1AtItsEdgeScrollsTheStageUntilTheScrollLimit) {
    FighterBench bench;
    bench.Fight.Player2.X = 400;
    bench.Fight.Player1Flags = Held("L");
    struct Checkpoint {
        int Frame;
        int16_t Player1X, Player2X, StageScroll;
    };
    int frame = 0;
    // Player 1 walks 2 pixels per frame from 50 and reaches its edge of 20 at frame 15. After
    // that, each frame lowers StageScroll by 2 from 80 and moves player 2 right by the same
    // amount. At 0, player 2 is at 480 (400+80) and nothing moves further.
    for (const Checkpoint& c : {Checkpoint{15, 20, 400, 80}, Checkpoint{16, 20, 402, 78},
                                Checkpoint{55, 20, 480, 0}, Checkpoint{70, 20, 480, 0}}) {
        for (; frame < c.Frame; ++frame) bench.Frame();
        EXPECT_EQ(bench.Fight.Player1.X, c.Player1X) << "frame " << c.Frame;
        EXPECT_EQ(bench.Fight.Player2.X, c.Player2X) << "frame " << c.Frame;
        EXPECT_EQ(bench.Fight.StageScroll, c.StageScroll) << "frame " << c.Frame;
    }
}

TEST(Walking, Player2AtItsEdgeStopsWhenPlayer1ReachesItsOwnEdge) {
    FighterBench bench;
    bench.Fight.Player2.X = 491;
    bench.Fight.Player1.X = 26;
    bench.Fight.Player2Flags = Held("R");
    // Player 1 moves from 26 to 20 while the scroll rises from 80 to 86, by 2 per frame; then both
    // stop. Player 2 stays at 491.
    bench.Frames(10);
    EXPECT_EQ(bench.Fight.Player2.X, 491);
    EXPECT_EQ(bench.Fight.Player1.X, 20);
    EXPECT_EQ(bench.Fight.StageScroll, 86);
}

TEST(JumpBack, Player2AtItsEdgeOverScrollsAndPutsPlayer1BackOnItsEdge) {
    FighterBench bench;
    bench.Fight.Player2.X = 490;
    bench.Fight.Player1.X = 22;
    bench.Fight.StageScroll = 158;
    bench.Fight.Player2Flags = Held("R");
    // Up is set on top of Held("R"), which gives the same flags as "RU".
    bench.Fight.Player2Flags.Up = true;
    bench.Frame();
    // In the first frame the scroll passes 160 to reach 162, and player 1 is put back on 20.
    EXPECT_EQ(bench.Fight.StageScroll, 162);
    EXPECT_EQ(bench.Fight.Player1.X, 20);
    EXPECT_EQ(bench.Fight.Player2.X, 490);
    bench.Frame();
    // In the next frame the scroll comes back to the limit of 160.
    EXPECT_EQ(bench.Fight.StageScroll, 160);
    EXPECT_EQ(bench.Fight.Player1.X, 20);
}

TEST(JumpBack, LastCellLiftsPlayer1FourPixelsOffItsEdge) {
    FighterBench bench;
    bench.Fight.Player1.X = 20;
    bench.Fight.Player1Flags = Held("LU");
    bench.Frame();
    bench.Fight.Player1Flags = Held("");
    while (bench.Fight.Player1.State == JumpBack) bench.Frame();
    std::map<int, int> cellByFrame;
    for (const DrawCall& d : bench.Io.DrawsOf("p1-jump2")) cellByFrame[d.Frame] = d.Cell();
    // The jump back is drawn over 22 frames, and its last two cells, in frames 20 and 21, are both
    // cell 0.
    ASSERT_EQ(cellByFrame.size(), 22u);
    EXPECT_EQ(cellByFrame[20], 0);
    EXPECT_EQ(cellByFrame[21], 0);
    for (const DrawCall& d : bench.Io.DrawsOf("p1-jump2")) {
        const int expected = d.Frame == 21 || d.Frame == 22 ? 24 : 20;  // drawn before the move
        EXPECT_EQ(d.X, expected) << "frame " << d.Frame;
    }
    // Player 1 lands back at 20, player 2 ends at 492, and the stage has scrolled from 80 to 68.
    EXPECT_EQ(bench.Fight.Player1.X, 20);
    EXPECT_EQ(bench.Fight.Player2.X, 492);
    EXPECT_EQ(bench.Fight.StageScroll, 68);
}

struct ForwardJumpCase {
    int Player;
    int16_t Player1X, Player2X;
    int16_t EndX;
};

class ForwardJump : public ::testing::TestWithParam<ForwardJumpCase> {};

TEST_P(ForwardJump, MovesFourPixelsPerFrameUntilReachTen) {
    const ForwardJumpCase& c = GetParam();
    FighterBench bench;
    bench.Fight.Player1.X = c.Player1X;
    bench.Fight.Player2.X = c.Player2X;
    FlagsOf(bench.Fight, c.Player) = Held(c.Player == 1 ? "RU" : "LU");
    bench.Frame();
    FlagsOf(bench.Fight, c.Player) = Held("");
    // FramesUntil runs frames until the jumper is Idle again.
    bench.FramesUntil([&] { return Player(bench.Fight, c.Player).State == Idle; });
    EXPECT_EQ(Player(bench.Fight, c.Player).X, c.EndX);
    EXPECT_EQ(Player(bench.Fight, c.Player).Y, 210);
}

// From far away it moves in every frame of cells 0 to 8 and in the frame the jump ends: 20 moves for
// player 1, whose first cell lasts three frames from Tick 0; 19 for player 2, whose head-of-frame
// stand pose has already advanced its Tick.
INSTANTIATE_TEST_SUITE_P(BothPlayers, ForwardJump,
                         ::testing::Values(ForwardJumpCase{1, 100, 112, 104},
                                           ForwardJumpCase{2, 100, 112, 108},
                                           ForwardJumpCase{1, 50, 480, 130},
                                           ForwardJumpCase{2, 50, 480, 404}));

TEST(StraightJump, DrawsTallCellsAtYMinus130WithoutMoving) {
    FighterBench bench;
    bench.Fight.Player1Flags = Held("U");
    bench.Frames(25);
    const std::vector<DrawCall> draws = bench.Io.DrawsOf("p1-jump");
    ASSERT_FALSE(draws.empty());
    for (const DrawCall& d : draws) {
        EXPECT_EQ(d.X, 50);
        EXPECT_EQ(d.Y, 80);
        EXPECT_EQ(d.Src.Top, 0);
        EXPECT_EQ(d.Src.Bottom, 319);
    }
    EXPECT_EQ(bench.Fight.Player1.Y, 210);
}

// Both players use the same height per jump-kick cell, and every cell from 0 to 5 must appear.
TEST(JumpKick, HeightsByCellForBothPlayers) {
    const std::map<int, int> heights = {{0, 210}, {1, 180}, {2, 140}, {3, 160}, {4, 180}, {5, 210}};
    for (int player : {1, 2}) {
        FighterBench bench;
        FlagsOf(bench.Fight, player) = Held("UK");
        bench.Frames(40);
        std::map<int, int> seen;
        for (const DrawCall& d : bench.Io.DrawsOf(SheetOf(player, "kjump"))) {
            EXPECT_EQ(d.Y, heights.at(d.Cell())) << "player " << player << " cell " << d.Cell();
            seen[d.Cell()] = d.Y;
        }
        EXPECT_EQ(seen, heights) << "player " << player;
    }
}

struct KnockDownCase {
    int Player;
    int16_t StartX;
    int16_t FirstDrawX;
    int16_t EndX;
};

class KnockDownFall : public ::testing::TestWithParam<KnockDownCase> {};

// The fall slides 3 pixels per frame for 21 frames, 63 pixels in all: 200 ends at 137 and 300 at
// 363. Near an edge, clamps cut this short: -2 is first drawn at 1, and 499 at 495.
TEST_P(KnockDownFall, FallsByCellSlidesBackAndIsHeardOnce) {
    const KnockDownCase& c = GetParam();
    FighterBench bench;
    Fighter& f = Player(bench.Fight, c.Player);
    f.X = c.StartX;
    f.State = KnockDown;
    f.Tick = 1;
    bench.Fight.Player2.IdlePose = false;
    // The count is 25 frames: four frames for each of cells 0 to 5, then one frame of cell 0.
    const int frames = bench.FramesUntil([&] { return f.State == Idle; });
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(f.X, c.EndX);
    const std::map<int, int> heights = {{0, 210}, {1, 175}, {2, 195}, {3, 210}, {4, 210}, {5, 210}};
    const std::vector<DrawCall> draws = bench.Io.DrawsOf(SheetOf(c.Player, "apunch"));
    ASSERT_EQ(draws.size(), 25u);
    EXPECT_EQ(draws[0].X, c.FirstDrawX);
    std::vector<int> cells;
    for (const DrawCall& d : draws) {
        EXPECT_EQ(d.Y, heights.at(d.Cell()));
        cells.push_back(d.Cell());
    }
    EXPECT_EQ(cells,
              (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0}));
    ASSERT_EQ(bench.Io.Effects.size(), 1u);
    EXPECT_EQ(bench.Io.Effects[0].Player, c.Player);
    EXPECT_EQ(bench.Io.Effects[0].File, "dropthing.wav");
    // Only one "dropthing.wav" is heard during the whole fall.
    EXPECT_EQ(bench.Io.Effects[0].Frame, 18);  // the second frame of cell 4
}

// 21 slides of 3 pixels; the clamps keep the cell on screen and the slide stops near the edge.
INSTANTIATE_TEST_SUITE_P(BothPlayers, KnockDownFall,
                         ::testing::Values(KnockDownCase{1, 200, 200, 137}, KnockDownCase{2, 300, 300, 363},
                                           KnockDownCase{1, 30, 30, 9}, KnockDownCase{1, -2, 1, 1},
                                           KnockDownCase{2, 499, 495, 498}));

struct LandingCase {
    int Player;
    const char* Flags;  // held in the first frame only; empty: knocked down instead
    const char* Sheet;
    int Cell;
    int FrameOfCell;  // 1: its first frame, 2: its second
};

class LandingSound : public ::testing::TestWithParam<LandingCase> {};

TEST_P(LandingSound, PlaysOnceAtItsMomentInTheFightersOwnSlot) {
    const LandingCase& c = GetParam();
    FighterBench bench;
    Fighter& f = Player(bench.Fight, c.Player);
    // Empty Flags starts the fighter in KnockDown instead of holding flags for the first frame.
    if (std::string(c.Flags).empty()) {
        f.State = KnockDown;
        f.Tick = 1;
    } else {
        FlagsOf(bench.Fight, c.Player) = Held(c.Flags);
    }
    bench.Frame();
    FlagsOf(bench.Fight, c.Player) = Held("");
    ASSERT_GT(bench.FramesUntil([&] { return f.State == Idle; }), 0);
    std::vector<int> framesOfCell;
    for (const DrawCall& d : bench.Io.DrawsOf(SheetOf(c.Player, c.Sheet)))
        if (d.Cell() == c.Cell) framesOfCell.push_back(d.Frame);
    ASSERT_GE(framesOfCell.size(), 2u);
    ASSERT_EQ(bench.Io.Effects.size(), 1u);
    EXPECT_EQ(bench.Io.Effects[0].File, "dropthing.wav");
    EXPECT_EQ(bench.Io.Effects[0].Player, c.Player);
    // The sound's frame must be the first or second drawn frame of the chosen cell. Exactly one
    // effect plays in the whole run.
    EXPECT_EQ(bench.Io.Effects[0].Frame, framesOfCell[c.FrameOfCell - 1]);
}

// Straight and forward jumps land in the first frame of cell 9, and jump backs in the first frame
// of cell 0, because their cells count down. Jump kicks land in the second frame of cell 5, and
// knock-downs in the second frame of cell 4.
INSTANTIATE_TEST_SUITE_P(
    BothPlayers, LandingSound,
    ::testing::Values(LandingCase{1, "U", "jump", 9, 1}, LandingCase{2, "U", "jump", 9, 1},
                      LandingCase{1, "UK", "kjump", 5, 2}, LandingCase{2, "UK", "kjump", 5, 2},
                      LandingCase{1, "RU", "jump2", 9, 1}, LandingCase{2, "LU", "jump2", 9, 1},
                      LandingCase{1, "LU", "jump2", 0, 1}, LandingCase{2, "RU", "jump2", 0, 1},
                      LandingCase{1, "", "apunch", 4, 2}, LandingCase{2, "", "apunch", 4, 2}));

}  // namespace
}  // namespace talvara::testing
