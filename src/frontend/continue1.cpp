/*
 * A continue screen. A one-second timer counts a digit down from 9 while the player picks Yes with
 * Left or No with Right. Enter on Yes marks the continue used and starts the fight again, and
 * Enter on No only closes the screen. When the countdown runs out, GAME OVER opens. The screen is
 * a single static instance, so Load must reset the count each time it opens.
 */
#include <array>

#include "frontend/fight_requests.h"
#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "platform/keys.h"

namespace talvara {
namespace {
namespace vk = platform::vk;
using platform::Application;

// 72 point bold of the Thai face, scaled down like the selection's names.
constexpr int DigitFontPixels = 64;

// One continue per arcade run: Yes fights the same opponent again; the countdown runs out to GAME OVER.
class Continue1Screen : public platform::Screen {
public:
    Continue1Screen()
        : platform::Screen("Continue1"), Timer1(*this, 1000, true, [this] {
              // The label shows the count before the decrement. The first tick shows 9, and the
              // tenth tick shows 0 and drops the count to -1, which opens GAME OVER in that same
              // tick.
              Label1.Text = std::to_string(ContinueCount);
              if (--ContinueCount < 0) {
                  Application::Get().Open(GameOver1());
                  Application::Get().Close(*this);
              }
          }) {}

    void ResetControls() override {
        Con = {&ScreenPicture("continue/panel.bmp"), 101, 53, true};
        Picture1[0] = {&ScreenPicture("continue/yes-lit.bmp"), 58, 233, true};
        Picture1[1] = {&ScreenPicture("continue/no-lit.bmp"), 225, 233, true};
        Picture2[0] = {&ScreenPicture("continue/yes-dim.bmp"), 58, 233, false};
        Picture2[1] = {&ScreenPicture("continue/no-dim.bmp"), 225, 233, true};
        Label1 = {"9", platform::Rgb565(255, 255, 0), "Angsana New", DigitFontPixels, true, 146, 82, 128, 122,
                  true};
    }

    // The static instance keeps ContinueCount from any earlier visit, so it is set back here.
    void Load() override { ContinueCount = 9; }

    void KeyDown(int code) override {
        if (code == vk::Left) {
            // Yes is lit by hiding its dim picture, which is painted over the lit one.
            // Picture2[0]'s visibility is therefore the selection that Enter reads.
            Picture2[0].Visible = false;
            Picture2[1].Visible = true;
        }
        if (code == vk::Right) {
            Picture2[1].Visible = false;
            Picture2[0].Visible = true;
        }
        if (code == vk::Enter) {
            // A hidden yes-dim picture means Yes is chosen.
            if (!Picture2[0].Visible) {
                Module1::Settings().ContinueUsed = true;
                OpenFight();
            }
            // The screen closes on either choice; after Yes, OpenFight has already been called.
            Application::Get().Close(*this);
        }
    }

    void Paint(platform::Surface& frame) override {
        frame.Fill(0);
        Con.Paint(frame, 0, 0);
        // The choices and the digit lie inside the panel.
        for (const auto& picture : Picture1) picture.Paint(frame, Con.X, Con.Y);
        // The dim pictures are painted after the lit ones, so a visible dim picture covers its lit
        // twin.
        for (const auto& picture : Picture2) picture.Paint(frame, Con.X, Con.Y);
        Label1.Paint(frame, Con.X, Con.Y);
    }

private:
    int16_t ContinueCount = 9;
    platform::Timer Timer1;
    platform::PictureBox Con;
    std::array<platform::PictureBox, 2> Picture1, Picture2;
    platform::Label Label1;
};
}  // namespace

platform::Screen& Continue1() {
    static Continue1Screen screen;
    return screen;
}

}  // namespace talvara
