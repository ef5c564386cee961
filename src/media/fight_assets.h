#pragma once
#include <cstdint>
#include <string>

#include "fighters/player_device.h"

namespace talvara {

struct StageLayers {
    std::string Ground;    // 800 x 150, drawn at y 330
    std::string Backdrop;  // 720 x 250, drawn at y 90
};

// The stage by player 2's fighter code; the first match of the table decides.
StageLayers StageFor(const std::string& player2Fighter);

// `LevelBonus` plus the opponent's level base when the computer plays player 2, else 0.
int16_t OpponentLevelFor(const std::string& player2Fighter, PlayerDevice player2Device,
                         int16_t levelBonus);

// The path of a fighter's picture: the program folder, the code's folder, the code and the suffix.
std::string FighterPicturePath(const std::string& code, const std::string& suffix);
std::string SharedPicturePath(const std::string& name);

}  // namespace talvara
