/*
 * Checks when attacks land and what they do. The tests cover reach per attack, the frame within a
 * cell when the hit happens, the defender's escape, push or reaction state, punches landing in the
 * same frame, the opponent-level bonus, and pushes against the screen edge. Some tests run whole
 * frames through FighterBench. Others set an attacker mid-attack and call AdvanceFighter1 or
 * AdvanceFighter2 alone, so only that fighter's step runs. Damage counters start at 1, so a miss
 * leaves 1 and a hit adds its amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/advance_fighter.h"
#include "support/fake_fight_io.h"

namespace talvara::testing {
namespace {

// Any player number other than 1 reads player 2's counter.
int16_t DamageOf(const FightState& fight, int player) {
    return player == 1 ? fight.Player1Damage : fight.Player2Damage;
}

// Reach is the gap Player2.X minus Player1.X. Sound is the effect expected in the attacker's slot
// when it hits.
struct RangeCase {
    int Attacker;
    const char* Flags;
    int16_t Reach;
    int16_t DefenderDamage;  // 1 when the attack misses
    const char* Sound;
};

class AttackRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AttackRange, LandsOnlyBelowItsRange) {
    const RangeCase& c = GetParam();
    FighterBench bench;
    bench.Fight.Player1.X = 200;
    bench.Fight.Player2.X = 200 + c.Reach;
    // The attack flags are held for one frame to start it, then released. Twenty-five more frames
    // let the attack finish.
    FlagsOf(bench.Fight, c.Attacker) = Held(c.Flags);
    bench.Frame();
    FlagsOf(bench.Fight, c.Attacker) = Held("");
    bench.Frames(25);
    const int defender = 3 - c.Attacker;
    EXPECT_EQ(DamageOf(bench.Fight, defender), c.DefenderDamage);
    EXPECT_EQ(DamageOf(bench.Fight, c.Attacker), 1);
    // The sound plays once in the attacker's slot and only on a hit; the defender's slot stays
    // silent.
    EXPECT_EQ(bench.Io.CountEffects(c.Attacker, c.Sound), c.DefenderDamage > 1 ? 1 : 0);
    EXPECT_EQ(bench.Io.CountEffects(defender, c.Sound), 0);
}

// A punch lands at reach 24 but not 25, while kicks and crouch kicks land up to 29. Player 1's
// jump kick adds 15 with "jumpk.wav"; player 2's adds 20 with "jumpk2.wav".
INSTANTIATE_TEST_SUITE_P(
    BothPlayers, AttackRange,
    ::testing::Values(RangeCase{1, "P", 24, 16, "punch.wav"}, RangeCase{1, "P", 25, 1, "punch.wav"},
                      RangeCase{1, "K", 25, 11, "bam1.wav"}, RangeCase{1, "K", 29, 11, "bam1.wav"},
                      RangeCase{1, "K", 30, 1, "bam1.wav"}, RangeCase{1, "DK", 29, 11, "bam1.wav"},
                      RangeCase{1, "DK", 30, 1, "bam1.wav"}, RangeCase{1, "DP", 24, 11, "punch.wav"},
                      RangeCase{1, "DP", 25, 1, "punch.wav"}, RangeCase{1, "UK", 29, 16, "jumpk.wav"},
                      RangeCase{1, "UK", 30, 1, "jumpk.wav"}, RangeCase{2, "P", 24, 16, "punch.wav"},
                      RangeCase{2, "P", 25, 1, "punch.wav"}, RangeCase{2, "K", 29, 11, "bam1.wav"},
                      RangeCase{2, "DK", 29, 11, "bam1.wav"}, RangeCase{2, "DP", 24, 11, "punch.wav"},
                      RangeCase{2, "UK", 29, 21, "jumpk2.wav"}, RangeCase{2, "UK", 30, 1, "jumpk2.wav"}));

// Cell and Tick place the attacker inside its attack. DefenderMoved is the defender's change in X,
// which shows a push.
struct HitCase {
    const char* Name;
    int Attacker;
    FighterState Attack;
    int16_t Cell, Tick;
    FighterState DefenderState;
    int16_t DefenderJumpCell;
    const char* DefenderFlags;
    int16_t DamageAdded;
    FighterState DefenderAfter;
    int16_t DefenderMoved;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

// The attacker is put at a moment of its attack and only its own steps run, so the defender shows
// exactly what the hit did to it.
TEST_P(HitTest, EscapeReactionOrPush) {
    const HitCase& c = GetParam();
    FighterBench bench;
    bench.Fight.Player1.X = 200;
    bench.Fight.Player2.X = 220;
    Fighter& attacker = Player(bench.Fight, c.Attacker);
    Fighter& defender = Player(bench.Fight, 3 - c.Attacker);
    attacker.State = c.Attack;
    attacker.Tick = c.Tick;
    // Every attack cell counter gets the same value, so whichever counter the attack state reads,
    // it sees Cell.
    attacker.PunchCell = attacker.KickCell = attacker.CrouchKickCell = attacker.CrouchPunchCell = c.Cell;
    attacker.JumpKickCell = c.Cell;
    defender.State = c.DefenderState;
    defender.JumpCell = c.DefenderJumpCell;
    FlagsOf(bench.Fight, 3 - c.Attacker) = Held(c.DefenderFlags);
    const int16_t defenderX = defender.X;
    if (c.Attacker == 1)
        AdvanceFighter1(bench.Fight, bench.Io);
    else
        AdvanceFighter2(bench.Fight, bench.Io);
    EXPECT_EQ(DamageOf(bench.Fight, 3 - c.Attacker), 1 + c.DamageAdded);
    EXPECT_EQ(defender.State, c.DefenderAfter);
    EXPECT_EQ(defender.X - defenderX, c.DefenderMoved);
    // A hit leaves the attacker's state unchanged; its attack keeps running.
    EXPECT_EQ(attacker.State, c.Attack);
}

std::string HitCaseName(const ::testing::TestParamInfo<HitCase>& info) {
    return info.param.Name;
}

// Cases that read less obviously from the table: a kick hits a straight jump at cells 2 and 8 but
// not 5. Holding D or U turns some hits into a one-pixel push instead of a reaction. Player 1's
// kick lands on tick 2 of cell 2, player 2's on tick 1.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTest,
    ::testing::Values(
        HitCase{"PunchStaggers", 1, Punch, 1, 2, Idle, 0, "", 15, Stagger, 0},
        HitCase{"PunchMissesOnItsFirstFrame", 1, Punch, 1, 1, Idle, 0, "", 0, Idle, 0},
        HitCase{"DownEscapesPunch", 1, Punch, 1, 2, Idle, 0, "D", 0, Idle, 0},
        HitCase{"UpTurnsPunchIntoPush", 1, Punch, 1, 2, Jump, 5, "U", 15, Jump, 1},
        HitCase{"JumpKickKnocksDownThroughUp", 1, JumpKick, 3, 3, Idle, 0, "U", 15, KnockDown, 0},
        HitCase{"DownEscapesJumpKick", 1, JumpKick, 3, 3, Idle, 0, "D", 0, Idle, 0},
        HitCase{"KickHitsJumpCell2", 1, Kick, 2, 2, Jump, 2, "", 10, Hurt, 0},
        HitCase{"KickMissesJumpCell5", 1, Kick, 2, 2, Jump, 5, "", 0, Jump, 0},
        HitCase{"KickHitsJumpCell8", 1, Kick, 2, 2, Jump, 8, "", 10, Hurt, 0},
        HitCase{"KickMissesJumpForward", 1, Kick, 2, 2, JumpForward, 0, "", 0, JumpForward, 0},
        HitCase{"KickMissesJumpKick", 1, Kick, 2, 2, JumpKick, 0, "", 0, JumpKick, 0},
        HitCase{"KickHitsJumpBack", 1, Kick, 2, 2, JumpBack, 0, "", 10, Hurt, 0},
        HitCase{"DownTurnsKickIntoPush", 1, Kick, 2, 2, Idle, 0, "D", 10, Idle, 1},
        HitCase{"Player1KickMissesInTheFirstFrameOfCell2", 1, Kick, 2, 1, Idle, 0, "", 0, Idle, 0},
        HitCase{"CrouchPunchHitsJumpForward", 1, CrouchPunch, 1, 2, JumpForward, 0, "", 10, Hurt, 0},
        HitCase{"CrouchPunchMissesJump", 1, CrouchPunch, 1, 2, Jump, 0, "", 0, Jump, 0},
        HitCase{"CrouchPunchMissesJumpBack", 1, CrouchPunch, 1, 2, JumpBack, 0, "", 0, JumpBack, 0},
        HitCase{"CrouchKickMissesJumpKick", 1, CrouchKick, 2, 1, JumpKick, 0, "", 0, JumpKick, 0},
        HitCase{"CrouchKickHitsSpecial", 1, CrouchKick, 2, 1, Special, 0, "", 10, Hurt, 0},
        HitCase{"CrouchKickHitsBlock", 1, CrouchKick, 2, 1, Block, 0, "", 10, Hurt, 0},
        HitCase{"CrouchKickHitsKnockDown", 1, CrouchKick, 2, 1, KnockDown, 0, "", 10, Hurt, 0},
        HitCase{"Player2PunchPushesPlayer1Left", 2, Punch, 1, 2, Idle, 0, "U", 15, Idle, -1},
        HitCase{"Player2KickLandsInTheFirstFrameOfCell2", 2, Kick, 2, 1, Idle, 0, "", 10, Hurt, 0},
        HitCase{"Player2KickMissesInTheSecondFrameOfCell2", 2, Kick, 2, 2, Idle, 0, "", 0, Idle, 0},
        HitCase{"Player2JumpKickAddsTwenty", 2, JumpKick, 3, 3, Idle, 0, "", 20, KnockDown, 0},
        HitCase{"Player2CrouchPunchMissesJump", 2, CrouchPunch, 1, 2, Jump, 0, "", 0, Jump, 0}),
    HitCaseName);

// Finds the first frame in which the defender's damage rises, and compares it with the frames that
// drew the kick's cell 2.
TEST(KickHitMoment, Player2LandsInTheFirstFrameOfCell2AndPlayer1InTheSecond) {
    for (int attacker : {1, 2}) {
        FighterBench bench;
        bench.Fight.Player1.X = 200;
        bench.Fight.Player2.X = 220;
        FlagsOf(bench.Fight, attacker) = Held("K");
        bench.Frame();
        FlagsOf(bench.Fight, attacker) = Held("");
        int hitFrame = 0;
        // The loop stops at the first hit, or after frame 19 if no hit happens.
        for (int frame = 2; frame < 20 && hitFrame == 0; ++frame) {
            bench.Frame();
            if (DamageOf(bench.Fight, 3 - attacker) > 1) hitFrame = frame;
        }
        std::vector<int> cell2Frames;
        for (const DrawCall& d : bench.Io.DrawsOf("p" + std::to_string(attacker) + "-kstand"))
            if (d.Cell() == 2) cell2Frames.push_back(d.Frame);
        ASSERT_FALSE(cell2Frames.empty());
        EXPECT_EQ(hitFrame, cell2Frames[attacker == 1 ? 1 : 0]) << "player " << attacker;
    }
}

// Both fighters are at their punch's hit moment. Only player 1's punch lands, and player 2 reacts
// in the same frame.
TEST(SameFramePunches, OnlyPlayer1sLandsAndPlayer2ReactsAtOnce) {
    FighterBench bench;
    bench.Fight.Player1.X = 200;
    bench.Fight.Player2.X = 220;
    for (Fighter* f : {&bench.Fight.Player1, &bench.Fight.Player2}) {
        f->State = Punch;
        f->PunchCell = 1;
        f->Tick = 2;
    }
    bench.Fight.Player2.IdlePose = false;
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player2Damage, 16);
    EXPECT_EQ(bench.Fight.Player1Damage, 1);
    // Player 2's punch is reset to cell 0 and it draws its reaction sheet "p2-punch" instead of
    // "p2-pstand".
    EXPECT_EQ(bench.Fight.Player2.PunchCell, 0);
    EXPECT_EQ(bench.Io.DrawsOf("p2-punch").size(), 1u);
    EXPECT_TRUE(bench.Io.DrawsOf("p2-pstand").empty());
}

TEST(SameFramePunches, APushOnlyLetsPlayer2sPunchLandToo) {
    FighterBench bench;
    bench.Fight.Player1.X = 200;
    bench.Fight.Player2.X = 220;
    for (Fighter* f : {&bench.Fight.Player1, &bench.Fight.Player2}) {
        f->State = Punch;
        f->PunchCell = 1;
        f->Tick = 2;
    }
    bench.Fight.Player2.IdlePose = false;
    // With U held, player 1's punch only pushes player 2 from 220 to 221. Player 2's punch then
    // still lands, and player 1 staggers.
    bench.Fight.Player2Flags = Held("U");
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player2Damage, 16);
    EXPECT_EQ(bench.Fight.Player1Damage, 16);
    EXPECT_EQ(bench.Fight.Player2.X, 221);
    EXPECT_EQ(bench.Fight.Player1.State, Stagger);
}

TEST(Player2Punch, ShowsPlayer1sStaggerInTheNextFrameForOneFrame) {
    FighterBench bench;
    bench.Fight.Player1.X = 200;
    bench.Fight.Player2.X = 220;
    bench.Fight.Player2.State = Punch;
    bench.Fight.Player2.PunchCell = 1;
    bench.Fight.Player2.Tick = 2;
    bench.Fight.Player2.IdlePose = false;
    // Player 1 is already in Stagger after frame 1, but its reaction is drawn only in frame 2,
    // once. It ends one pixel left, at 199.
    bench.Frame();
    EXPECT_EQ(bench.Fight.Player1.State, Stagger);
    EXPECT_TRUE(bench.Io.DrawsOf("p1-punch").empty());
    bench.Frame();
    bench.Frame();
    ASSERT_EQ(bench.Io.DrawsOf("p1-punch").size(), 1u);
    EXPECT_EQ(bench.Io.DrawsOf("p1-punch")[0].Frame, 2);
    EXPECT_EQ(bench.Fight.Player1.X, 199);
}

struct LevelCase {
    int Attacker;
    FighterState Attack;
    int16_t Cell, Tick;
    int16_t DamageAdded;
};

class OpponentLevelBonus : public ::testing::TestWithParam<LevelCase> {};

TEST_P(OpponentLevelBonus, AddsToEveryMeleeHitOfPlayer2Only) {
    const LevelCase& c = GetParam();
    FighterBench bench;
    // Level 25 adds 25 to each of player 2's hits: punch 15+25, jump kick 20+25, kick 10+25.
    // Player 1's hits keep their base 15.
    bench.Fight.OpponentLevel = 25;
    bench.Fight.Player1.X = 200;
    bench.Fight.Player2.X = 220;
    Fighter& attacker = Player(bench.Fight, c.Attacker);
    attacker.State = c.Attack;
    attacker.Tick = c.Tick;
    attacker.PunchCell = attacker.KickCell = attacker.JumpKickCell = c.Cell;
    if (c.Attacker == 1)
        AdvanceFighter1(bench.Fight, bench.Io);
    else
        AdvanceFighter2(bench.Fight, bench.Io);
    EXPECT_EQ(DamageOf(bench.Fight, 3 - c.Attacker), 1 + c.DamageAdded);
}

INSTANTIATE_TEST_SUITE_P(Level25, OpponentLevelBonus,
                         ::testing::Values(LevelCase{2, Punch, 1, 2, 40}, LevelCase{2, JumpKick, 3, 3, 45},
                                           LevelCase{2, Kick, 2, 1, 35}, LevelCase{1, Punch, 1, 2, 15},
                                           LevelCase{1, JumpKick, 3, 3, 15}));

// A defender holding Down in its corner is pushed a pixel by every kick; the push stops where its cell
// still fits the screen, so its next crouch can be drawn.
TEST(CornerPush, StopsAtTheScreenEdge) {
    // The defender is against its edge and holds D: X 0 for player 1, X 500 for player 2. Tick 1
    // or 2 is chosen so the kick of the attacking player reaches its hit moment. ASSERT_NO_THROW
    // covers the following frame's crouch draw.
    for (int defender : {1, 2}) {
        FighterBench bench;
        bench.Fight.Player1.X = defender == 1 ? 0 : 475;
        bench.Fight.Player2.X = defender == 1 ? 20 : 500;
        Fighter& attacker = Player(bench.Fight, 3 - defender);
        attacker.State = Kick;
        attacker.KickCell = 2;
        attacker.Tick = defender == 1 ? 1 : 2;
        bench.Fight.Player2.IdlePose = false;
        FlagsOf(bench.Fight, defender) = Held("D");
        ASSERT_NO_THROW(bench.Frames(2)) << "defender " << defender;
        EXPECT_EQ(DamageOf(bench.Fight, defender), 11);
        // The 10 damage still applies, but the push leaves X at the edge.
        EXPECT_EQ(Player(bench.Fight, defender).X, defender == 1 ? 0 : 500);
    }
}

// Player 1 starts in Hurt at X 0 with R held.
TEST(CornerPush, Player1sReactionStopsAtTheScreenEdge) {
    FighterBench bench;
    bench.Fight.Player1.X = 0;
    bench.Fight.Player1.State = Hurt;
    bench.Fight.Player1Flags = Held("R");
    ASSERT_NO_THROW(bench.Frames(2));
    // Both the reaction and the following walk are drawn at X 0.
    EXPECT_EQ(bench.Io.DrawsOf("p1-punch")[0].X, 0);
    EXPECT_EQ(bench.Io.DrawsOf("p1-walk")[0].X, 0);
}

}  // namespace
}  // namespace talvara::testing
