#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// A screen that notes its loads, unloads and keys, and asks for changes from its handlers.
struct Logging : Screen {
    using Screen::Screen;
    std::vector<std::string>* log = nullptr;
    std::function<void(int)> onKey;
    std::function<void()> onUnload;
    std::function<void()> onCloseAsked;
    bool logPresses = false;
    void Load() override { log->push_back(Name() + " load"); }
    void Unload() override {
        log->push_back(Name() + " unload");
        if (onUnload) onUnload();
    }
    void KeyDown(int code) override {
        log->push_back(Name() + " key " + std::to_string(code));
        if (onKey) onKey(code);
    }
    void KeyPress(int character) override {
        if (logPresses) log->push_back(Name() + " press " + std::to_string(character));
    }
    void CloseAsked() override {
        log->push_back(Name() + " close asked");
        if (onCloseAsked) onCloseAsked();
    }
};

struct ScreensFixture {
    explicit ScreensFixture(const std::string& script)
        : backend{HeadlessOptions{}, Script::FromText(script, "keys")}, app{backend} {
        for (Logging* screen : {&below, &above, &other}) screen->log = &log;
    }
    std::vector<std::string> log;
    HeadlessBackend backend;
    Application app;
    Logging below{"Below"}, above{"Above"}, other{"Other"};
};

TEST(Screens, ClosingInsideAHandlerRunsTheUnloadAsItReturnsAndTheNextScreenGetsTheKeys) {
    ScreensFixture f("0 down 65\n0 down 68\n");
    f.above.onKey = [&](int) {
        Application::Get().Close(f.above);
        f.log.push_back(f.above.IsOpen() ? "still open" : "closed");
    };
    f.app.Open(f.below);
    f.app.Open(f.above);
    f.app.DoEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"Below load", "Above load", "Above key 65", "Above close asked",
                                               "still open", "Above unload", "Below key 68"}));
}

// Changes asked for together are made in the order asked, once the handler returns; an unload's
// own changes come right after it, before the next change of the list.
TEST(Screens, ChangesAskedInsideAHandlerAreMadeAfterItInTheOrderAsked) {
    ScreensFixture f("0 down 65\n");
    f.above.onKey = [&](int) {
        Application::Get().Open(f.other);
        Application::Get().Close(f.above);
        Application::Get().Close(f.below);
        f.log.push_back("handler returns");
    };
    f.below.onUnload = [&] { Application::Get().Open(f.below); };
    f.app.Open(f.below);
    f.app.Open(f.above);
    f.app.DoEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"Below load", "Above load", "Above key 65", "Above close asked",
                                               "Below close asked", "handler returns", "Other load", "Above unload",
                                               "Below unload", "Below load"}));
    ASSERT_NE(f.app.Top(), nullptr);
    EXPECT_EQ(f.app.Top()->Name(), "Below");
}

// A handler that pumps events itself (as the fight loop does) hears at once that its screen is to
// close, and the screen stays open until the handler returns: the key that asked gives no key press
// to the closing screen, and what that pump had still to deliver goes, after the unload, to the
// screen beneath.
TEST(Screens, APumpInsideAHandlerStopsAtAChangeAndTheOuterPumpFinishesIt) {
    ScreensFixture f("20 down 65\n20 down 68\n");
    bool looping = false;
    Timer loop(f.above, 10, true, [&] {
        looping = true;
        while (looping) {
            f.app.DoEvents();
            f.backend.WaitUntil(f.backend.NowMs() + 5);
        }
        f.log.push_back(std::string("loop ends, ") + (f.above.IsOpen() ? "open" : "closed"));
    });
    f.above.onKey = [&](int) { Application::Get().Close(f.above); };
    f.above.onCloseAsked = [&] { looping = false; };
    f.above.logPresses = f.below.logPresses = true;
    f.app.Open(f.below);
    f.app.Open(f.above);
    f.backend.WaitUntil(10);
    f.app.DoEvents();
    EXPECT_EQ(f.log, (std::vector<std::string>{"Below load", "Above load", "Above key 65", "Above close asked",
                                               "loop ends, open", "Above unload", "Below key 68",
                                               "Below press 100"}));
}
