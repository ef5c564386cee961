#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/option_screen.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

// One player against the computer, or two players at the keyboard; below them a second row with
// ONLINE, where player 2 plays on another machine and PLAY leads to the online screen, and TRAINING,
// which leads to the two-player selection and a training session against a dummy. Its panel's
// instruction line names Down as well.
class Mode1Screen : public OptionScreen {
public:
    Mode1Screen()
        : OptionScreen("Mode1", "options/panel-mode.bmp",
                       {{{"options/vscom-lit.bmp", "options/vscom-dim.bmp", 66, 157},
                         {"options/vsman-lit.bmp", "options/vsman-dim.bmp", 211, 157}}}) {}

    void Load() override {
        if (Module1::Settings().Player2Device == PlayerDevice::Keyboard) Select(1);
        online_ = Module1::Settings().Player2Device == PlayerDevice::Network;
        secondRow_ = RunFightChoices().Training || online_;
    }

    void KeyDown(int code) override {
        GameSettings& settings = Module1::Settings();
        // Down and Up go to the choice straight below or above: ONLINE under VS COM, TRAINING under
        // VS MAN.
        if (code == vk::Down && !secondRow_) {
            secondRow_ = true;
            online_ = Selected() == 0;
            RunFightChoices().Training = !online_;
            settings.Player2Device = online_ ? PlayerDevice::Network : PlayerDevice::Keyboard;
        }
        if (code == vk::Up && secondRow_) {
            secondRow_ = false;
            Select(online_ ? 0 : 1);
            online_ = false;
            RunFightChoices().Training = false;
            settings.Player2Device = Selected() == 1 ? PlayerDevice::Keyboard : PlayerDevice::Computer;
        }
        if (secondRow_ && (code == vk::Left || code == vk::Right)) {
            online_ = code == vk::Left;
            RunFightChoices().Training = !online_;
            settings.Player2Device = online_ ? PlayerDevice::Network : PlayerDevice::Keyboard;
        }
        if (code == vk::Left && !secondRow_) {
            Select(0);
            settings.Player2Device = PlayerDevice::Computer;
        }
        if (code == vk::Right && !secondRow_) {
            Select(1);
            settings.Player2Device = PlayerDevice::Keyboard;
        }
        if (code == vk::Enter) platform::Application::Get().Close(*this);
    }

protected:
    void PaintExtras(platform::Surface& window) override {
        auto picture = [&](const char* name, int x, int y) {
            platform::PictureBox{&ScreenPicture(name), x, y, true}.Paint(window, 0, 0);
        };
        if (secondRow_) {
            picture("options/vscom-dim.bmp", 66, 157);
            picture("options/vsman-dim.bmp", 211, 157);
        }
        picture(secondRow_ && online_ ? "options/online-lit.bmp" : "options/online-dim.bmp", 66, SecondRowY);
        picture(secondRow_ && !online_ ? "options/training-lit.bmp" : "options/training-dim.bmp", 211, SecondRowY);
    }

private:
    static constexpr int SecondRowY = 245;
    bool secondRow_ = false;
    bool online_ = false;  // on the second row, ONLINE rather than TRAINING
};
}  // namespace

platform::Screen& Mode1() {
    static Mode1Screen screen;
    return screen;
}

}  // namespace talvara
