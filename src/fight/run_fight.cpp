#include "fight/computer_opponent.h"
#include "fight/form1.h"
#include "fight/round_end.h"
#include "fight/stage_hud.h"
#include "fighters/advance_fighter.h"
#include "frontend/module1.h"
#include "media/fight_assets.h"
#include "media/joystick_input.h"
#include "media/sound_effects.h"
#include "platform/error_report.h"
#include "platform/faults.h"
#include "platform/random.h"
#include "platform/trace.h"

namespace talvara {
using platform::Application;
using platform::ErrorReport;
using platform::Rect;
using platform::Surface;

void Form1::SetLoading(int width) {
    Loading.Width = width;
    Application::Get().Refresh();
}

void Form1::LoadPictures() {
    const GameSettings& settings = Module1::Settings();
    int progress = 0;
    auto shared = [&](const std::string& name, int owner = 0) {
        return display_.LoadBitmapSurface(SharedPicturePath(name), owner, progress);
    };
    auto fighter = [&](int player, const char* suffix) {
        const std::string& code = player == 1 ? settings.Player1Fighter : settings.Player2Fighter;
        return display_.LoadBitmapSurface(FighterPicturePath(code, suffix), player, progress);
    };
    auto step = [&](int width) {
        progress = width;
        SetLoading(width);
    };
    auto firstHalf = [&](int player, FighterSheets& s) {
        s.PStand = fighter(player, "-pstand.bmp");
        s.Walk = fighter(player, "-walk.bmp");
        s.Stand = fighter(player, "-stand.bmp");
        s.KStand = fighter(player, "-kstand.bmp");
        s.Sit = fighter(player, "-sit.bmp");
        s.KSit = fighter(player, "-ksit.bmp");
    };
    auto jumpsToKnockDown = [&](int player, FighterSheets& s) {
        s.Jump = fighter(player, "-jump.bmp");
        s.PSit = fighter(player, "-psit.bmp");
        s.KJump = fighter(player, "-kjump.bmp");
        s.Jump2 = fighter(player, "-jump.bmp");
        s.Sp = fighter(player, "-sp.bmp");
        s.Sp1 = fighter(player, "-sp1.bmp");
        s.APunch = fighter(player, "-apunch.bmp");
    };
    FighterSheets& s1 = Fight.Sheets1;
    FighterSheets& s2 = Fight.Sheets2;

    step(20);
    pictures_.ClockOnes = shared("time1.bmp");
    pictures_.ClockTens = shared("time1.bmp");
    pictures_.Pause = shared("pause.bmp");
    pictures_.Ground = shared(groundFile_);
    pictures_.Backdrop = shared(backdropFile_);
    pictures_.Bar = shared("barra.bmp");
    pictures_.Power2 = shared("Power.bmp", 2);
    step(70);
    pictures_.Power1 = shared("Power.bmp", 1);
    pictures_.Cloud1 = shared("cloud.bmp");
    pictures_.Cloud2 = shared("cloud.bmp");
    firstHalf(1, s1);
    step(120);
    jumpsToKnockDown(1, s1);
    s1.Punch = fighter(1, "-punch.bmp");
    s1.Winner = fighter(1, "-winner.bmp");
    s1.Loss = fighter(1, "-loss.bmp");
    step(180);
    s1.Block = fighter(1, "-block.bmp");
    s1.Name = fighter(1, "-name.bmp");
    s1.TLoss = fighter(1, "-tloss.bmp");
    pictures_.Shadow1 = shared("shadow.bmp", 1);
    firstHalf(2, s2);
    step(230);
    jumpsToKnockDown(2, s2);
    step(300);
    s2.Punch = fighter(2, "-punch.bmp");
    s2.Winner = fighter(2, "-winner.bmp");
    s2.Loss = fighter(2, "-loss.bmp");
    s2.Block = fighter(2, "-block.bmp");
    s2.Name = fighter(2, "-name.bmp");
    s2.TLoss = fighter(2, "-tloss.bmp");
    step(361);
    pictures_.Shadow2 = shared("shadow.bmp", 2);
}

void Form1::SetUpFight() {
    const GameSettings& settings = Module1::Settings();
    Application& app = Application::Get();

    if (platform::Faults::Get().Has("sound-device") || !(FightSound = app.GetBackend().CreateSoundDevice()))
        throw ErrorReport("cannot create the sound device for the fight");

    FightRunning = true;
    Fight.Player1.IdlePose = false;
    Fight.Player2.IdlePose = true;
    DelayIn.Stop();

    mciTest.SetDevice(app.GetBackend().CreateMusicDevice());
    mciTest.FileName = "Music-" + settings.Player2Fighter + ".mid";
    mciTest.Command("Open");
    mciTest.Command("Play");

    const StageLayers stage = StageFor(settings.Player2Fighter);
    groundFile_ = stage.Ground;
    backdropFile_ = stage.Backdrop;
    Fight.OpponentLevel =
        OpponentLevelFor(settings.Player2Fighter, settings.Player2Device, settings.LevelBonus);

    display_.IniciaDirectDraw();
    LoadPictures();

    Fight.ResetFighters();
    TimeTens = 6;
    TimeOnes = 1;
    Fight.Player1Flags.Clear();
    Fight.Player2Flags.Clear();
    FightRunning = true;
    JoystickState = {};

    if (settings.Player1Device == "Joystick") {
        app.DoEvents();  // show the fight screen before the device is tied to it
        if (!IsOpen()) return;
        basDInput::FightSetUp();
        ignoreFailures_ = true;
    }
}

void Form1::RunFight() {
    DelayIn.Stop();
    ignoreFailures_ = false;
    SetUpFight();
    if (!FightRunning) return;
    Fight.FightActive = true;
    for (int pass = 1; FightRunning; ++pass) FramePass(pass);
}

void Form1::FramePass(int pass) {
    const GameSettings& settings = Module1::Settings();
    Application& app = Application::Get();

    DrawStageAndHud(Fight, *this, pictures_, TimeTens, TimeOnes);
    Player2HeadOfFramePose(Fight, *this);
    AdvanceFighter1(Fight, *this);
    if (settings.Player2Device == "Computer") ComputerOpponent(Fight, *this);
    AdvanceFighter2(Fight, *this);
    PowerBarsAndKnockOut(Fight, *this, *pictures_.Power2, *pictures_.Power1);
    Fight.Player1.IdlePose = true;
    TimeOverDecision(Fight, TimerPlay.Running());
    if (!Fight.FightActive) DelayOut.Start();
    TracePass(pass);

    display_.Flip();  // a flip that cannot be done leaves the frame unshown; nothing to handle
    const bool joystick = settings.Player1Device == "Joystick";
    if (joystick && basDInput::HasDevice()) basDInput::ReadState(JoystickState);
    ignoreFailures_ = false;
    if (joystick && Fight.FightActive) basDInput::MapToFlags(JoystickState, Fight.Player1Flags);

    app.DoEvents();
    if (Paused && Fight.FightActive) {
        display_.ShowOverFrame(*pictures_.Pause, {0, 0, 120, 34}, 260, 70);
        while (Paused && Fight.FightActive) {
            app.WaitForEvents();
            app.DoEvents();
        }
    }
    FrameStarted = true;
}

void Form1::Draw(const Surface& surface, Rect src, int x, int y) {
    if (display_.BltFast(x, y, surface, src) || ignoreFailures_) return;
    throw ErrorReport("cannot draw " + surface.Name() + ": rectangle (" + std::to_string(src.Left) + ", " +
                      std::to_string(src.Top) + ")-(" + std::to_string(src.Right) + ", " +
                      std::to_string(src.Bottom) + ") at (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside the picture (" + std::to_string(surface.Width()) + " x " +
                      std::to_string(surface.Height()) + ") or the screen");
}

void Form1::PlayEffect(int player, const std::string& file) {
    std::shared_ptr<platform::SoundBuffer>& slot = player == 1 ? Player1EffectBuffer : Player2EffectBuffer;
    try {
        LoadWaveToDSB(file, *FightSound, slot);
        if (!slot->Play()) throw ErrorReport(file + ": the sound device cannot play it");
    } catch (const ErrorReport&) {
        if (ignoreFailures_) return;
        throw;
    }
    platform::Trace& trace = platform::Trace::Get();
    if (trace.Enabled()) trace.Write(trace.Event("sound").Int("player", player).Str("file", file));
}

double Form1::Random() {
    return platform::Rnd();
}

}  // namespace talvara
