#pragma once
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/advance.h"
#include "core/pass_schedule.h"
#include "fight/control_source.h"
#include "fight/fight_mode.h"
#include "fight/fight_request.h"
#include "fight/pass_source.h"
#include "media/fight_display.h"
#include "media/music.h"
#include "media/pad_seats.h"
#include "platform/devices.h"
#include "platform/forms.h"

namespace talvara {

// The fight screen: the loading view, RunFight's whole fight inside the DelayIn tick, the keys of
// both players, the pause, and the unload that ends the fight. It is opened with a request, picks
// the fight's mode from it at Load, runs the mode's passes at a fixed 60 a second, presents what
// they drew, and hands the fight's outcome back to the request when it closes.
class Form1 : public platform::Screen, private Presenter, private PassSourceHost, private FightScreenPort {
public:
    Form1();
    static Form1& Get();
    static void Open(FightRequest request);

    void ResetControls() override;
    void Load() override;
    void Unload() override;
    void KeyDown(int code) override;
    void KeyUp(int code) override;
    void Paint(platform::Surface& frame) override;
    void Command(const std::string& words, int line) override;
    // The fight loop ends at its next test; the screen closes once the loop's tick returns.
    void CloseAsked() override { Fight.FightRunning = false; }

    const FightState& State() const { return Fight; }

private:
    friend class FightScreenProbe;  // tests end a loading fight with the result they choose

    // Everything the passes read and write; it keeps its values from one fight to the next.
    FightState Fight;

    // TimerPlay runs from the screen's opening, also while the fight loads; at the first pass the
    // fight takes over its phase and counts it on the pass clock.
    platform::Timer DelayIn, TimerPlay;
    MciControl mciTest;

    FightRequest request_;
    std::unique_ptr<FightMode> mode_ = OfflineMode();

    void RunFight();
    void SetUpFight();
    void LoadPictures();
    void SetLoading(int width);
    void StartPassLoop();
    void RunPass();
    void SyncTest();
    void ReadJoystick();
    void WaitInPause();
    void ReadPads();
    void SwitchPause();
    void SidesFrom(const FightState& fight, bool inPlay);
    bool IsGameKey(int code) const;
    bool IsPauseKey(int code) const;
    bool KeySetReads(int keySet, ControlSource::Kind kind) const;
    // Whether this machine's keys and devices count now.
    bool InPlay() const { return mode_->InPlay(Fight); }

    // Presenter
    void DrawSheet(int player, Sheet sheet, platform::Rect src, int x, int y) override;
    void DrawHud(HudPicture picture, platform::Rect src, int x, int y) override;
    void PlayEffect(int player, const std::string& file) override;

    // FightScreenPort
    FightState& Current() override { return Fight; }
    PassInput HeldInput() const override;
    PassSchedule& Schedule() override { return schedule_; }
    Presenter& Pictures() override { return *this; }
    void Draw(const platform::Surface& surface, platform::Rect src, int x, int y) override;
    void Flip() override { display_.Flip(); }
    void ShowOverFrame(const platform::Surface& over) override;
    void ReadDevicesAndEvents() override;
    void TracePass() override;
    void CloseScreen() override { platform::Application::Get().Close(*this); }

    // PassSourceHost
    PassInput InputOfSides() override;
    int PassesTheModeRuns(int due) override;
    void RunCommand(const std::string& words) override { Command(words, 0); }  // also FightScreenPort's
    void EscapeFight() override;

    // Loading view
    std::array<platform::PictureBox, 9> PicturePlay1, PicturePlay2;
    platform::PictureBox Picture1, Picture2;
    platform::FilledRect LoadBack, Loading;

    // The fight's display, sound and joystick objects
    FightDisplay display_;
    std::unique_ptr<platform::SoundDevice> FightSound;
    std::shared_ptr<platform::SoundBuffer> Player1EffectBuffer, Player2EffectBuffer;
    bool ignoreFailures_ = false;  // the first pass of a joystick fight

    std::array<std::array<const platform::Surface*, SheetCount>, 2> sheets_{};
    std::array<const platform::Surface*, HudPictureCount> hud_{};
    std::string groundFile_, backdropFile_;

    // The control sources of the sides, as the mode seats them (key set 1's first, key set 2's
    // second), and whether the pause ended since the last pass.
    struct Seated {
        int Side;
        std::unique_ptr<ControlSource> Source;
    };
    std::vector<Seated> sides_;
    bool resumed_ = false;
    PadSeats pads_;
    PassSchedule schedule_;
    bool looping_ = false;  // the pass loop has begun
    std::unique_ptr<PassSource> source_;
    std::deque<std::pair<FightState, PassInput>> history_;  // for the sync test
};

}  // namespace talvara
