/*
 * Steps a FighterBench frame by frame and inspects the draws recorded by FakeFightIo to see which
 * sheet and cell each player shows. Sheets are named "p1-" or "p2-" followed by the pose. The
 * tests cover stand-pose timing, which action each held flag set starts, held-punch repetition,
 * walk cells resuming and counting in both directions, and a jump kick's cell surviving a hit. The
 * helpers reduce draws to one cell per frame, to runs of equal cells, or to the pose names one
 * player drew in one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_fight_io.h"

namespace talvara::testing {
namespace {

// The cell of the first draw of `sheet` in each of frames 1..frames (-1 where it was not drawn).
std::vector<int> CellPerFrame(const FakeFightIo& io, const std::string& sheet, int frames) {
    // Frames in DrawCall are 1-based. Only the first draw in a frame is kept, because player 2 can
    // draw more than once in one frame.
    std::vector<int> cells(frames, -1);
    for (const DrawCall& d : io.DrawsOf(sheet))
        if (cells[d.Frame - 1] == -1) cells[d.Frame - 1] = d.Cell();
    return cells;
}

// Collapses adjacent repeats only: {0,0,1,1,0} becomes {0,1,0}.
std::vector<int> RunsOf(const std::vector<int>& cells) {
    std::vector<int> runs;
    for (int c : cells)
        if (runs.empty() || runs.back() != c) runs.push_back(c);
    return runs;
}

// Strips the three-character "pN-" prefix and keeps draw order, so "p2-stand" is returned as
// "stand".
std::vector<std::string> SheetsDrawnBy(const FakeFightIo& io, int player, int frame) {
    std::vector<std::string> out;
    const std::string prefix = "p" + std::to_string(player) + "-";
    for (const DrawCall& d : io.Draws)
        if (d.Frame == frame && d.Sheet.rfind(prefix, 0) == 0) out.push_back(d.Sheet.substr(3));
    return out;
}

TEST(StandPose, FirstFrameShowsOnlyPlayer2InCellZeroAtItsStart) {
    FighterBench bench;
    bench.Frame();
    // In frame 1 only player 2 draws; player 1 draws nothing.
    EXPECT_TRUE(SheetsDrawnBy(bench.Io, 1, 1).empty());
    ASSERT_EQ(bench.Io.Draws.size(), 2u);  // the head-of-frame pose and the late first-cell fallback
    for (const DrawCall& d : bench.Io.Draws) {
        EXPECT_EQ(d.Sheet, "p2-stand");
        EXPECT_EQ(d.Src.Left, 0);
        EXPECT_EQ(d.Src.Top, 190);
        EXPECT_EQ(d.Src.Bottom, 380);
        // Both draws use source rows 190..380 starting at column 0, placed at x 480, y 210.
        EXPECT_EQ(d.X, 480);
        EXPECT_EQ(d.Y, 210);
    }
}

TEST(StandPose, Player1LoopsAllFourCellsAndPlayer2RestartsAtCellOne) {
    FighterBench bench;
    bench.Frames(40);
    const std::vector<int> p1 = CellPerFrame(bench.Io, "p1-stand", 40);
    const std::vector<int> p2 = CellPerFrame(bench.Io, "p2-stand", 40);
    // Player 1 is absent in frame 1, so its runs are taken from frame 2 onward.
    EXPECT_EQ(p1[0], -1);
    const std::vector<int> p1Runs = RunsOf({p1.begin() + 1, p1.end()});
    EXPECT_EQ(std::vector<int>(p1Runs.begin(), p1Runs.begin() + 9),
              (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    const std::vector<int> p2Runs = RunsOf(p2);
    // Player 2 runs 0 to 3 once, then loops over 1 to 3 and never returns to cell 0.
    EXPECT_EQ(std::vector<int>(p2Runs.begin(), p2Runs.begin() + 9),
              (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1, 2}));
    // Each cell after the first lasts four frames.
    EXPECT_EQ(p1[6], 1);
    // Frames 7 to 10 (indices 6 to 9) all show cell 1, and cell 2 starts at frame 11: four frames
    // per cell.
    EXPECT_EQ(p1[9], 1);
    EXPECT_EQ(p1[10], 2);
    EXPECT_EQ(p2[4], 0);
    EXPECT_EQ(p2[5], 1);
    EXPECT_EQ(p2[17], 1);
}

TEST(StandPose, Player1StandClampsANegativeX) {
    FighterBench bench;
    bench.Frame();
    // X is set to -3 only after the first frame. The next stand pose clamps it to 1 and draws at
    // 1.
    bench.Fight.Player1.X = -3;
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player1.X, 1);
    EXPECT_EQ(bench.Io.DrawsOf("p1-stand").back().X, 1);
}

struct EntryCase {
    int Player;
    const char* Flags;
    FighterState Starts;
    std::vector<std::string> Drawn;  // sheets of that player drawn in the frame, in order
};

class ControlEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ControlEntry, StartsTheFirstMatchingActionInStepOrder) {
    const EntryCase& c = GetParam();
    FighterBench bench;
    bench.Frame();
    (c.Player == 1 ? bench.Fight.Player1Flags : bench.Fight.Player2Flags) = Held(c.Flags);
    bench.Frame();
    const Fighter& f = c.Player == 1 ? bench.Fight.Player1 : bench.Fight.Player2;
    EXPECT_EQ(f.State, c.Starts);
    EXPECT_EQ(SheetsDrawnBy(bench.Io, c.Player, 2), c.Drawn);
}

// The order of checks decides the action. "PK", "LR", "DPK" and "RUK" start nothing and draw
// stand, "LPK" starts Special, "UD" jumps and "LUD" sits. Player 2 always draws stand first in a
// frame, and its left and right are swapped: "LU" is JumpForward for player 2 but JumpBack for
// player 1.
INSTANTIATE_TEST_SUITE_P(
    BothPlayers, ControlEntry,
    ::testing::Values(EntryCase{1, "", Idle, {"stand"}}, EntryCase{1, "P", Punch, {"pstand"}},
                      EntryCase{1, "RP", Punch, {"pstand"}}, EntryCase{1, "K", Kick, {"kstand"}},
                      EntryCase{1, "DK", CrouchKick, {"ksit"}}, EntryCase{1, "DP", CrouchPunch, {"psit"}},
                      EntryCase{1, "U", Jump, {"jump"}}, EntryCase{1, "UD", Jump, {"jump"}},
                      EntryCase{1, "UP", Jump, {"jump"}}, EntryCase{1, "UK", JumpKick, {"kjump"}},
                      EntryCase{1, "UPK", JumpKick, {"kjump"}}, EntryCase{1, "RU", JumpForward, {"jump2"}},
                      EntryCase{1, "LU", JumpBack, {"jump2"}}, EntryCase{1, "LUD", Idle, {"sit"}},
                      EntryCase{1, "D", Idle, {"sit"}}, EntryCase{1, "R", Idle, {"walk"}},
                      EntryCase{1, "L", Idle, {"walk"}}, EntryCase{1, "PK", Idle, {"stand"}},
                      EntryCase{1, "LR", Idle, {"stand"}}, EntryCase{1, "DPK", Idle, {"stand"}},
                      EntryCase{1, "RUK", Idle, {"stand"}}, EntryCase{1, "LPK", Special, {"sp"}},
                      EntryCase{2, "", Idle, {"stand", "stand"}}, EntryCase{2, "L", Idle, {"stand", "walk"}},
                      EntryCase{2, "D", Idle, {"stand", "sit"}}, EntryCase{2, "UD", Jump, {"stand", "jump"}},
                      EntryCase{2, "LU", JumpForward, {"stand", "jump2"}},
                      EntryCase{2, "RU", JumpBack, {"stand", "jump2"}},
                      EntryCase{2, "RUD", JumpBack, {"stand", "jump2"}},
                      EntryCase{2, "LPK", Special, {"stand", "sp"}},
                      EntryCase{2, "P", Punch, {"stand", "pstand"}}));

TEST(HeldPunch, RepeatsWithOneIdleFrameDrawingCellZero) {
    FighterBench bench;
    bench.Fight.Player1Flags = Held("P");
    std::vector<int16_t> states;
    for (int i = 0; i < 14; ++i) {
        bench.Frame();
        states.push_back(bench.Fight.Player1.State);
    }
    // Cell 0 shows for four frames, cell 1 for three, then one Idle frame draws cell 0 again
    // before the punch restarts.
    EXPECT_EQ(CellPerFrame(bench.Io, "p1-pstand", 14),
              (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
    const int16_t P = Punch;
    EXPECT_EQ(states, (std::vector<int16_t>{P, P, P, P, P, P, P, Idle, P, P, P, P, P, Idle}));
}

TEST(Walk, ResumesAtTheCellWhereItStopped) {
    FighterBench bench;
    bench.Fight.Player1Flags = Held("R");
    bench.Frames(5);
    // The walk covers 10 pixels in five frames, from 50 to 60.
    EXPECT_EQ(CellPerFrame(bench.Io, "p1-walk", 5), (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(bench.Fight.Player1.X, 60);
    // After six frames without flags, walking resumes at cell 2 instead of restarting at 0.
    bench.Fight.Player1Flags = Held("");
    bench.Frames(6);
    bench.Fight.Player1Flags = Held("R");
    bench.Io.Clear();
    bench.Frame();
    ASSERT_EQ(bench.Io.DrawsOf("p1-walk").size(), 1u);
    EXPECT_EQ(bench.Io.DrawsOf("p1-walk")[0].Cell(), 2);
}

TEST(Walk, BackCountsItsCellsDownAndWraps) {
    FighterBench bench;
    bench.Fight.Player2Flags = Held("L");
    bench.Frames(21);
    const std::vector<int> cells = CellPerFrame(bench.Io, "p2-walk", 21);
    // Walking left, player 2 counts cells 0 to 9 and wraps to 0.
    EXPECT_EQ(RunsOf(cells), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    bench.Io.Clear();
    bench.Fight.Player2Flags = Held("R");
    bench.Frames(20);
    // After Clear, frames 1 to 21 have no draws, hence the leading -1. Walking right, the cells
    // count down from 9 and wrap from 0 to 9.
    EXPECT_EQ(RunsOf(CellPerFrame(bench.Io, "p2-walk", 21 + 20)),
              (std::vector<int>{-1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9}));
}

TEST(JumpKick, CutShortByAHitKeepsItsCellForTheNextJumpKick) {
    FighterBench bench;
    bench.Frame();
    bench.Fight.Player1.JumpKickCell = 2;
    bench.Fight.Player1.Y = 140;
    bench.Fight.Player1.State = Stagger;
    // Stagger during a jump kick brings Y back to 210 but leaves JumpKickCell at 2.
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player1.JumpKickCell, 2);
    EXPECT_EQ(bench.Fight.Player1.Y, 210);
    bench.Fight.Player1Flags = Held("UK");
    bench.Io.Clear();
    bench.Frame();
    ASSERT_EQ(bench.Io.DrawsOf("p1-kjump").size(), 1u);
    EXPECT_EQ(bench.Io.DrawsOf("p1-kjump")[0].Cell(), 2);
    // The next jump kick starts at cell 2 and draws at that cell's height of 140.
    EXPECT_EQ(bench.Io.DrawsOf("p1-kjump")[0].Y, 140);
}

}  // namespace
}  // namespace talvara::testing
