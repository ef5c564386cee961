/*
 * Calls DrawStageAndHud directly on a FightState with a Presenter that records every draw. The
 * tests check source rectangles and positions, and how each call moves CloudScroll and clamps
 * StageScroll. Draws come in a fixed order: two sky copies at indices 0 and 1, the backdrop at 2,
 * the ground at 3, then the HUD, two clock digits, two name plates and two shadows. That fixed
 * order lets tests pick draws by index.
 */
#include <gtest/gtest.h>

#include "core/stage_hud.h"

using namespace talvara;
using platform::Rect;

namespace {
struct Drawn {
    Rect Src;
    int X, Y;
};

// Sheet and HUD draws go into one list in call order, with the sheet or picture kind dropped.
// Sound effects are ignored.
class RecordingIo : public Presenter {
public:
    std::vector<Drawn> Draws;
    void DrawSheet(int, Sheet, Rect src, int x, int y) override { Draws.push_back({src, x, y}); }
    void DrawHud(HudPicture, Rect src, int x, int y) override { Draws.push_back({src, x, y}); }
    void PlayEffect(int, const std::string&) override {}
};

struct Stage {
    FightState Fight;
    Stage() { Fight.ResetFighters(); }
    // The clock digits are set before drawing; the defaults are tens 6 and ones 1. CloudScroll,
    // CloudTick and StageScroll carry over between passes.
    std::vector<Drawn> Pass(int16_t tens = 6, int16_t ones = 1) {
        RecordingIo io;
        Fight.TimeTens = tens;
        Fight.TimeOnes = ones;
        DrawStageAndHud(Fight, io);
        return io.Draws;
    }
};

bool Same(const Rect& a, const Rect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
}  // namespace

TEST(StageAndHud, SkyMovesFirstInPassFiveThenEveryFourPassesAndWrapsFrom639To1) {
    Stage stage;
    std::vector<int> scroll;
    for (int pass = 1; pass <= 9; ++pass) {
        auto draws = stage.Pass();
        // The sky is drawn as two copies that wrap around. The first takes source columns
        // 0..640-scroll and is drawn at x = scroll; the second supplies the remaining columns.
        // With scroll 1: columns 0..639 at x 1, then column 639..640.
        EXPECT_EQ(draws[0].X, stage.Fight.CloudScroll) << "first sky copy shifted right";
        EXPECT_TRUE(Same(draws[0].Src, {0, 0, 640 - stage.Fight.CloudScroll, 270}));
        EXPECT_TRUE(Same(draws[1].Src, {640 - stage.Fight.CloudScroll, 0, 640, 270}));
        scroll.push_back(stage.Fight.CloudScroll);
    }
    // The scroll is already 1 after the first pass, and it steps up in passes 5 and 9, four passes
    // apart.
    EXPECT_EQ(scroll, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));

    // With CloudTick at 4 the next pass moves the sky. From 639 the scroll wraps straight to 1.
    stage.Fight.CloudScroll = 639;
    stage.Fight.CloudTick = 4;
    stage.Pass();
    EXPECT_EQ(stage.Fight.CloudScroll, 1) << "0 and 640 never occur";
}

TEST(StageAndHud, GroundAndBackdropScrollAreClampedWithTheBackdropAtHalfSpeed) {
    struct Case {
        int16_t StageScroll;
        int Backdrop, Ground;
    };
    // Ground scroll is clamped to 0..160 (164 gives 160, -4 gives 0). The backdrop is about half
    // of it, with odd values landing on the even neighbour: 81 gives 40, 83 gives 42, 1 gives 0, 3
    // gives 2.
    const Case cases[] = {{164, 80, 160}, {-4, 0, 0},     {80, 40, 80}, {81, 40, 81},
                          {83, 42, 83},   {161, 80, 160}, {1, 0, 1},    {3, 2, 3}};
    for (const Case& c : cases) {
        Stage stage;
        stage.Fight.StageScroll = c.StageScroll;
        auto draws = stage.Pass();
        EXPECT_TRUE(Same(draws[2].Src, {c.Backdrop, 0, c.Backdrop + 640, 250})) << c.StageScroll;
        EXPECT_EQ(draws[2].Y, 90);
        EXPECT_TRUE(Same(draws[3].Src, {c.Ground, 0, c.Ground + 640, 150})) << c.StageScroll;
        EXPECT_EQ(draws[3].Y, 330);
        // The clamped ground value is written back into StageScroll, not just used for the draw.
        EXPECT_EQ(stage.Fight.StageScroll, c.Ground);
    }
}

TEST(StageAndHud, ClockNamePlatesAndShadowsSitAtTheirPlaces) {
    Stage stage;
    stage.Fight.Player1.X = 100;
    stage.Fight.Player2.X = 300;
    auto draws = stage.Pass(4, 7);
    // The eleven draws are two sky copies, backdrop, ground, HUD bar, two clock digits, two name
    // plates and two shadows.
    ASSERT_EQ(draws.size(), 11u);
    EXPECT_TRUE(Same(draws[4].Src, {0, 0, 640, 49}));
    // Digits are 27 pixels wide in the source: 4 starts at 4*27 = 108 and 7 at 7*27 = 189.
    EXPECT_TRUE(Same(draws[5].Src, {108, 2, 135, 24}));
    EXPECT_EQ(draws[5].X, 295);
    EXPECT_TRUE(Same(draws[6].Src, {189, 2, 216, 24}));
    EXPECT_EQ(draws[6].X, 318);
    EXPECT_EQ(draws[7].X, 0);
    EXPECT_EQ(draws[8].X, 487);
    EXPECT_TRUE(Same(draws[8].Src, {0, 2, 152, 44}));
    // Shadows follow the fighters: player 1 at X 100 is shadowed at 113, and player 2 at X 300 at
    // 360.
    EXPECT_EQ(draws[9].X, 113);
    EXPECT_EQ(draws[10].X, 360);
    EXPECT_EQ(draws[10].Y, 390);
}
