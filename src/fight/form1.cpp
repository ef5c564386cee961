#include "fight/form1.h"

#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "frontend/screens.h"
#include "platform/keys.h"
#include "platform/system_calls.h"

namespace talvara {
namespace vk = platform::vk;
using platform::Application;

namespace {
struct Point {
    int X, Y;
};
constexpr Point Player1Portrait[9] = {{106, 73}, {106, 73}, {106, 72}, {106, 71}, {107, 71},
                                      {107, 71}, {106, 72}, {107, 72}, {107, 72}};
constexpr Point Player2Portrait[9] = {{378, 71}, {379, 71}, {379, 70}, {378, 70}, {379, 70},
                                      {380, 71}, {380, 71}, {378, 71}, {378, 72}};

// The flag a key holds for player 1 or player 2, or nullptr.
bool* Player1Flag(ControlFlags& f, int code) {
    switch (code) {
        case vk::A:
            return &f.Left;
        case vk::D:
            return &f.Right;
        case vk::W:
            return &f.Up;
        case vk::S:
            return &f.Down;
        case vk::Comma:
            return &f.Punch;
        case vk::Period:
            return &f.Kick;
        default:
            return nullptr;
    }
}
bool* Player2Flag(ControlFlags& f, int code) {
    switch (code) {
        case vk::Left:
            return &f.Left;
        case vk::Up:
            return &f.Up;
        case vk::Right:
            return &f.Right;
        case vk::Down:
            return &f.Down;
        case vk::Numpad0:
            return &f.Punch;
        case vk::Decimal:
            return &f.Kick;
        default:
            return nullptr;
    }
}
}  // namespace

Form1::Form1()
    : platform::Screen("Form1"),
      DelayIn(*this, 50, false, [this] { RunFight(); }),
      DelayOut(*this, 5000, false,
               [this] {
                   DelayOut.Stop();
                   Application::Get().Close(*this);
               }),
      TimerPlay(*this, 1000, true, [this] { TimerPlayTick(); }) {}

Form1& Form1::Get() {
    static Form1 form;
    return form;
}

void Form1::ResetControls() {
    for (int k = 0; k < 9; ++k) {
        const std::string code = Module1::CodeOfSlot(k);
        PicturePlay1[k] = {&ScreenPicture("form1/p1-" + code + ".bmp"), Player1Portrait[k].X,
                           Player1Portrait[k].Y, false};
        PicturePlay2[k] = {&ScreenPicture("form1/p2-" + code + ".bmp"), Player2Portrait[k].X,
                           Player2Portrait[k].Y, false};
    }
    Picture1 = {&ScreenPicture("form1/vs.bmp"), 283, 160, true};
    Picture2 = {&ScreenPicture("form1/loading.bmp"), 258, 389, true};
    LoadBack = {152, 440, 361, 17, platform::Rgb565(255, 255, 192), true};
    Loading = {152, 440, 4, 17, platform::Rgb565(0, 255, 0), true};
}

void Form1::Load() {
    const GameSettings& settings = Module1::Settings();
    if (int slot = Module1::SlotOfCode(settings.Player1Fighter); slot >= 0) PicturePlay1[slot].Visible = true;
    if (int slot = Module1::SlotOfCode(settings.Player2Fighter); slot >= 0) PicturePlay2[slot].Visible = true;
    FrameStarted = false;
    Paused = false;
    DelayIn.Start();
}

void Form1::Paint(platform::Surface& frame) {
    frame.Fill(0);
    for (const auto& picture : PicturePlay1) picture.Paint(frame, 0, 0);
    for (const auto& picture : PicturePlay2) picture.Paint(frame, 0, 0);
    Picture1.Paint(frame, 0, 0);
    Picture2.Paint(frame, 0, 0);
    LoadBack.Paint(frame, 0, 0);
    Loading.Paint(frame, 0, 0);
}

void Form1::KeyDown(int code) {
    ControlFlags& p1 = Fight.Player1Flags;
    ControlFlags& p2 = Fight.Player2Flags;
    bool* flag1 = Player1Flag(p1, code);
    bool* flag2 = Player2Flag(p2, code);
    if (!flag1 && !flag2 && code != vk::Escape) return;
    if (Fight.FightActive) {
        const GameSettings& settings = Module1::Settings();
        if (settings.Player1Device == "Keyboard" && flag1) *flag1 = true;
        if (settings.Player2Device == "Keyboard" && flag2) *flag2 = true;
    } else {
        p1.Clear();
        p2.Clear();
    }
    if (code == vk::Escape && !Paused) {
        Fight.Player1Lost = true;
        Application::Get().Close(*this);
    }
}

void Form1::KeyUp(int code) {
    bool* flag1 = Player1Flag(Fight.Player1Flags, code);
    bool* flag2 = Player2Flag(Fight.Player2Flags, code);
    if (!flag1 && !flag2 && code != vk::P) return;
    if (flag1) *flag1 = false;
    if (flag2) *flag2 = false;
    if (code == vk::P && Fight.FightActive && FrameStarted) {
        if (Paused) {
            Paused = false;
            mciTest.Command("Play");
            TimerPlay.Start();
        } else {
            Paused = true;
            mciTest.Command("Pause");
            TimerPlay.Stop();
        }
    }
}

void Form1::TimerPlayTick() {
    --TimeOnes;
    if (TimeOnes < 0) {
        TimeOnes = 9;
        --TimeTens;
    }
    if (TimeOnes == 0 && TimeTens == 0) TimerPlay.Stop();
}

void Form1::Unload() {
    FightRunning = false;
    mciTest.Command("Stop");
    mciTest.Command("Close");
    display_.Release();
    pictures_ = {};
    Fight.Sheets1 = {};
    Fight.Sheets2 = {};
    Player1EffectBuffer.reset();
    Player2EffectBuffer.reset();
    FightSound.reset();

    const GameSettings& settings = Module1::Settings();
    const bool computer = settings.Player2Device == "Computer";
    if (settings.ArcadeStage == 5 && !Fight.Player1Lost) {
        platform::LaunchProgram("Staff.exe");
    } else if (computer && !Fight.Player1Lost) {
        Application::Get().Open(Order1());
    } else if (computer && Fight.Player1Lost && !settings.ContinueUsed) {
        Application::Get().Open(Continue1());
    } else if (computer && Fight.Player1Lost && settings.ContinueUsed) {
        Application::Get().Open(GameOver1());
    }
    Fight.Player1Lost = false;
}

}  // namespace talvara
