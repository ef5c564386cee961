/*
 * Runs the fight screen's lifecycle around a FightRequest. Open stores the request in the single
 * Form1 and opens it. Load shows the two fighters' portraits, applies any requested seed, picks
 * the mode and starts DelayIn, whose tick runs the fight. While the fight runs, each key goes
 * first to the mode and then to every seated control source, with Escape and the pause keys
 * handled on top. Unload tears the fight down and hands the outcome to the request's Then
 * callback.
 */
#include "fight/form1.h"

#include <algorithm>

#include "frontend/module1.h"
#include "frontend/screen_pictures.h"
#include "platform/journal.h"
#include "platform/keys.h"

namespace talvara {
namespace vk = platform::vk;
using platform::Application;

namespace {
struct Point {
    int X, Y;
};
// One portrait position per fighter slot; index k matches Module1::CodeOfSlot(k) in ResetControls.
constexpr Point Player1Portrait[9] = {{106, 73}, {106, 73}, {106, 72}, {106, 71}, {107, 71},
                                      {107, 71}, {106, 72}, {107, 72}, {107, 72}};
constexpr Point Player2Portrait[9] = {{378, 71}, {379, 71}, {379, 70}, {378, 70}, {379, 70},
                                      {380, 71}, {380, 71}, {378, 71}, {378, 72}};
}  // namespace

Form1::Form1()
    : platform::Screen("Form1"),
      DelayIn(*this, 50, false, [this] { RunFight(); }),
      TimerPlay(*this, 1000, true, [this] {
          // A tick while the fight loads changes the last fight's clock, which the set-up overwrites.
          CountClockDown(Fight);
          // Once both clock digits reach zero the timer stops itself, so the round clock never
          // counts below zero.
          if (Fight.TimeTens == 0 && Fight.TimeOnes == 0) TimerPlay.Stop();
      }) {}

Form1& Form1::Get() {
    // One Form1 serves every fight, which is why Fight keeps its values between fights and Load
    // and Unload reset what must not carry over.
    static Form1 form;
    return form;
}

void Form1::Open(FightRequest request) {
    // The request is stored before the screen opens, because Load reads it.
    Get().request_ = std::move(request);
    Application::Get().Open(Get());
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
    // A code with no slot (SlotOfCode below zero) shows no portrait instead of indexing out of
    // range.
    if (int slot = Module1::SlotOfCode(request_.Player1Fighter); slot >= 0) PicturePlay1[slot].Visible = true;
    if (int slot = Module1::SlotOfCode(request_.Player2Fighter); slot >= 0) PicturePlay2[slot].Visible = true;
    // std::exchange clears the seed as it is used, so a later Load of the same request does not
    // reseed.
    if (request_.Seed) Fight.Random.Reseed(*std::exchange(request_.Seed, std::nullopt));
    Fight.FrameStarted = false;
    Fight.Paused = false;
    // The announced fight is played once, and only while its session lasts.
    mode_ = PickFightMode(request_);
    request_.Online.reset();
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
    // A key the mode takes never reaches the sides; online takes Enter and Esc only while its
    // forfeit question is open.
    if (mode_->KeyDown(code, *this)) return;
    if (!IsGameKey(code) && code != vk::Escape) return;
    for (Seated& side : sides_) side.Source->KeyDown(code, InPlay());
    // A mode whose Escape returns true keeps the fight going. Otherwise Esc outside the pause ends
    // the fight, and the source notes "escape" only once the pass loop has begun.
    if (code == vk::Escape && mode_->Escape()) return;
    if (code == vk::Escape && !Fight.Paused) {
        if (looping_) source_->End("escape", Fight);
        EscapeFight();
    }
}

void Form1::EscapeFight() {
    // Escaping always counts as player 1 losing; Unload hands this to the request's Then.
    Fight.Player1Lost = true;
    Application::Get().Close(*this);
}

void Form1::KeyUp(int code) {
    mode_->KeyUp(code);
    if (!IsGameKey(code) && !IsPauseKey(code)) return;
    for (Seated& side : sides_) side.Source->KeyUp(code);
    if (IsPauseKey(code)) SwitchPause();
}

bool Form1::IsGameKey(int code) const {
    return std::any_of(sides_.begin(), sides_.end(),
                       [code](const Seated& side) { return side.Source->OwnsKey(code); });
}

bool Form1::IsPauseKey(int code) const {
    return std::any_of(sides_.begin(), sides_.end(),
                       [code](const Seated& side) { return side.Source->IsPauseKey(code); });
}

bool Form1::KeySetReads(int keySet, ControlSource::Kind kind) const {
    // keySet counts from 1, so key set 2 reads sides_[1], and only when at least two sources are
    // seated.
    return sides_.size() >= size_t(keySet) && sides_[keySet - 1].Source->Reads() == kind;
}

// A side driven by more than one source (online, both of this machine's key sets) holds what any holds.
PassInput Form1::HeldInput() const {
    // resumed_ rides on this pass's input and stays set until SidesFrom clears it after the pass.
    PassInput held{{}, {}, resumed_};
    for (const Seated& side : sides_) {
        ControlFlags& flags = side.Side == 1 ? held.Player1 : held.Player2;
        flags = ControlFlags::FromBits(flags.Bits() | side.Source->ForPass(Fight).Bits());
    }
    return held;
}

// After every pass each side starts again from the flags the pass left it.
void Form1::SidesFrom(const FightState& fight, bool inPlay) {
    for (Seated& side : sides_)
        side.Source->StartFrom(side.Side == 1 ? fight.Player1Flags : fight.Player2Flags, inPlay);
    // Cleared here, the resumed mark reaches just the one pass after the pause ended.
    resumed_ = false;
}

void Form1::SwitchPause() {
    // Only an active, started fight in a mode that pauses toggles; online's Pauses is false, so
    // its pause keys do nothing.
    if (!Fight.FightActive || !Fight.FrameStarted || !mode_->Pauses()) return;
    if (Fight.Paused) {
        Fight.Paused = false;
        mciTest.Command("Play");
        resumed_ = true;  // the round clock's second starts again with the next pass
    } else {
        Fight.Paused = true;
        mciTest.Command("Pause");
    }
}

void Form1::Command(const std::string& words, int line) {
    // When the mode takes a command while the loop runs, the schedule restarts at the present
    // clock and current pass, with the tick rate scaled by the mode's SlowDown.
    if (mode_->Command(words, line, Fight) && looping_) {
        platform::Backend& backend = Application::Get().GetBackend();
        schedule_.StartAt(backend.ClockTicks(), backend.ClockTicksPerSecond() * mode_->SlowDown(),
                          Fight.Pass);
    }
}

void Form1::Unload() {
    Fight.FightRunning = false;
    mode_->End();
    if (looping_) {
        looping_ = false;
        // The journal's fight is ended only when the pass loop had begun.
        platform::Journal::Get().EndFight();
    }
    mciTest.Command("Stop");
    mciTest.Command("Close");
    display_.Release();
    sheets_ = {};
    hud_ = {};
    Player1EffectBuffer.reset();
    Player2EffectBuffer.reset();
    FightSound.reset();
    sides_.clear();  // a side may read the mode, which the next fight replaces
    // The front end opens what follows; it may be the next fight, with a request of its own.
    if (auto then = std::exchange(request_.Then, nullptr)) then(FightOutcome{Fight.Player1Lost});
    // Reset after the outcome is handed on, so the next fight on this Form1 starts without a loss.
    Fight.Player1Lost = false;
}

}  // namespace talvara
