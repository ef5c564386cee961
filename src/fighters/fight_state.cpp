#include "fighters/fight_state.h"

namespace talvara {

std::string ControlFlags::Letters() const {
    std::string letters;
    if (Left) letters += 'L';
    if (Right) letters += 'R';
    if (Up) letters += 'U';
    if (Down) letters += 'D';
    if (Punch) letters += 'P';
    if (Kick) letters += 'K';
    return letters;
}

void FightState::ResetFighters() {
    Player1 = Fighter{};
    Player1.X = 50;
    Player1.ProjectileX = -100;
    Player1.IdlePose = false;
    Player2 = Fighter{};
    Player2.X = 480;
    Player2.ProjectileX = 700;
    Player2.IdlePose = true;
    Player1Damage = Player2Damage = 1;
    StageScroll = 80;
    BackdropScroll = 40;
    CloudScroll = 1;
    CloudTick = 0;
    KickHoldCount = 0;
}

}  // namespace talvara
