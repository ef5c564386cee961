#include <string>

#include "generators.h"

namespace assetgen {

void AddScreenPictures(PackWriter& pack) {
    const std::string codes = "npsumrgit";
    for (char c : codes) {
        pack.Add("form1/p1-" + std::string(1, c) + ".bmp", Image(169, 250, {150, 100, 60}));
        pack.Add("form1/p2-" + std::string(1, c) + ".bmp", Image(169, 250, {60, 100, 150}));
    }
    pack.Add("form1/vs.bmp", Image(87, 60, {220, 200, 40}));
    pack.Add("form1/loading.bmp", Image(132, 47, {200, 200, 200}));
    pack.Add("menu/title.bmp", Image(640, 480, {40, 30, 60}));
    for (const char* item : {"mode", "level", "control", "play", "exit"})
        for (int n = 0; n < 3; ++n)
            pack.Add("menu/" + std::string(item) + "-" + std::to_string(n) + ".bmp",
                     Image(130, 33, {static_cast<uint8_t>(200 - 60 * n), static_cast<uint8_t>(160 - 50 * n), 90}));
    pack.Add("gameover/gameover.bmp", Image(569, 196, {180, 20, 20}));
    pack.Add("continue/panel.bmp", Image(418, 379, {80, 60, 40}));
    for (const char* choice : {"yes", "no"}) {
        pack.Add("continue/" + std::string(choice) + "-lit.bmp", Image(130, 58, {220, 180, 120}));
        pack.Add("continue/" + std::string(choice) + "-dim.bmp", Image(130, 58, {90, 70, 50}));
    }
}

}  // namespace assetgen
