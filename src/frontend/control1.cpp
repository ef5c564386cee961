/*
 * An option screen that chooses player 1's device. Left picks Keyboard, and Right picks Joystick
 * unless NoJoystick is set; each writes Player1Device at once. Enter closes the screen and Down
 * opens the Controls1 screen. SelectDevice keeps OptionScreen's highlight and the matching layout
 * picture in step. Load changes the pictures only when the settings already hold Joystick;
 * otherwise the keyboard layout that ResetControls shows stays.
 */
#include "frontend/module1.h"
#include "frontend/option_screen.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;

// Keyboard or joystick for player 1, with an illustration of the chosen device's controls.
class Control1Screen : public OptionScreen {
public:
    Control1Screen()
        : OptionScreen("Control1", "options/panel.bmp",
                       {{{"options/keyboard-lit.bmp", "options/keyboard-dim.bmp", 70, 53},
                         {"options/joystick-lit.bmp", "options/joystick-dim.bmp", 218, 45}}}) {}

    void ResetControls() override {
        // The base class sets up the panel and the two choice pictures first. This adds the two
        // layout illustrations, with the keyboard one shown.
        OptionScreen::ResetControls();
        Picture3[0] = {&ScreenPicture("options/keys-layout.bmp"), 20, 164, true};
        Picture3[1] = {&ScreenPicture("options/joystick-layout.bmp"), 41, 172, false};
    }

    void Load() override {
        // Only the Joystick case needs a change, because ResetControls already shows the keyboard
        // layout.
        if (Module1::Settings().Player1Device == PlayerDevice::Joystick) SelectDevice(1);
    }

    void KeyDown(int code) override {
        GameSettings& settings = Module1::Settings();
        // Each key code matches at most one branch, so Enter closes the screen without touching
        // the device.
        if (code == vk::Enter) platform::Application::Get().Close(*this);
        if (code == vk::Left) {
            SelectDevice(0);
            settings.Player1Device = PlayerDevice::Keyboard;
        }
        // With NoJoystick set, Right does nothing and the setting stays as it was.
        if (code == vk::Right && !settings.NoJoystick) {
            SelectDevice(1);
            settings.Player1Device = PlayerDevice::Joystick;
        }
        if (code == vk::Down) platform::Application::Get().Open(Controls1());
    }

private:
    void SelectDevice(int choice) {
        Select(choice);
        // choice is 0 or 1, and 1 - choice is the other picture, so exactly one layout is shown.
        Picture3[choice].Visible = true;
        Picture3[1 - choice].Visible = false;
    }
    void PaintExtras(platform::Surface& window) override {
        // Painted at offset 0,0, so these positions are window coordinates, not relative to the
        // panel.
        for (const auto& picture : Picture3) picture.Paint(window, 0, 0);
        ControlsHint.Paint(window, 0, 0);
    }

    // Where the controls screen is: nothing on this screen would tell otherwise.
    const platform::Label ControlsHint{"↓ keys, pads and display",
                                       platform::Rgb565(220, 190, 150),
                                       "DejaVu Sans",
                                       12,
                                       false,
                                       0,
                                       144,
                                       417,
                                       16,
                                       true};

    std::array<platform::PictureBox, 2> Picture3;
};
}  // namespace

platform::Screen& Control1() {
    static Control1Screen screen;
    return screen;
}

}  // namespace talvara
