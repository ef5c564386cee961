#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fight/form1.h"
#include "fight_screen_probe.h"
#include "frontend/fight_requests.h"
#include "frontend/menu1.h"
#include "frontend/module1.h"
#include "frontend/screens.h"
#include "platform/forms.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

namespace talvara::testing {

// The screens in this process on a headless Application, driven by calling their handlers. Fights
// are never run: a test ends one by closing the fight screen with the result it wants.
class ScreensHarness : public ::testing::Test {
protected:
    explicit ScreensHarness(bool joystickAttached = false)
        : backend_(Options(joystickAttached), platform::Script{}), app_(backend_) {
        Module1::Settings() = GameSettings{};
        RunFightChoices().Training = false;
    }

    ~ScreensHarness() override {
        // A two-player setting makes the fight screen's unload open nothing.
        Module1::Settings().Player2Device = PlayerDevice::Keyboard;
        Module1::Settings().ArcadeStage = 0;
        while (app_.Top()) app_.Close(*app_.Top());
    }

    void OpenMenu() {
        Menu1Screen::Get().StartsTitleProgram = false;
        app_.Open(Menu1Screen::Get());
    }

    // A key as the event pump delivers it: to the topmost screen, with its key press.
    void Press(int code) {
        platform::Screen* top = app_.Top();
        ASSERT_NE(top, nullptr);
        top->KeyDown(code);
        if (const int character = platform::vk::CharacterOf(code); character && top->IsOpen())
            top->KeyPress(character);
    }

    // Lets the clock run to the next timer and runs it.
    void RunNextTimer() {
        app_.WaitForEvents();
        app_.DoEvents();
    }
    void RunUntil(int64_t ms) {
        while (app_.NextTimerDue() <= ms) RunNextTimer();
        backend_.WaitUntil(ms);
    }
    int64_t Now() { return backend_.NowMs(); }

    std::string TopName() const { return app_.Top() ? app_.Top()->Name() : "none"; }

    // Ends the fight that is loading on the fight screen, as its round end or Esc would.
    void EndFight(bool player1Lost) {
        Form1& fight = Form1::Get();
        ASSERT_TRUE(fight.IsOpen());
        FightScreenProbe::StopLoading(fight);
        FightScreenProbe::State(fight).Player1Lost = player1Lost;
        app_.Close(fight);
    }

    // The interlude's timer, which opens the fight.
    void RunInterlude() {
        ASSERT_EQ(TopName(), "Order1");
        RunNextTimer();
        ASSERT_EQ(TopName(), "Form1");
    }

    platform::HeadlessBackend backend_;
    platform::Application app_;

private:
    static platform::HeadlessOptions Options(bool joystick) {
        platform::HeadlessOptions options;
        options.Joystick = joystick;
        return options;
    }
};

}  // namespace talvara::testing
