/*
 * Binds each player's FighterSide to the fight. Player 1's opponent is Player2 and its hits go to
 * Player2Damage, and player 2's side is the mirror, so one set of steps serves both.
 */
#include "fighters/fighter_side.h"

namespace talvara {

FighterSide Player1Side(FightState& fight, Presenter& io) {
    return {1,
            fight.Player1,
            fight.Player2,
            fight.Player1Flags,
            fight.Player2Flags,
            fight.Player2Damage,
            fight,
            io};
}

FighterSide Player2Side(FightState& fight, Presenter& io) {
    return {2,
            fight.Player2,
            fight.Player1,
            fight.Player2Flags,
            fight.Player1Flags,
            fight.Player1Damage,
            fight,
            io};
}

}  // namespace talvara
