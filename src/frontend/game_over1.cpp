#include "frontend/screen_pictures.h"
#include "frontend/screens.h"

namespace talvara {
namespace {
// GAME OVER: closes on any key that gives a character, or after 5 seconds; the menu is seen again.
class GameOver1Screen : public platform::Screen {
public:
    GameOver1Screen()
        : platform::Screen("GameOver1"),
          Timer1(*this, 5000, true, [this] { platform::Application::Get().Close(*this); }) {}

    void ResetControls() override { Picture1 = {&ScreenPicture("gameover/gameover.bmp"), 36, 141, true}; }
    // Key presses come only from keys that give a character; the arrows give none.
    void KeyPress(int) override { platform::Application::Get().Close(*this); }
    void Paint(platform::Surface& frame) override {
        frame.Fill(0);
        Picture1.Paint(frame, 0, 0);
    }

private:
    platform::Timer Timer1;
    platform::PictureBox Picture1;
};
}  // namespace

platform::Screen& GameOver1() {
    static GameOver1Screen screen;
    return screen;
}

}  // namespace talvara
