/*
 * The main menu screen: Load sets the display mode, resets both players' devices and the level
 * bonus, and may launch the title program after a delay. Each of the five items has three
 * pictures: picture 0 is visible from the start, picture 1 marks the cursor row, and picture 2
 * shows once Enter is pressed. KeyDown moves MenuIndex with wrap-around and starts Delay on Enter;
 * Delay's tick opens the chosen screen, or closes the menu for exit.
 */
#include "frontend/menu1.h"

#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "media/joystick_input.h"
#include "platform/faults.h"
#include "platform/keys.h"
#include "platform/system_calls.h"

namespace talvara {
namespace vk = platform::vk;
using platform::Application;

namespace {
constexpr const char* ItemNames[5] = {"mode", "level", "control", "play", "exit"};
constexpr int ItemY[5] = {202, 250, 298, 346, 394};

// The warning shown when the display cannot take 640 x 480 with 16-bit colour.
constexpr const char* DisplayModeText = " กรุณาเซ็ต Color Palette ให้เป็น High Color (16 bit) ";
constexpr const char* DisplayModeTitle = "คำเตือน!";
}  // namespace

Menu1Screen::Menu1Screen()
    : platform::Screen("Menu1"),
      DelayRunTitle(*this, 50, false,
                    [this] {
                        platform::LaunchProgram("Title.exe");
                        DelayRunTitle.Stop();
                        StartTitle.Visible = false;
                    }),
      Delay(*this, 100, false, [this] {
          // Stopping here makes each Enter lead to exactly one screen opening.
          items_[MenuIndex][2].Visible = false;
          Delay.Stop();
          Application& app = Application::Get();
          switch (MenuIndex) {
              case 0:
                  app.Open(Mode1());
                  break;
              case 1:
                  app.Open(Level1());
                  break;
              case 2:
                  app.Open(Control1());
                  break;
              case 3:
                  // PLAY goes to the online screen only when player 2 is on the network.
                  app.Open(Module1::Settings().Player2Device == PlayerDevice::Network ? Online1() : Start1());
                  break;
              // Index 4, exit, closes the menu and so reaches Unload.
              default:
                  app.Close(*this);
                  break;
          }
      }) {}

Menu1Screen& Menu1Screen::Get() {
    static Menu1Screen menu;
    return menu;
}

void Menu1Screen::ResetControls() {
    background_ = {&ScreenPicture("menu/title.bmp"), 0, 0, true};
    // StartTitle has no picture; Paint uses only its Visible flag.
    StartTitle = {nullptr, -5, -2, true};
    // For example, item 1 with picture 2 loads "menu/level-2.bmp" at x 31, y 250.
    for (int item = 0; item < 5; ++item)
        for (int picture = 0; picture < 3; ++picture)
            items_[item][picture] = {&ScreenPicture("menu/" + std::string(ItemNames[item]) + "-" +
                                                    std::to_string(picture) + ".bmp"),
                                     31, ItemY[item], picture == 0};
}

void Menu1Screen::Load() {
    platform::Backend& backend = Application::Get().GetBackend();
    if (platform::Faults::Get().Has("display-mode") || !backend.SetDisplayMode()) {
        platform::ShowMessageBox(DisplayModeTitle, DisplayModeText);
        throw platform::ProgramEnd{1};
    }
    backend.ShowCursor(false);
    GameSettings& settings = Module1::Settings();
    if (!basDInput::DetectJoystick()) settings.NoJoystick = true;
    items_[0][1].Visible = true;
    settings.Player1Device = PlayerDevice::Keyboard;
    settings.Player2Device = PlayerDevice::Computer;
    settings.LevelBonus = 0;
    if (StartsTitleProgram)
        DelayRunTitle.Start();
    else
        StartTitle.Visible = false;
}

void Menu1Screen::Unload() {
    basDInput::Release();
    platform::Backend& backend = Application::Get().GetBackend();
    backend.RestoreDisplayMode();
    backend.ShowCursor(true);
}

void Menu1Screen::KeyDown(int code) {
    // Down at 4 wraps to 0, and Up at 0 wraps to 4.
    if (code == vk::Down && ++MenuIndex > 4) MenuIndex = 0;
    if (code == vk::Up && --MenuIndex < 0) MenuIndex = 4;
    // Any key, not only Up and Down, redraws the highlight.
    for (auto& item : items_) item[1].Visible = false;
    items_[MenuIndex][1].Visible = true;
    if (code == vk::Enter) {
        items_[MenuIndex][2].Visible = true;
        Delay.Start();
    }
}

void Menu1Screen::Paint(platform::Surface& frame) {
    background_.Paint(frame, 0, 0);
    for (const auto& item : items_)
        for (const auto& picture : item) picture.Paint(frame, 0, 0);
    // The rectangle starts at (-5, -2) and spans 644 by 485, covering the whole 640 x 480 frame.
    if (StartTitle.Visible) frame.FillRect({-5, -2, 644, 485}, 0);
}

platform::Screen& Menu1() {
    return Menu1Screen::Get();
}

}  // namespace talvara
