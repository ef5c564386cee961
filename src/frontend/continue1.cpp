#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "fight/form1.h"
#include "platform/keys.h"

namespace talvara {
namespace {
// One continue per arcade run: Yes fights the same opponent again; the countdown runs out to GAME OVER.
class Continue1Screen : public platform::Screen {
public:
    Continue1Screen()
        : platform::Screen("Continue1"), Timer1(*this, 1000, true, [this] {
              Label1 = std::to_string(ContinueCount);
              if (--ContinueCount < 0) {
                  platform::Application::Get().Open(GameOver1());
                  platform::Application::Get().Close(*this);
              }
          }) {}
    void ResetControls() override {
        Con = {&ScreenPicture("continue/panel.bmp"), 101, 53, true};
        Picture1[0] = {&ScreenPicture("continue/yes-lit.bmp"), 101 + 58, 53 + 233, true};
        Picture1[1] = {&ScreenPicture("continue/no-lit.bmp"), 101 + 225, 53 + 233, true};
        Picture2[0] = {&ScreenPicture("continue/yes-dim.bmp"), 101 + 58, 53 + 233, false};
        Picture2[1] = {&ScreenPicture("continue/no-dim.bmp"), 101 + 225, 53 + 233, true};
        Label1 = "9";
    }
    void Load() override { ContinueCount = 9; }
    void KeyDown(int code) override {
        namespace vk = platform::vk;
        if (code == vk::Left) {
            Picture2[0].Visible = false;
            Picture2[1].Visible = true;
        }
        if (code == vk::Right) {
            Picture2[1].Visible = false;
            Picture2[0].Visible = true;
        }
        if (code == vk::Enter) {
            if (!Picture2[0].Visible) {
                Module1::Settings().ContinueUsed = true;
                platform::Application::Get().Open(Form1::Get());
            }
            platform::Application::Get().Close(*this);
        }
    }
    void Paint(platform::Surface& frame) override {
        frame.Fill(0);
        Con.Paint(frame, 0, 0);
        for (auto& p : Picture1) p.Paint(frame, 0, 0);
        for (auto& p : Picture2) p.Paint(frame, 0, 0);
    }
    int16_t ContinueCount = 9;
    std::string Label1;
    platform::Timer Timer1;
    platform::PictureBox Con, Picture1[2], Picture2[2];
};
}  // namespace

platform::Screen& Continue1() {
    static Continue1Screen screen;
    return screen;
}
}  // namespace talvara
