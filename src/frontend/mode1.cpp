#include "frontend/module1.h"
#include "frontend/option_screen.h"
#include "frontend/screens.h"
#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

// One player against the computer, or two players at the keyboard.
class Mode1Screen : public OptionScreen {
public:
    Mode1Screen()
        : OptionScreen("Mode1", "options/panel.bmp",
                       {{{"options/vscom-lit.bmp", "options/vscom-dim.bmp", 66, 157},
                         {"options/vsman-lit.bmp", "options/vsman-dim.bmp", 211, 157}}}) {}

    void Load() override {
        if (Module1::Settings().Player2Device == "Keyboard") Select(1);
    }

    void KeyDown(int code) override {
        GameSettings& settings = Module1::Settings();
        if (code == vk::Left) {
            Select(0);
            settings.Player2Device = "Computer";
        }
        if (code == vk::Right) {
            Select(1);
            settings.Player2Device = "Keyboard";
        }
        if (code == vk::Enter) platform::Application::Get().Close(*this);
    }
};
}  // namespace

platform::Screen& Mode1() {
    static Mode1Screen screen;
    return screen;
}

}  // namespace talvara
