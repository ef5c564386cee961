#include <string>

#include "generators.h"

namespace assetgen {

void AddScreenPictures(PackWriter& pack) {
    const std::string codes = "npsumrgit";
    auto flat = [&](const std::string& name, int w, int h, Rgb c) { pack.Add(name, Image(w, h, c)); };
    for (char c : codes) {
        const std::string code(1, c);
        flat("form1/p1-" + code + ".bmp", 169, 250, {150, 100, 60});
        flat("form1/p2-" + code + ".bmp", 169, 250, {60, 100, 150});
        flat("select/grey-" + code + ".bmp", 100, 100, {120, 120, 120});
        flat("select/colour-" + code + ".bmp", 100, 100, {200, 120, 60});
    }
    flat("form1/vs.bmp", 87, 60, {220, 200, 40});
    flat("form1/loading.bmp", 132, 47, {200, 200, 200});
    flat("menu/title.bmp", 640, 480, {40, 30, 60});
    for (const char* item : {"mode", "level", "control", "play", "exit"})
        for (int n = 0; n < 3; ++n)
            flat("menu/" + std::string(item) + "-" + std::to_string(n) + ".bmp", 130, 33,
                 {static_cast<uint8_t>(200 - 60 * n), static_cast<uint8_t>(160 - 50 * n), 90});
    flat("options/panel.bmp", 418, 379, {90, 70, 40});
    flat("options/panel-level.bmp", 418, 379, {90, 70, 40});
    for (const char* choice : {"vscom", "vsman", "normal", "hard"}) {
        flat("options/" + std::string(choice) + "-lit.bmp", 130, 58, {220, 180, 120});
        flat("options/" + std::string(choice) + "-dim.bmp", 130, 58, {90, 70, 50});
    }
    flat("options/keyboard-lit.bmp", 130, 43, {220, 180, 120});
    flat("options/keyboard-dim.bmp", 130, 43, {90, 70, 50});
    flat("options/joystick-lit.bmp", 132, 60, {220, 180, 120});
    flat("options/joystick-dim.bmp", 132, 60, {90, 70, 50});
    flat("options/keys-layout.bmp", 373, 215, {60, 60, 80});
    flat("options/joystick-layout.bmp", 321, 206, {60, 80, 60});
    flat("select/background.bmp", 640, 480, {30, 30, 50});
    for (int n = 0; n < 3; ++n) {
        flat("select/1p-" + std::to_string(n) + ".bmp", 32, 17, {static_cast<uint8_t>(120 + 60 * n), 20, 20});
        flat("select/2p-" + std::to_string(n) + ".bmp", 32, 17, {20, 20, static_cast<uint8_t>(120 + 60 * n)});
    }
    flat("gameover/gameover.bmp", 569, 196, {180, 20, 20});
    flat("continue/panel.bmp", 418, 379, {80, 60, 40});
    for (const char* choice : {"yes", "no"}) {
        flat("continue/" + std::string(choice) + "-lit.bmp", 130, 58, {220, 180, 120});
        flat("continue/" + std::string(choice) + "-dim.bmp", 130, 58, {90, 70, 50});
    }
}

}  // namespace assetgen
