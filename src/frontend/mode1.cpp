#include <algorithm>

#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/option_screen.h"
#include "frontend/panel_colours.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "net/online_available.h"
#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

// Grey at half brightness, as a choice that cannot be had.
void GreyOut(platform::Surface& window, int x, int y, int width, int height) {
    for (int row = std::max(y, 0); row < std::min(y + height, window.Height()); ++row) {
        uint16_t* pixel = window.Row(row);
        for (int column = std::max(x, 0); column < std::min(x + width, window.Width()); ++column) {
            const uint16_t c = pixel[column];
            const int luma = (((c >> 11) & 31) * 8 * 77 + ((c >> 5) & 63) * 4 * 150 + (c & 31) * 8 * 29) >> 9;
            pixel[column] = platform::Rgb565(luma, luma, luma);
        }
    }
}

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
        online_ = OnlineOffered() && Module1::Settings().Player2Device == PlayerDevice::Network;
        secondRow_ = RunFightChoices().Training || online_;
    }

    void KeyDown(int code) override {
        GameSettings& settings = Module1::Settings();
        // Where online play cannot be had, the keys that would choose ONLINE do nothing.
        if (!OnlineOffered() && ((code == vk::Down && !secondRow_ && Selected() == 0) || (code == vk::Left && secondRow_)))
            return;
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
        if (!OnlineOffered()) {
            const platform::Surface& online = ScreenPicture("options/online-dim.bmp");
            GreyOut(window, 66, SecondRowY, online.Width(), online.Height());
            platform::Label{"online play needs the desktop game", panel_colours::White, "DejaVu Sans", 13, false,
                            20, SecondRowY + online.Height() + 2, 377, 18, true}
                .Paint(window, 0, 0);
        }
        picture(secondRow_ && !online_ ? "options/training-lit.bmp" : "options/training-dim.bmp", 211, SecondRowY);
    }

private:
    static bool OnlineOffered() { return net::OnlinePlayAvailable(); }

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
