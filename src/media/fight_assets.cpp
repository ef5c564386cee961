/*
 * Maps a code to the stage pictures and to a computer opponent's level for a fight, and builds
 * picture paths under the program folder.
 */
#include "media/fight_assets.h"

#include <array>

#include "platform/program_folder.h"

namespace talvara {

StageLayers StageFor(const std::string& code) {
    struct Row {
        const char* Code;
        const char* Ground;
        const char* Backdrop;
    };
    // Searched in order; several codes share files, as "r" and "u" both give cenario1.bmp over
    // cenario2.bmp.
    static constexpr std::array<Row, 9> table = {{
        {"m", "cenario1.bmp", "cenario3.bmp"},
        {"r", "cenario1.bmp", "cenario2.bmp"},
        {"g", "cenario1.bmp", "cenario5.bmp"},
        {"i", "cenario_1.bmp", "cenario6.bmp"},
        {"t", "cenario.bmp", "cenario4.bmp"},
        {"s", "cenario1.bmp", "cenario5.bmp"},
        {"u", "cenario1.bmp", "cenario2.bmp"},
        {"n", "cenario1.bmp", "cenario3.bmp"},
        {"p", "cenario.bmp", "cenario4.bmp"},
    }};
    for (const Row& row : table)
        if (code == row.Code) return {row.Ground, row.Backdrop};
    // No screen produces another code; the empty names then fail to load with a clear report.
    return {};
}

// Only a computer opponent gets a level: levelBonus plus 0, 5, 10, 15 or 20 for m, r, g, i, t, and
// 0 for other codes or devices. "g" with a bonus of 3 gives 13.
int16_t OpponentLevelFor(const std::string& code, PlayerDevice device, int16_t levelBonus) {
    if (device != PlayerDevice::Computer) return 0;
    if (code == "m") return levelBonus;
    if (code == "r") return static_cast<int16_t>(levelBonus + 5);
    if (code == "g") return static_cast<int16_t>(levelBonus + 10);
    if (code == "i") return static_cast<int16_t>(levelBonus + 15);
    if (code == "t") return static_cast<int16_t>(levelBonus + 20);
    return 0;
}

// The code names both the folder and the file's stem: code "m" with suffix ".bmp" gives
// <folder>/m/m.bmp.
std::string FighterPicturePath(const std::string& code, const std::string& suffix) {
    return ProgramFolder() + "/" + code + "/" + code + suffix;
}

std::string SharedPicturePath(const std::string& name) {
    return ProgramFolder() + "/" + name;
}

}  // namespace talvara
