/*
 * Tests the core of a fight apart from any screen. PassSchedule must hand out sixty passes a
 * second at any frame rate, with at most four to catch up and nothing owed after a pause.
 * FightState must be deterministic: a saved copy advanced with the same inputs gives the same
 * Checksum, and FirstDifference names the first field that differs. FightRandom must reach a given
 * position from its seed and draw count alone, and PassTimer must keep its phase while letting
 * missed ticks go.
 */
#include <gtest/gtest.h>

#include "core/advance.h"
#include "core/fight_checksum.h"
#include "core/pass_schedule.h"

using namespace talvara;

TEST(PassSchedule, SixtyPassesASecondWhateverTheFramesWithAtMostFourToCatchUp) {
    struct Case {
        const char* Name;
        int64_t TicksPerSecond;
        std::vector<int64_t> FrameTicks;  // the clock at each presented frame
        std::vector<int> Due;
    };
    // At 144000 ticks a second a frame of 1000 ticks lasts 1/144 s and a pass lasts 2400 ticks, so
    // passes fall due at the frames at 0, 3000 and 5000. At 30000 ticks a second each 1000-tick
    // frame spans two passes. The stall waits about sixty passes but gets only four.
    const Case cases[] = {
        {"60 Hz: one a frame, the first at once", 60'000, {0, 1000, 2000, 3000}, {1, 1, 1, 1}},
        {"144 Hz: some frames shown again", 144'000, {0, 1000, 2000, 3000, 4000, 5000}, {1, 0, 0, 1, 0, 1}},
        {"30 Hz: two a frame", 30'000, {0, 1000, 2000}, {1, 2, 2}},
        {"a stall: four, the rest let go", 1000, {0, 1000, 1016, 1033}, {1, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        PassSchedule schedule;
        schedule.StartAt(c.FrameTicks[0], c.TicksPerSecond, 0);
        int64_t run = 0;
        std::vector<int> due;
        for (int64_t ticks : c.FrameTicks) {
            // Due takes the number of passes run so far, so the caller adds what it actually ran.
            due.push_back(schedule.Due(ticks, run));
            run += due.back();
        }
        EXPECT_EQ(due, c.Due) << c.Name;
    }
}

TEST(PassSchedule, APauseIsNotMadeUp) {
    PassSchedule schedule;
    schedule.StartAt(0, 1000, 0);
    EXPECT_EQ(schedule.Due(0, 0), 1);
    // Restarting with one pass already run rebases the schedule, so the five seconds of pause are
    // not owed.
    schedule.StartAt(5000, 1000, 1);  // resumed five seconds later
    EXPECT_EQ(schedule.Due(5000, 1), 1);
    EXPECT_EQ(schedule.Due(5010, 2), 0);
    // At 1000 ticks a second a pass lasts about 16.7 ticks, so 10 ticks after the resume none is
    // due and 17 ticks after it one is.
    EXPECT_EQ(schedule.Due(5017, 2), 1);
}

namespace {
// Reseeding to 11 and starting the play timer at 0 make every call return the same state.
FightState ComputerFight() {
    FightState fight;
    fight.ResetFighters();
    fight.FightActive = fight.FightRunning = true;
    fight.Player2Device = InputDevice::Computer;
    fight.OpponentLevel = 5;
    fight.TimerPlay.Start(0);
    fight.Random.Reseed(11);
    return fight;
}

// Player 1 stands and punches now and then, so the computer comes close and draws its numbers.
PassInput Input(int pass) {
    PassInput input;
    // Player 1 punches on passes 0, 9, 18 and so on.
    input.Player1.Punch = pass % 9 == 0;
    return input;
}
}  // namespace

TEST(FightState, RestoringAndAdvancingAgainGivesTheSameStateAndChecksum) {
    FightState fight = ComputerFight();
    SilentPresenter silent;
    for (int pass = 0; pass < 200; ++pass) Advance(fight, Input(pass), silent);
    ASSERT_TRUE(fight.FightActive);
    const FightState saved = fight;
    for (int pass = 200; pass < 700; ++pass) Advance(fight, Input(pass), silent);
    const uint64_t first = Checksum(fight);

    // Replaying the same 500 passes from the copy must give the same checksum.
    fight = saved;
    for (int pass = 200; pass < 700; ++pass) Advance(fight, Input(pass), silent);
    EXPECT_EQ(Checksum(fight), first);
    EXPECT_EQ(Serialise(fight), Serialise(FightState(fight)));
    EXPECT_GT(fight.Random.Draws, 0u) << "the computer drew numbers on the way";
    // The round clock opens at 61, so any other value after 700 passes shows it ran.
    EXPECT_NE(fight.TimeTens * 10 + fight.TimeOnes, 61) << "the round clock ran on the pass clock";
}

TEST(FightState, TheFirstDifferenceIsNamedByItsTraceName) {
    const FightState base = ComputerFight();
    struct Case {
        void (*Change)(FightState&);
        const char* Field;
    };
    // Each change touches one field, which FirstDifference must name by its trace name and which
    // must also change the checksum.
    const Case cases[] = {
        {[](FightState& f) { f.Player2.KnockDownCell = 3; }, "Player2KnockDownCell"},
        {[](FightState& f) { f.Player1Flags.Kick = true; }, "Player1Flags"},
        {[](FightState& f) { f.TimerPlay.DueMs += 1; }, "TimerPlayDue"},
        {[](FightState& f) { f.Random.Next(); }, "RandomDraws"},
        {[](FightState& f) { f.Paused = true; }, "Paused"},
    };
    for (const Case& c : cases) {
        FightState changed = base;
        c.Change(changed);
        EXPECT_EQ(FirstDifference(base, changed), c.Field);
        EXPECT_NE(Checksum(base), Checksum(changed)) << c.Field;
    }
    EXPECT_EQ(FirstDifference(base, FightState(base)), "");
}

TEST(FightState, TheGeneratorIsWhereItsSeedAndDrawsPutIt) {
    FightRandom drawn;
    drawn.Reseed(7);
    for (int i = 0; i < 1000; ++i) drawn.Next();
    FightRandom restored;
    // Restore(7, 1000) must land where a thousand draws after Reseed(7) land.
    restored.Restore(7, 1000);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(drawn.Next(), restored.Next());
}

TEST(PassTimer, KeepsItsPhaseAndLetsMissedTicksGo) {
    PassTimer timer;
    timer.Start(0);
    EXPECT_FALSE(timer.TakeTick(999));
    EXPECT_TRUE(timer.TakeTick(1000));
    EXPECT_FALSE(timer.TakeTick(1000));
    // TakeTick returns true once for all the ticks missed, and the next due time stays on the 1000
    // ms grid.
    EXPECT_TRUE(timer.TakeTick(3500)) << "one tick for the three due";
    EXPECT_EQ(timer.DueMs, 4000);
    timer.Start(3600);
    EXPECT_EQ(timer.DueMs, 4000) << "starting a running timer does not restart it";
}
