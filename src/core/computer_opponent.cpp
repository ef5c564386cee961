/*
 * Picks player 2's controls for one pass from rules applied in a fixed order, each later rule
 * overriding flags the earlier ones set: distance bands, a random close-range attack, a reply to
 * player 1 holding Right and Up, a retreat from player 1's projectile, and a timed answer to a
 * held kick. Only the middle band and close range call random.
 */
#include "core/computer_opponent.h"

#include <cmath>

namespace talvara {

void ComputerOpponent(FightState& fight, const std::function<double()>& random) {
    ControlFlags& out = fight.Player2Flags;
    const ControlFlags& p1 = fight.Player1Flags;
    const int reach = fight.Player2.X - fight.Player1.X;
    // Maps a draw in [0, 1) to 1..ways; with ways 8, a draw of 0.9 gives floor(8.2) = 8, the
    // default case.
    auto draw = [&](int ways) { return static_cast<int>(std::floor(ways * random() + 1)); };

    out.Clear();
    if (reach > 220) out.Left = true;
    if (reach > 100 && reach < 220) {
        const int r = draw(2);
        out.Left = out.Up = true;
        if (r == 1) {
            out.Punch = out.Kick = true;
            out.Up = false;
        }
    }
    if (reach > 18) out.Left = true;
    if (reach < 30) {
        switch (draw(8)) {
            case 1:
                out.Punch = true;
                break;
            case 2:
                out.Down = out.Punch = true;
                break;
            case 3:
                out.Kick = true;
                break;
            case 4:
                out.Down = out.Kick = true;
                break;
            case 5:
            case 6:
                out.Up = out.Kick = true;
                break;
            default:
                out.Up = out.Right = true;
                break;
        }
    }
    if (reach > 150 && p1.Right && p1.Up) {
        out.Left = out.Punch = out.Kick = true;
        out.Up = out.Down = false;
    }
    const int projectile = fight.Player1.ProjectileX;
    if (fight.Player2.X - 100 < projectile && projectile < fight.Player2.X + 140) {
        out.Right = true;
        out.Left = out.Punch = out.Kick = false;
    }
    if (reach < 200 && p1.Kick) {
        ++fight.KickHoldCount;
        // Counts consecutive passes of player 1 holding Kick within 200: passes 15 to 19 hold only
        // Right and Up, 20 to 40 hold nothing, and pass 41 also holds nothing and resets the
        // count, so the cycle restarts.
        if (fight.KickHoldCount >= 15 && fight.KickHoldCount <= 19) {
            out.Right = out.Up = true;
            out.Left = out.Down = out.Punch = out.Kick = false;
        }
        if (fight.KickHoldCount >= 20) out.Clear();
        if (fight.KickHoldCount > 40) fight.KickHoldCount = 0;
    } else {
        fight.KickHoldCount = 0;
    }
}

void ComputerOpponent(FightState& fight) {
    // Each draw reads the fight's own generator through the captured reference.
    ComputerOpponent(fight, [&fight] { return fight.Random.Next(); });
}

}  // namespace talvara
