#pragma once
#include <array>
#include <memory>
#include <string>

#include "fight/stage_hud.h"
#include "fighters/fight_state.h"
#include "media/fight_display.h"
#include "media/music.h"
#include "platform/devices.h"
#include "platform/forms.h"

namespace talvara {

// The fight screen: the loading view, RunFight's whole fight inside the DelayIn tick, the keys of
// both players, the round clock, the pause, and the unload that picks the next screen.
class Form1 : public platform::Screen, private FightIo {
public:
    Form1();
    static Form1& Get();

    void ResetControls() override;
    void Load() override;
    void Unload() override;
    void KeyDown(int code) override;
    void KeyUp(int code) override;
    void Paint(platform::Surface& frame) override;

    // The fight screen's flags; form-level, so they keep their values from one fight to the next.
    bool FightRunning = false;
    bool Paused = false;
    bool FrameStarted = false;
    int16_t TimeTens = 6, TimeOnes = 1;
    FightState Fight;

    platform::Timer DelayIn, DelayOut, TimerPlay;
    MciControl mciTest;

private:
    void RunFight();
    void SetUpFight();
    void LoadPictures();
    void SetLoading(int width);
    void FramePass(int pass);
    void Present();
    void ReadJoystick();
    void TracePass(int pass) const;
    void TimerPlayTick();

    // FightIo
    void Draw(const platform::Surface& surface, platform::Rect src, int x, int y) override;
    void PlayEffect(int player, const std::string& file) override;
    double Random() override;

    // Loading view
    std::array<platform::PictureBox, 9> PicturePlay1, PicturePlay2;
    platform::PictureBox Picture1, Picture2;
    platform::FilledRect LoadBack, Loading;

    // The fight's display, sound and joystick objects
    FightDisplay display_;
    std::unique_ptr<platform::SoundDevice> FightSound;
    std::shared_ptr<platform::SoundBuffer> Player1EffectBuffer, Player2EffectBuffer;
    platform::JoystickState JoystickState;
    bool ignoreFailures_ = false;  // the first pass of a joystick fight

    HudPictures pictures_;
    std::string groundFile_, backdropFile_;
};

}  // namespace talvara
