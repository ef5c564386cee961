/*
 * Tests ComputerOpponent, which sets Player2Flags in a FightState from the fighters' distance,
 * player 1's flags and projectile, and random draws taken from a callable. Draws supplies chosen
 * values and counts them, so each case checks both the resulting flags, as Letters(), and exactly
 * how many draws the rules used. A second test follows KickHoldCount over many passes while player
 * 1 holds kick.
 */
#include "core/computer_opponent.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace talvara;

namespace {
// Hands out the given draws in order and counts how many were taken.
struct Draws {
    std::deque<double> Values;
    int Taken = 0;
    double operator()() {
        ++Taken;
        // Once the queue is empty it returns 0, and Taken still counts the call, so an unexpected
        // draw shows up in the draw-count check.
        if (Values.empty()) return 0;
        double v = Values.front();
        Values.pop_front();
        return v;
    }
};

// u for which floor(ways * u + 1) gives r.
double DrawFor(int r, int ways) {
    // Returns the middle of the r-th of `ways` equal slices. For example, r=2 and ways=8 gives
    // 1.5/8 = 0.1875, and 8*0.1875+1 = 2.5 floors to 2.
    return (r - 1 + 0.5) / ways;
}

struct Case {
    const char* Name;
    int Reach;
    // Draw2 is the value for a two-way draw and Draw8 for an eight-way draw.
    int Draw2, Draw8;  // 0: no draw expected
    std::string Player1;
    // -100 - 400 puts the projectile exactly at Player2X - 100, and 0 puts it at Player2X - 99;
    // any other value leaves ProjectileX as ResetFighters set it.
    int16_t Projectile1;  // relative to Player2X, or the "none" value
    std::string Expected;
};
}  // namespace

TEST(ComputerOpponent, RulesByDistanceDrawsAndPlayerOne) {
    const int16_t none = -100;
    const Case cases[] = {
        {"far away walks in, no draw", 300, 0, 0, "", none, "L"},
        {"Reach 220 exactly: only close-in", 220, 0, 0, "", none, "L"},
        {"middle distance r=2 jumps forward", 150, 2, 0, "", none, "LU"},
        {"middle distance r=1 special", 150, 1, 0, "", none, "LPK"},
        {"Reach 100 exactly walks", 100, 0, 0, "", none, "L"},
        {"Reach 30 walks", 30, 0, 0, "", none, "L"},
        {"close r=1 punches", 29, 0, 1, "", none, "LP"},
        {"close r=2 crouch punch", 25, 0, 2, "", none, "LDP"},
        {"close r=4 crouch kick", 19, 0, 4, "", none, "LDK"},
        {"19..29 r=5 no move mix", 19, 0, 5, "", none, "LUK"},
        {"19..29 r=8 no move mix", 29, 0, 8, "", none, "LRU"},
        {"Reach 18 r=6 jump kick", 18, 0, 6, "", none, "UK"},
        {"Reach 10 r=7 jumps back", 10, 0, 7, "", none, "RU"},
        {"Reach 10 r=3 kicks", 10, 0, 3, "", none, "K"},
        {"player 1 jumps forward from afar", 200, 1, 0, "RU", none, "LPK"},
        {"projectile at Player2X - 100 is ignored", 300, 0, 0, "", -100 - 400, "L"},
        {"projectile one pixel nearer: block", 300, 0, 0, "", 0, "R"},
    };
    for (const Case& c : cases) {
        FightState fight;
        fight.ResetFighters();
        fight.Player2.X = 400;
        // Player 2 stands at 400 and player 1 stands Reach to its left; for example, Reach 29 puts
        // player 1 at 371.
        fight.Player1.X = static_cast<int16_t>(400 - c.Reach);
        for (char ch : c.Player1) {
            if (ch == 'R') fight.Player1Flags.Right = true;
            if (ch == 'U') fight.Player1Flags.Up = true;
        }
        if (c.Projectile1 == -100 - 400)
            fight.Player1.ProjectileX = static_cast<int16_t>(fight.Player2.X - 100);
        else if (c.Projectile1 == 0)
            fight.Player1.ProjectileX = static_cast<int16_t>(fight.Player2.X - 99);
        Draws io;
        // The draws are queued in this order, the two-way draw first, matching the order the
        // opponent takes them.
        if (c.Draw2) io.Values.push_back(DrawFor(c.Draw2, 2));
        if (c.Draw8) io.Values.push_back(DrawFor(c.Draw8, 8));
        // std::ref passes a reference wrapper, so the calls reach this io and its Taken count can
        // be read afterwards.
        ComputerOpponent(fight, std::ref(io));
        EXPECT_EQ(fight.Player2Flags.Letters(), c.Expected) << c.Name;
        EXPECT_EQ(io.Taken, (c.Draw2 ? 1 : 0) + (c.Draw8 ? 1 : 0)) << c.Name << ": draws taken";
    }
}

TEST(ComputerOpponent, KickPressureRepeatsEvery41Passes) {
    FightState fight;
    fight.ResetFighters();
    fight.Player1.X = 300;
    fight.Player2.X = 400;  // Reach 100: the ordinary rules just walk in, no draws
    fight.Player1Flags.Kick = true;
    Draws io;
    std::string pattern;
    for (int pass = 1; pass <= 82; ++pass) {
        ComputerOpponent(fight, std::ref(io));
        const std::string flags = fight.Player2Flags.Letters();
        pattern += flags == "L" ? 'w' : flags == "RU" ? 'j' : flags.empty() ? '.' : '?';
    }
    // A 41-pass cycle seen twice over 82 passes: 14 passes walking in, 5 jumping back, and 22 with
    // no flags.
    const std::string cycle = std::string(14, 'w') + std::string(5, 'j') + std::string(22, '.');
    EXPECT_EQ(pattern, cycle + cycle);
    // Kicking from 200 or more away resets the count.
    fight.Player1.X = 200;
    ComputerOpponent(fight, std::ref(io));
    EXPECT_EQ(fight.KickHoldCount, 0);
}
