/*
 * Tests of the special move and its projectile, run pass by pass on a FighterBench whose
 * FakeFightIo records every draw and sound effect. Held sets the flags a player holds, and Player
 * and FlagsOf pick a fighter or its flags by number 1 or 2, so most tests run once for each
 * player. A draw shows the projectile where it was before that pass moved it: player 1's goes 8
 * pixels right and player 2's 10 pixels left per pass. A finished projectile is parked at -100 or
 * 700. Damage starts at 1 and a hit adds 30, plus the opponent level for player 2's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/advance_fighter.h"
#include "support/fake_fight_io.h"

namespace talvara::testing {
namespace {

// Returns the frame of the first effect recorded for that player and file, or -1 when it was never
// played, so callers assert it is above 0 before using it.
int FrameOf(const FakeFightIo& io, int player, const std::string& file) {
    for (const EffectCall& e : io.Effects)
        if (e.Player == player && e.File == file) return e.Frame;
    return -1;
}

TEST(Special, Player1sProjectileFrom50HitsPlayer2At480FiftyThreePassesAfterTheThrow) {
    FighterBench bench;
    bench.Fight.Player1Flags = Held("LPK");
    // hitFrame is the pass in which player 2's damage first rises above its starting 1.
    const int hitFrame = bench.FramesUntil([&] { return bench.Fight.Player2Damage > 1; }, 200);
    const int throwFrame = FrameOf(bench.Io, 1, "gridrun.wav");
    ASSERT_GT(throwFrame, 0);
    EXPECT_EQ(hitFrame, throwFrame + 53);
    EXPECT_EQ(bench.Fight.Player2Damage, 31);
    EXPECT_EQ(bench.Fight.Player2.State, KnockDown);
    EXPECT_EQ(FrameOf(bench.Io, 1, "grab.wav"), hitFrame);
    const std::vector<DrawCall> shots = bench.Io.DrawsOf("p1-sp1");
    // 54 draws are the throw pass plus the 53 passes up to and including the hit, so the last one
    // is at 60 + 53 × 8 = 484.
    ASSERT_EQ(shots.size(), 54u);
    EXPECT_EQ(shots.front().X, 60);
    EXPECT_EQ(shots.front().Frame, throwFrame);
    EXPECT_EQ(shots.back().X, 484);  // moved to 492 in that pass, inside 490..550
    EXPECT_EQ(shots.back().Y, 270);
    // A projectile that hit is parked off screen at -100 and no longer in flight.
    EXPECT_EQ(bench.Fight.Player1.ProjectileX, -100);
    EXPECT_FALSE(bench.Fight.Player1.ProjectileInFlight);

    // Still holding the combination: the next wind-up starts in the pass after the projectile is gone.
    EXPECT_EQ(bench.Fight.Player1.State, Idle);
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player1.State, Special);
}

TEST(Special, WindsUpThreePassesACellPlaysGridInTheMiddleOfCell2AndThrowsFromCell0) {
    for (int player : {1, 2}) {
        FighterBench bench;
        Fighter& f = Player(bench.Fight, player);
        f.Tick = 1;
        f.IdlePose = false;
        bench.Fight.Player2.IdlePose = false;
        FlagsOf(bench.Fight, player) = Held("LPK");
        // Stops at the throw pass, so the collected draws cover the whole wind-up plus that pass.
        bench.FramesUntil([&] { return f.ProjectileInFlight; });
        std::vector<int> cells;
        std::vector<int> cell2Frames;
        for (const DrawCall& d : bench.Io.DrawsOf("p" + std::to_string(player) + "-sp")) {
            cells.push_back(d.Cell());
            if (d.Cell() == 2) cell2Frames.push_back(d.Frame);
        }
        std::vector<int> expected;
        // Each cell 0..9 for three passes, then cell 0 in the throw pass: 31 draws, which is why
        // gridrun.wav is expected in frame 31.
        for (int cell = 0; cell <= 9; ++cell) expected.insert(expected.end(), 3, cell);
        expected.push_back(0);
        EXPECT_EQ(cells, expected) << "player " << player;
        ASSERT_EQ(cell2Frames.size(), 3u);
        EXPECT_EQ(bench.Io.CountEffects(player, "grid.wav"), 1);
        // grid.wav falls on the second of the three cell-2 passes.
        EXPECT_EQ(FrameOf(bench.Io, player, "grid.wav"), cell2Frames[1]);
        EXPECT_EQ(FrameOf(bench.Io, player, "gridrun.wav"), 31);
        // 50 + 10 + 8 is player 1 at 50, a throw offset of 10 and its first move of 8; 480 + 25 -
        // 10 is player 2 at 480, an offset of 25 and one move of 10 to the left.
        EXPECT_EQ(f.ProjectileX, player == 1 ? 50 + 10 + 8 : 480 + 25 - 10);
        EXPECT_EQ(f.State, Idle);
    }
}

// One row of the dodge table: the target player, its state, its jump cell, the flags it holds and
// whether the projectile should hit.
struct DodgeCase {
    int Target;
    FighterState TargetState;
    int16_t Cell;  // of the straight or forward jump
    const char* TargetFlags;
    bool Hits;
};

class ProjectileDodge : public ::testing::TestWithParam<DodgeCase> {};

// The projectile is put one move before the middle of its hit window; only its owner's steps run.
TEST_P(ProjectileDodge, MidJumpOrDownLetsItPass) {
    const DodgeCase& c = GetParam();
    FighterBench bench;
    // 3 - c.Target turns 1 into 2 and 2 into 1.
    const int owner = 3 - c.Target;
    bench.Fight.Player1.X = 100;
    bench.Fight.Player2.X = 400;
    Fighter& target = Player(bench.Fight, c.Target);
    Fighter& shooter = Player(bench.Fight, owner);
    target.State = c.TargetState;
    target.JumpCell = c.TargetState == Jump ? c.Cell : 0;
    target.JumpForwardCell = c.TargetState == JumpForward ? c.Cell : 0;
    FlagsOf(bench.Fight, c.Target) = Held(c.TargetFlags);
    shooter.ProjectileInFlight = true;
    // Player 1's projectile starts at 412 and moves 8 to 420 = 400 + 20 in this pass; player 2's
    // starts at 140 and moves 10 to 130 = 100 + 30.
    shooter.ProjectileX = owner == 1 ? 400 + 20 - 8 : 100 + 30 + 10;
    // Only the owner's steps run, so the target keeps the state and cell set above and only the
    // projectile's step can change them.
    if (owner == 1)
        AdvanceFighter1(bench.Fight, bench.Io);
    else
        AdvanceFighter2(bench.Fight, bench.Io);
    const int16_t damage = c.Target == 1 ? bench.Fight.Player1Damage : bench.Fight.Player2Damage;
    // A hit raises damage to 31, knocks the target down, ends the flight, plays grab.wav under the
    // owner and parks the projectile; a dodge leaves damage at 1 and everything else as set.
    EXPECT_EQ(damage, c.Hits ? 31 : 1);
    EXPECT_EQ(target.State, c.Hits ? KnockDown : c.TargetState);
    EXPECT_EQ(shooter.ProjectileInFlight, !c.Hits);
    EXPECT_EQ(bench.Io.CountEffects(owner, "grab.wav"), c.Hits ? 1 : 0);
    if (c.Hits) {
        EXPECT_EQ(shooter.ProjectileX, owner == 1 ? -100 : 700);
    }
}

std::vector<DodgeCase> DodgeCases() {
    std::vector<DodgeCase> cases;
    for (int target : {1, 2}) {
        for (int16_t cell = 0; cell <= 9; ++cell) {
            const bool midJump = cell >= 3 && cell <= 6;
            cases.push_back({target, Jump, cell, "", !midJump});
            cases.push_back({target, JumpForward, cell, "", !midJump});
        }
        cases.push_back({target, JumpKick, 0, "", true});
        cases.push_back({target, JumpBack, 0, "", true});
        cases.push_back({target, Punch, 0, "", true});
        cases.push_back({target, Idle, 0, "D", false});
        cases.push_back({target, KnockDown, 0, "D", false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, ProjectileDodge, ::testing::ValuesIn(DodgeCases()));

TEST(Projectile, Player2sAddsTheOpponentLevel) {
    FighterBench bench;
    bench.Fight.OpponentLevel = 25;
    bench.Fight.Player1.X = 100;
    bench.Fight.Player2.ProjectileInFlight = true;
    bench.Fight.Player2.ProjectileX = 140;
    AdvanceFighter2(bench.Fight, bench.Io);
    // Player 2's projectile moves from 140 to 130, in front of player 1 at 100; with OpponentLevel
    // 25 the damage goes from 1 to 56, 25 more than the 31 of a plain hit.
    EXPECT_EQ(bench.Fight.Player1Damage, 56);
}

TEST(Projectile, LeavesTheScreenAtTheFarEdge) {
    for (int owner : {1, 2}) {
        FighterBench bench;
        Fighter& shooter = Player(bench.Fight, owner);
        shooter.ProjectileInFlight = true;
        // Player 1's projectile is drawn at 496 and 504 and is gone after moving to 512; player
        // 2's is drawn at 25 and 15 and is gone after moving to 5.
        shooter.ProjectileX = owner == 1 ? 496 : 25;
        bench.Fight.Player2Flags = Held("D");  // lets player 1's pass at 504 and 512
        bench.Frame();
        EXPECT_TRUE(shooter.ProjectileInFlight);
        bench.Frame();
        EXPECT_FALSE(shooter.ProjectileInFlight);
        EXPECT_EQ(shooter.ProjectileX, owner == 1 ? -100 : 700);
        const std::vector<DrawCall> shots = bench.Io.DrawsOf("p" + std::to_string(owner) + "-sp1");
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_EQ(shots[1].X, owner == 1 ? 504 : 15);
        // The two players' shots come from different rows of the sheet, with tops 0 and 30.
        EXPECT_EQ(shots[1].Src.Top, owner == 1 ? 0 : 30);
        // Both damages are still at their starting 1, so neither projectile hit on its way out.
        EXPECT_EQ(bench.Fight.Player1Damage + bench.Fight.Player2Damage, 2);
    }
}

class Guard : public ::testing::TestWithParam<int> {};

// The first pass walks back and then guards; from then on only the guard is drawn, until the
// projectile vanishes at the guard without damage, and letting go of back ends the guard.
TEST_P(Guard, AbsorbsTheProjectileWithoutDamage) {
    const int guard = GetParam();
    const int owner = 3 - guard;
    const std::string g = "p" + std::to_string(guard) + "-";
    FighterBench bench;
    bench.Fight.Player1.X = 100;
    bench.Fight.Player2.X = 400;
    Fighter& guardian = Player(bench.Fight, guard);
    Fighter& shooter = Player(bench.Fight, owner);
    shooter.ProjectileInFlight = true;
    // With guard 1, player 2's projectile starts at 290; with guard 2, player 1's starts at 300
    // and moves to 308. Both are inside the guard windows checked in the next test.
    shooter.ProjectileX = guard == 1 ? 290 : 300;
    FlagsOf(bench.Fight, guard) = Held(guard == 1 ? "L" : "R");
    bench.Frame();
    EXPECT_EQ(guardian.State, Block);
    // The first pass moves the guard 2 pixels back, from 100 to 98 or from 400 to 402, and it
    // stays there while guarding.
    EXPECT_EQ(guardian.X, guard == 1 ? 98 : 402);
    EXPECT_EQ(bench.Io.DrawsOf(g + "walk").size(), 1u);
    const int frames = bench.FramesUntil([&] { return !shooter.ProjectileInFlight; }, 40);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(bench.Io.DrawsOf(g + "walk").size(), 1u);
    // 1 + frames: one block draw in the first pass after its walk draw, then one in each pass that
    // FramesUntil ran.
    EXPECT_EQ(bench.Io.DrawsOf(g + "block").size(), 1u + frames);
    EXPECT_EQ(guardian.X, guard == 1 ? 98 : 402);
    EXPECT_EQ(bench.Fight.Player1Damage + bench.Fight.Player2Damage, 2);
    // The absorbed projectile plays block.wav once, recorded under its owner rather than the
    // guard.
    EXPECT_EQ(bench.Io.CountEffects(owner, "block.wav"), 1);
    EXPECT_EQ(shooter.ProjectileX, owner == 1 ? -100 : 700);

    bench.Frames(3);
    EXPECT_EQ(guardian.State, Block);
    FlagsOf(bench.Fight, guard) = Held("");
    const size_t blocks = bench.Io.DrawsOf(g + "block").size();
    // The pass in which back is let go still draws the block once, and then the state returns to
    // Idle.
    bench.Frame();
    EXPECT_EQ(guardian.State, Idle);
    EXPECT_EQ(bench.Io.DrawsOf(g + "block").size(), blocks + 1);
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, Guard, ::testing::Values(1, 2));

TEST(Guard, StartsOnlyWithinTheWindowOfTheIncomingProjectile) {
    struct Case {
        int Guard;
        int16_t ProjectileX;
        bool Guards;
    };
    // Both walk back first. Player 1 (98 then) guards below 298 before player 2's projectile moves;
    // player 2 (402 then) guards above 292 after player 1's has moved 8 this pass.
    for (const Case& c : {Case{1, 297, true}, Case{1, 298, false}, Case{2, 285, true}, Case{2, 284, false}}) {
        FighterBench bench;
        bench.Fight.Player1.X = 100;
        bench.Fight.Player2.X = 400;
        Fighter& shooter = Player(bench.Fight, 3 - c.Guard);
        shooter.ProjectileInFlight = true;
        shooter.ProjectileX = c.ProjectileX;
        FlagsOf(bench.Fight, c.Guard) = Held(c.Guard == 1 ? "L" : "R");
        bench.Frame();
        // The edges as numbers: 297 guards and 298 does not; 285 + 8 = 293 is above 292 and
        // guards, while 284 + 8 = 292 does not.
        EXPECT_EQ(Player(bench.Fight, c.Guard).State, c.Guards ? Block : Idle)
            << "guard " << c.Guard << " projectile " << c.ProjectileX;
    }
}

TEST(Clash, TwoProjectilesVanishTogetherWithOneGridstop) {
    FighterBench bench;
    bench.Fight.Player1.ProjectileInFlight = true;
    bench.Fight.Player1.ProjectileX = 200;
    bench.Fight.Player2.ProjectileInFlight = true;
    bench.Fight.Player2.ProjectileX = 320;
    bench.Frame();
    EXPECT_TRUE(bench.Fight.Player1.ProjectileInFlight);  // 310 is not below 208 + 100
    // In the second pass they are at 216 and 300, and 300 is below 216 + 100, so both vanish
    // together.
    bench.Frame();
    EXPECT_FALSE(bench.Fight.Player1.ProjectileInFlight);
    EXPECT_FALSE(bench.Fight.Player2.ProjectileInFlight);
    EXPECT_EQ(bench.Fight.Player1.ProjectileX, -100);
    EXPECT_EQ(bench.Fight.Player2.ProjectileX, 700);
    // The clash makes the only sound of both passes, gridstop.wav, recorded under player 2.
    ASSERT_EQ(bench.Io.Effects.size(), 1u);
    EXPECT_EQ(bench.Io.Effects[0].Player, 2);
    EXPECT_EQ(bench.Io.Effects[0].File, "gridstop.wav");
    bench.Frame();
    // A third pass draws neither projectile again, leaving only the two draws from the flight
    // passes.
    EXPECT_EQ(bench.Io.DrawsOf("p1-sp1").size(), 2u);
    EXPECT_EQ(bench.Io.DrawsOf("p2-sp1").size(), 2u);
}

TEST(Clash, ComesAfterPlayer2sOwnHit) {
    FighterBench bench;
    bench.Fight.Player1.X = 100;
    bench.Fight.Player1.ProjectileInFlight = true;
    bench.Fight.Player1.ProjectileX = 150;
    bench.Fight.Player2.ProjectileInFlight = true;
    bench.Fight.Player2.ProjectileX = 150;
    // Player 2's projectile moves from 150 to 140 and hits player 1 at 100 in player 2's steps;
    // once it is gone, player 1's projectile has nothing to clash with and stays in flight.
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player1Damage, 31);
    EXPECT_TRUE(bench.Fight.Player1.ProjectileInFlight);
    EXPECT_EQ(bench.Io.CountEffects(2, "gridstop.wav"), 0);
    EXPECT_EQ(bench.Io.CountEffects(2, "grab.wav"), 1);
}

// The victim is at cell 9 of its wind-up, with the puncher's punch 20 pixels away. Four passes
// leave no projectile and no gridrun.wav, and the wind-up cell falls back below 2.
TEST(Special, AHitDuringTheWindUpCancelsTheThrow) {
    for (int victim : {1, 2}) {
        FighterBench bench;
        bench.Fight.Player1.X = 200;
        bench.Fight.Player2.X = 220;
        Fighter& winder = Player(bench.Fight, victim);
        Fighter& puncher = Player(bench.Fight, 3 - victim);
        winder.State = Special;
        winder.SpecialCell = 9;
        winder.Tick = 1;
        puncher.State = Punch;
        puncher.PunchCell = 1;
        puncher.Tick = 2;
        bench.Fight.Player2.IdlePose = false;
        FlagsOf(bench.Fight, victim) = Held("LPK");
        bench.Frames(4);
        EXPECT_FALSE(winder.ProjectileInFlight) << "player " << victim;
        EXPECT_EQ(bench.Io.CountEffects(victim, "gridrun.wav"), 0);
        EXPECT_LT(winder.SpecialCell, 2);
    }
}

}  // namespace
}  // namespace talvara::testing
