/*
 * Runs Form1's fight screen from setup to its end. RunFight sets up sound, music, the stage, the
 * pictures and each side's control source. StartPassLoop then moves the round timer onto the pass
 * clock and picks the pass source. The loop runs as many passes as the schedule makes due, flips
 * the frame, reads devices and events, and waits out pauses. Each pass takes its input from the
 * source, runs through the mode, is reported back to the source and traced, and can be checked by
 * recomputing recent passes. Draw and sound failures throw ErrorReport, except while
 * ignoreFailures_ is set.
 */
#include "core/fight_checksum.h"
#include "core/stage_hud.h"
#include "fight/form1.h"
#include "frontend/module1.h"
#include "media/fight_assets.h"
#include "media/joystick_input.h"
#include "media/pad_seats.h"
#include "media/sound_effects.h"
#include "platform/error_report.h"
#include "platform/faults.h"
#include "platform/journal.h"
#include "platform/trace.h"

namespace talvara {
using platform::Application;
using platform::ErrorReport;
using platform::Rect;
using platform::Surface;

namespace {
// The keys of a side that no key set of this machine drives.
const settings::PlayerControls NoKeys{};
}  // namespace

void Form1::SetLoading(int width) {
    // Refresh shows the new bar width at once, since loading blocks the event loop.
    Loading.Width = width;
    Application::Get().Refresh();
}

void Form1::LoadPictures() {
    const FightRequest& request = request_;
    // progress is the bar width reached so far and is passed to each load. step raises it in fixed
    // widths from 20 up to 361.
    int progress = 0;
    auto shared = [&](const std::string& name, int owner = 0) {
        return display_.LoadBitmapSurface(SharedPicturePath(name), owner, progress);
    };
    auto fighter = [&](int player, const char* suffix) {
        const std::string& code = player == 1 ? request.Player1Fighter : request.Player2Fighter;
        return display_.LoadBitmapSurface(FighterPicturePath(code, suffix), player, progress);
    };
    auto step = [&](int width) {
        progress = width;
        SetLoading(width);
    };
    auto firstHalf = [&](int player, auto& s) {
        s[int(Sheet::PStand)] = fighter(player, "-pstand.bmp");
        s[int(Sheet::Walk)] = fighter(player, "-walk.bmp");
        s[int(Sheet::Stand)] = fighter(player, "-stand.bmp");
        s[int(Sheet::KStand)] = fighter(player, "-kstand.bmp");
        s[int(Sheet::Sit)] = fighter(player, "-sit.bmp");
        s[int(Sheet::KSit)] = fighter(player, "-ksit.bmp");
    };
    auto jumpsToKnockDown = [&](int player, auto& s) {
        s[int(Sheet::Jump)] = fighter(player, "-jump.bmp");
        s[int(Sheet::PSit)] = fighter(player, "-psit.bmp");
        s[int(Sheet::KJump)] = fighter(player, "-kjump.bmp");
        // Jump2 loads the same file as Jump.
        s[int(Sheet::Jump2)] = fighter(player, "-jump.bmp");
        s[int(Sheet::Sp)] = fighter(player, "-sp.bmp");
        s[int(Sheet::Sp1)] = fighter(player, "-sp1.bmp");
        s[int(Sheet::APunch)] = fighter(player, "-apunch.bmp");
    };
    // sheets_[0] holds player 1's sheets and sheets_[1] player 2's. DrawSheet chooses between them
    // through the mode's SheetsOf.
    auto& s1 = sheets_[0];
    auto& s2 = sheets_[1];

    step(20);
    // Both clock digits share one picture. Ground and backdrop are the files SetUpFight took from
    // the stage.
    hud_[int(HudPicture::ClockOnes)] = shared("time1.bmp");
    hud_[int(HudPicture::ClockTens)] = shared("time1.bmp");
    hud_[int(HudPicture::Pause)] = shared("pause.bmp");
    hud_[int(HudPicture::Ground)] = shared(groundFile_);
    hud_[int(HudPicture::Backdrop)] = shared(backdropFile_);
    hud_[int(HudPicture::Bar)] = shared("barra.bmp");
    hud_[int(HudPicture::Power2)] = shared("Power.bmp", 2);
    step(70);
    hud_[int(HudPicture::Power1)] = shared("Power.bmp", 1);
    hud_[int(HudPicture::Cloud1)] = shared("cloud.bmp");
    hud_[int(HudPicture::Cloud2)] = shared("cloud.bmp");
    firstHalf(1, s1);
    step(120);
    jumpsToKnockDown(1, s1);
    s1[int(Sheet::Punch)] = fighter(1, "-punch.bmp");
    s1[int(Sheet::Winner)] = fighter(1, "-winner.bmp");
    s1[int(Sheet::Loss)] = fighter(1, "-loss.bmp");
    step(180);
    s1[int(Sheet::Block)] = fighter(1, "-block.bmp");
    s1[int(Sheet::Name)] = fighter(1, "-name.bmp");
    s1[int(Sheet::TLoss)] = fighter(1, "-tloss.bmp");
    hud_[int(HudPicture::Shadow1)] = shared("shadow.bmp", 1);
    firstHalf(2, s2);
    step(230);
    jumpsToKnockDown(2, s2);
    step(300);
    s2[int(Sheet::Punch)] = fighter(2, "-punch.bmp");
    s2[int(Sheet::Winner)] = fighter(2, "-winner.bmp");
    s2[int(Sheet::Loss)] = fighter(2, "-loss.bmp");
    s2[int(Sheet::Block)] = fighter(2, "-block.bmp");
    s2[int(Sheet::Name)] = fighter(2, "-name.bmp");
    s2[int(Sheet::TLoss)] = fighter(2, "-tloss.bmp");
    step(361);
    hud_[int(HudPicture::Shadow2)] = shared("shadow.bmp", 2);
}

void Form1::SetUpFight() {
    const FightRequest& request = request_;
    Application& app = Application::Get();

    // A sound-device fault can be injected through Faults. Either way, the fight does not start
    // without a device.
    if (platform::Faults::Get().Has("sound-device") || !(FightSound = app.GetBackend().CreateSoundDevice()))
        throw ErrorReport("cannot create the sound device for the fight");

    Fight.FightRunning = true;
    Fight.Player1.IdlePose = false;
    Fight.Player2.IdlePose = true;
    DelayIn.Stop();

    mciTest.SetDevice(app.GetBackend().CreateMusicDevice());
    // The music follows player 2's fighter, as the stage does below.
    mciTest.FileName = "Music-" + request.Player2Fighter + ".mid";
    mciTest.Command("Open");
    mciTest.Command("Play");

    const StageLayers stage = StageFor(request.Player2Fighter);
    groundFile_ = stage.Ground;
    backdropFile_ = stage.Backdrop;
    mode_->SetUp(Fight, request);

    display_.IniciaDirectDraw();
    LoadPictures();

    Fight.ResetFighters();
    // The round clock starts at 61: tens 6, ones 1.
    Fight.TimeTens = 6;
    Fight.TimeOnes = 1;
    Fight.Player1Flags.Clear();
    Fight.Player2Flags.Clear();
    const settings::UserSettings& own = request_.Own;
    sides_.clear();
    for (const SideSeat& seat : mode_->Seats(Fight, request)) {
        // KeySet 1 or 2 picks that key set from this machine's own settings. Any other value gets
        // NoKeys.
        const settings::PlayerControls& keys = seat.KeySet == 1   ? own.Player1
                                               : seat.KeySet == 2 ? own.Player2
                                                                  : NoKeys;
        sides_.push_back(
            {seat.Side, ControlSourceFor(seat.KeySet, seat.Device, keys, pads_, mode_->Remote())});
    }
    // Pads are seated after the sides exist, because KeySetReads asks the sides which key sets
    // read a pad.
    pads_.Seat(app.GetBackend(), own, KeySetReads(1, ControlSource::Kind::Pad),
               KeySetReads(2, ControlSource::Kind::Pad));
    SidesFrom(Fight, false);  // no device has been read yet
    Fight.FightRunning = true;

    if (KeySetReads(1, ControlSource::Kind::Joystick)) {
        app.DoEvents();  // show the fight screen before the device is tied to it
        // Events handled while the screen is shown can end the fight. The joystick is then never
        // set up.
        if (!Fight.FightRunning) return;
        basDInput::FightSetUp();
        // Until ReadJoystick clears it on the first device read, draw and sound failures are let
        // pass.
        ignoreFailures_ = true;
    }
}

void Form1::RunFight() {
    DelayIn.Stop();
    ignoreFailures_ = false;
    SetUpFight();
    // A fight ended during setup never enters its loop.
    if (!Fight.FightRunning) return;
    Fight.FightActive = true;
    StartPassLoop();
    // A mode whose Run returns true has run the fight itself, so the loop below is skipped.
    if (mode_->Run(*this)) return;
    Application& app = Application::Get();
    platform::Backend& backend = app.GetBackend();
    try {
        while (Fight.FightRunning) {
            // The schedule turns elapsed clock ticks into the number of passes due. The replay
            // source runs every one of them.
            const int due = source_->PassesToRun(schedule_.Due(backend.ClockTicks(), Fight.Pass), *this);
            // FightRunning is checked before each pass because a pass can end the fight.
            for (int n = 0; n < due && Fight.FightRunning; ++n) RunPass();
            if (!Fight.FightRunning) break;
            display_.Flip();  // a flip that cannot be done leaves the frame unshown; nothing to handle
            ReadDevicesAndEvents();
            if (Fight.Paused && Fight.FightActive) WaitInPause();
        }
    } catch (const platform::ProgramEnd&) {
        // The run ends between two passes: the record keeps where, and the state the last pass left
        // (a replay does not pause, so a pause the run ended in is not part of it).
        FightState last = Fight;
        last.Paused = false;
        // looping_ is set only once StartPassLoop has started the source, so a run that ends
        // before that point notes no end.
        if (looping_) source_->End("stop", last);
        throw;
    }
}

// The round clock's timer moves onto the pass clock with its phase; the record notes where the
// fight starts, or the replay takes it from there.
void Form1::StartPassLoop() {
    platform::Backend& backend = Application::Get().GetBackend();
    Fight.Pass = 0;
    Fight.PassClock = 0;
    Fight.DelayOut.Stop();
    Fight.TimerPlay.Running = TimerPlay.Running();
    // The timer's due time is kept as an offset from now. Due at 5300 ms with now at 5000 leaves
    // DueMs 300, so the fight's own timer keeps the same phase.
    Fight.TimerPlay.DueMs = TimerPlay.DueMs() - backend.NowMs();
    TimerPlay.Stop();
    mode_->Begin(Fight);

    const FightRequest& request = request_;
    platform::Journal& journal = platform::Journal::Get();
    source_ = PassSourceOfRun();
    journal.BeginFight();
    looping_ = true;
    source_->Start(Fight, request.Player1Fighter, request.Player2Fighter, mode_->RecordsAsItRuns());
    // SyncTest's history starts empty with each fight.
    history_.clear();
    // The tick rate is scaled by the mode's SlowDown, and counting starts at pass 0 from the
    // current tick.
    schedule_.StartAt(backend.ClockTicks(), backend.ClockTicksPerSecond() * mode_->SlowDown(), Fight.Pass);
}

void Form1::RunPass() {
    const std::optional<PassInput> next = source_->Next(Fight, *this);
    // No input means the source ended the fight or the screen before this pass, for instance by an
    // escape in the record.
    if (!next) return;
    const PassInput& input = *next;
    if (request_.SyncTestDepth > 0) {
        // With a depth of 3, history keeps the state before each of the last 3 passes and that
        // pass's input. The oldest pair drops once a fourth is added.
        history_.emplace_back(Fight, input);
        if (static_cast<int>(history_.size()) > request_.SyncTestDepth) history_.pop_front();
    }
    mode_->RunPass(Fight, input, *this);
    if (!Fight.FightRunning) {
        // DelayOut's tick at the head of the pass ended the fight.
        source_->End("out", Fight);
        Application::Get().Close(*this);
        return;
    }
    // Only a pass after which the fight goes on is reported as run.
    source_->Ran(input);
    TracePass();
    if (request_.SyncTestDepth > 0) SyncTest();
    SidesFrom(Fight, Fight.FightActive);
}

PassInput Form1::InputOfSides() {
    // Player 1 counts as on a device when key set 1 reads anything but the keys.
    const bool player1OnDevice = !KeySetReads(1, ControlSource::Kind::Keys);
    return mode_->InputFor(Fight, HeldInput(), player1OnDevice);
}

int Form1::PassesTheModeRuns(int due) {
    return mode_->PassesToRun(due, Application::Get().GetBackend().NowMs());
}

void Form1::SyncTest() {
    // Recomputes the fight from the oldest stored state through every stored input with a silent
    // presenter. With depth 3, the last 3 inputs are run again from the state before the first of
    // them. Both the serialised form and the checksum must match the live state; otherwise the
    // error names the first field that differs.
    FightState again = history_.front().first;
    SilentPresenter silent;
    for (const auto& [state, input] : history_) Advance(again, input, silent);
    if (Serialise(again) == Serialise(Fight) && Checksum(again) == Checksum(Fight)) return;
    throw ErrorReport("synctest: pass " + std::to_string(Fight.Pass) + " computed again from " +
                      std::to_string(history_.size()) + " passes back differs first in " +
                      FirstDifference(Fight, again));
}

void Form1::ShowOverFrame(const Surface& over) {
    display_.ShowOverFrame(over, {0, 0, platform::ScreenWidth, platform::ScreenHeight}, 0, 0);
}

void Form1::ReadDevicesAndEvents() {
    ReadJoystick();
    Application::Get().DoEvents();
}

void Form1::ReadJoystick() {
    for (Seated& side : sides_) {
        if (side.Source->Reads() != ControlSource::Kind::Joystick) continue;
        // Only live runs poll the devices. TakeRead runs either way, so each side takes what its
        // source holds.
        if (source_->Live()) side.Source->Poll();
        side.Source->TakeRead(InPlay());
    }
    // The first device read ends the setup grace for draw and sound failures.
    ignoreFailures_ = false;
    ReadPads();
}

// A pad's pause button works as the pause key does, on its release.
void Form1::ReadPads() {
    // Pads are read only in a live run, so a pad never switches the pause in a replay.
    if (source_->Live() && pads_.Read(Application::Get().GetBackend())) SwitchPause();
    for (Seated& side : sides_)
        if (side.Source->Reads() == ControlSource::Kind::Pad) side.Source->TakeRead(InPlay());
}

void Form1::WaitInPause() {
    Application& app = Application::Get();
    const Surface& pause = *hud_[int(HudPicture::Pause)];
    const bool menu = mode_->PausesWithMenu();
    auto show = [&] {
        // Without a menu, only the pause picture is drawn over the frame, at 260,70. With a menu,
        // a full-screen overlay filled with 0 carries the menu and the picture at 260,10.
        if (!menu) return display_.ShowOverFrame(pause, {0, 0, 120, 34}, 260, 70);
        Surface over(platform::ScreenWidth, platform::ScreenHeight);
        over.Fill(0);
        mode_->DrawPauseMenu(over);
        over.BltFast(260, 10, pause, {0, 0, 120, 34});
        ShowOverFrame(over);
    };
    show();
    while (Fight.Paused && Fight.FightActive && Fight.FightRunning) {
        app.WaitForEvents();
        app.DoEvents();
        ReadPads();
        // The menu is drawn again after each batch of events while the pause lasts, so its changes
        // show.
        if (menu && Fight.Paused) show();
    }
    // The time spent in the pause is not made up: the next pass runs at once.
    platform::Backend& backend = app.GetBackend();
    schedule_.StartAt(backend.ClockTicks(), backend.ClockTicksPerSecond() * mode_->SlowDown(), Fight.Pass);
}

void Form1::DrawSheet(int player, Sheet sheet, Rect src, int x, int y) {
    // SheetsOf is 1-based: it gives the player whose sheets this player is drawn with.
    Draw(*sheets_[mode_->SheetsOf(player) - 1][int(sheet)], src, x, y);
}

void Form1::DrawHud(HudPicture picture, Rect src, int x, int y) {
    Draw(*hud_[int(picture)], src, x, y);
}

void Form1::Draw(const Surface& surface, Rect src, int x, int y) {
    // A failed blit is let pass only while ignoreFailures_ is set. Otherwise the error names the
    // picture, the rectangle, the position and the sizes.
    if (display_.BltFast(x, y, surface, src) || ignoreFailures_) return;
    throw ErrorReport("cannot draw " + surface.Name() + ": rectangle (" + std::to_string(src.Left) + ", " +
                      std::to_string(src.Top) + ")-(" + std::to_string(src.Right) + ", " +
                      std::to_string(src.Bottom) + ") at (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") lies outside the picture (" + std::to_string(surface.Width()) + " x " +
                      std::to_string(surface.Height()) + ") or the screen");
}

void Form1::PlayEffect(int player, const std::string& file) {
    // Each player has one effect buffer, so a new effect replaces that player's last one.
    std::shared_ptr<platform::SoundBuffer>& slot = player == 1 ? Player1EffectBuffer : Player2EffectBuffer;
    try {
        LoadWaveToDSB(file, *FightSound, slot);
        if (!slot->Play()) throw ErrorReport(file + ": the sound device cannot play it");
    } catch (const ErrorReport&) {
        // Load or play failures are passed over only during the setup grace.
        if (ignoreFailures_) return;
        throw;
    }
    platform::Trace& trace = platform::Trace::Get();
    // Each effect played is traced with its player and file.
    if (trace.Enabled()) trace.Write(trace.Event("sound").Int("player", player).Str("file", file));
}

}  // namespace talvara
