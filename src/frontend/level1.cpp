/*
 * Chooses NORMAL or HARD for the computer opponent and stores it as a LevelBonus of 0 or 5 in the
 * shared game settings.
 */
#include "frontend/module1.h"
#include "frontend/option_screen.h"
#include "frontend/screens.h"
#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

// NORMAL or HARD for the computer opponent; the level means nothing in two-player mode.
class Level1Screen : public OptionScreen {
public:
    Level1Screen()
        : OptionScreen("Level1", "options/panel-level.bmp",
                       {{{"options/normal-lit.bmp", "options/normal-dim.bmp", 66, 157},
                         {"options/hard-lit.bmp", "options/hard-dim.bmp", 211, 157}}}) {}

    // HARD is lit only when the bonus is exactly 5. Any other value is reset to 0, which means
    // NORMAL.
    void Load() override {
        GameSettings& settings = Module1::Settings();
        if (settings.LevelBonus == 5)
            Select(1);
        else
            settings.LevelBonus = 0;
    }

    // Enter closes the screen, but the rest still runs, so an arrow code compared after Enter
    // changes nothing.
    void KeyDown(int code) override {
        if (code == vk::Enter) platform::Application::Get().Close(*this);
        GameSettings& settings = Module1::Settings();
        // Player2Device is optional, and an unset device compares unequal, so the level changes
        // only when player 2 is known to be the computer.
        if (settings.Player2Device != PlayerDevice::Computer) return;
        if (code == vk::Left) {
            Select(0);
            settings.LevelBonus = 0;
        }
        if (code == vk::Right) {
            Select(1);
            settings.LevelBonus = 5;
        }
    }
};
}  // namespace

platform::Screen& Level1() {
    static Level1Screen screen;
    return screen;
}

}  // namespace talvara
