#include "fighters/fighter_side.h"

namespace talvara {

FighterSide Player1Side(FightState& fight, FightIo& io) {
    return {1,
            fight.Player1,
            fight.Player2,
            fight.Player1Flags,
            fight.Player2Flags,
            fight.Sheets1,
            fight.Player2Damage,
            fight,
            io};
}

FighterSide Player2Side(FightState& fight, FightIo& io) {
    return {2,
            fight.Player2,
            fight.Player1,
            fight.Player2Flags,
            fight.Player1Flags,
            fight.Sheets2,
            fight.Player1Damage,
            fight,
            io};
}

}  // namespace talvara
