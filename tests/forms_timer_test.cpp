#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/headless/headless_backend.h"

using namespace talvara::platform;

namespace {

class CountingScreen : public Screen {
public:
    CountingScreen() : Screen("Counting"), Tick(*this, 100, false, [this] { ticks.push_back(now()); }) {}
    std::function<int64_t()> now;
    std::vector<int64_t> ticks;
    Timer Tick;
};

struct Fixture {
    HeadlessBackend backend{HeadlessOptions{}, Script{}};
    Application app{backend};
    CountingScreen screen;
    Fixture() {
        screen.now = [this] { return backend.NowMs(); };
        app.Open(screen);
    }
    void RunUntil(int64_t ms) {
        while (backend.NowMs() < ms) {
            app.DoEvents();
            backend.WaitUntil(std::min(app.NextTimerDue(), ms));
        }
        app.DoEvents();
    }
};

}  // namespace

TEST(Timer, TicksEveryIntervalFromItsStart) {
    Fixture f;
    f.screen.Tick.Start();
    f.RunUntil(350);
    EXPECT_EQ(f.screen.ticks, (std::vector<int64_t>{100, 200, 300}));
}

TEST(Timer, StartingARunningTimerDoesNotRestartItsCount) {
    Fixture f;
    f.screen.Tick.Start();
    f.RunUntil(60);
    f.screen.Tick.Start();
    f.RunUntil(150);
    EXPECT_EQ(f.screen.ticks, (std::vector<int64_t>{100}));
}

TEST(Timer, StoppedAndStartedAgainCountsAFullInterval) {
    Fixture f;
    f.screen.Tick.Start();
    f.RunUntil(160);
    f.screen.Tick.Stop();
    f.screen.Tick.Start();
    f.RunUntil(300);
    EXPECT_EQ(f.screen.ticks, (std::vector<int64_t>{100, 260}));
}

TEST(Timer, ALateTimerTicksOncePerPumpAndKeepsItsPhase) {
    Fixture f;
    f.screen.Tick.Start();
    f.backend.WaitUntil(350);  // busy elsewhere: three intervals pass without a pump
    f.app.DoEvents();
    f.app.DoEvents();
    EXPECT_EQ(f.screen.ticks, (std::vector<int64_t>{350}));
    f.RunUntil(420);
    EXPECT_EQ(f.screen.ticks, (std::vector<int64_t>{350, 400}));
}

TEST(Screens, ClosingInsideAHandlerRunsTheUnloadAtOnceAndTheNextScreenGetsTheKeys) {
    struct Logging : Screen {
        using Screen::Screen;
        std::vector<std::string>* log = nullptr;
        Screen* closeOnKey = nullptr;
        void Load() override { log->push_back(Name() + " load"); }
        void Unload() override { log->push_back(Name() + " unload"); }
        void KeyDown(int code) override {
            log->push_back(Name() + " key " + std::to_string(code));
            if (closeOnKey) Application::Get().Close(*closeOnKey);
        }
    };
    std::vector<std::string> log;
    Script script = Script::FromText("0 down 65\n0 down 68\n", "keys");
    HeadlessBackend backend{HeadlessOptions{}, std::move(script)};
    Application app{backend};
    Logging below("Below"), above("Above");
    below.log = above.log = &log;
    above.closeOnKey = &above;
    app.Open(below);
    app.Open(above);
    app.DoEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"Below load", "Above load", "Above key 65", "Above unload",
                                             "Below key 68"}));
}
