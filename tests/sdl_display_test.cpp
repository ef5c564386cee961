// The window's display options under SDL's dummy video driver: what the settings file asks for,
// and Alt+Enter and F11, which switch and are remembered but never reach the game. The game keeps a
// switch in its file when the backend reports it; the platform itself writes no file.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <sstream>

#include "platform/keys.h"
#include "platform/sdl/sdl_backend.h"
#include "settings/settings_file.h"
#include "support/game_run.h"

namespace talvara::platform {
namespace {
using settings::SettingsFile;

SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    return e;
}

class SdlDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_.Load(dir_.Path(), problems_);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        file_ = SettingsFile{};
    }
    bool Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
    const DisplaySettings& FileDisplay() const { return file_.Settings.Display; }
    // What the game does with a switch the backend reports.
    std::function<void(const DisplaySettings&)> GameKeepsSwitches() {
        return [this](const DisplaySettings& shown) { file_.KeepDisplaySwitch(shown, problems_); };
    }

    testing::TempDir dir_;
    SettingsFile file_;
    std::ostringstream problems_;
    SDL_Window* window_ = nullptr;
};

TEST_F(SdlDisplayTest, TheWindowFollowsTheSettingsAndWindowedOverridesFullscreen) {
    file_.Settings.Display.WindowScale = 3;
    SdlDisplay forced(FileDisplay(), true);
    window_ = forced.CreateWindow("t");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    EXPECT_FALSE(Fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1440);
    SDL_DestroyWindow(window_);

    window_ = SdlDisplay(FileDisplay(), false).CreateWindow("t");
    EXPECT_TRUE(Fullscreen());
}

// Each switch flips the mode and is saved at once; the key up of Alt+Enter is swallowed with it, while
// a plain Enter belongs to the game.
TEST_F(SdlDisplayTest, AltEnterAndF11SwitchAndAreRemembered) {
    SdlDisplay display(FileDisplay(), true, GameKeepsSwitches());
    window_ = display.CreateWindow("t");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    EXPECT_FALSE(display.HandleKey(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), window_));
    EXPECT_FALSE(display.HandleKey(Key(SDL_KEYUP, SDL_SCANCODE_RETURN), window_));
    EXPECT_FALSE(Fullscreen());

    EXPECT_TRUE(display.HandleKey(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), window_));
    EXPECT_TRUE(display.HandleKey(Key(SDL_KEYUP, SDL_SCANCODE_RETURN), window_));
    EXPECT_TRUE(Fullscreen());
    SettingsFile reread;
    reread.Load(dir_.Path(), problems_);
    EXPECT_TRUE(reread.Settings.Display.Fullscreen);

    EXPECT_TRUE(display.HandleKey(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), window_));
    EXPECT_TRUE(display.HandleKey(Key(SDL_KEYUP, SDL_SCANCODE_F11), window_));
    EXPECT_FALSE(Fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
    reread.Load(dir_.Path(), problems_);
    EXPECT_FALSE(reread.Settings.Display.Fullscreen);
    EXPECT_EQ(problems_.str(), "");
}

// The controls screen's display options, taken by a running window at once: the window's size in a
// window (in fullscreen only once it leaves it), the renderer's scaling and vsync.
TEST_F(SdlDisplayTest, DisplayOptionsAreAppliedToTheWindowAtOnce) {
    SdlDisplay display(FileDisplay(), true);
    window_ = display.CreateWindow("t");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = display.CreateRenderer(window_);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const auto size = [&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return std::to_string(w) + "x" + std::to_string(h);
    };
    const auto vsync = [&] {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    };
    settings::DisplaySettings wanted;
    wanted.WindowScale = 1;
    wanted.IntegerScaling = true;
    wanted.Vsync = false;
    display.Apply(wanted, window_, renderer);
    EXPECT_EQ(size(), "640x480");
    EXPECT_TRUE(SDL_RenderGetIntegerScale(renderer));
    EXPECT_FALSE(vsync());

    ASSERT_TRUE(display.HandleKey(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), window_));
    wanted = {};
    wanted.WindowScale = 3;
    display.Apply(wanted, window_, renderer);
    EXPECT_FALSE(SDL_RenderGetIntegerScale(renderer));
    EXPECT_TRUE(vsync());
    ASSERT_TRUE(display.HandleKey(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), window_));
    EXPECT_EQ(size(), "1920x1440");
    SDL_DestroyRenderer(renderer);
}

// Through the whole backend: the switching keys never arrive as game keys, others do.
TEST_F(SdlDisplayTest, TheBackendKeepsSwitchingKeysFromTheGame) {
    SDL_Quit();
    auto backend = CreateSdlBackend({.Windowed = true, .Display = FileDisplay()}, Script{});
    backend->OnDisplaySwitched(GameKeepsSwitches());
    ASSERT_TRUE(backend->SetDisplayMode());
    for (const SDL_Event& e : {Key(SDL_KEYDOWN, SDL_SCANCODE_F11), Key(SDL_KEYUP, SDL_SCANCODE_F11),
                               Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_RALT),
                               Key(SDL_KEYUP, SDL_SCANCODE_RETURN), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)}) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
    }
    std::vector<InputEvent> events;
    backend->PollInput(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, InputEvent::Kind::KeyDown);
    EXPECT_EQ(events[0].Code, vk::Enter);
    std::ifstream saved(dir_.File("talvara.ini"));
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("fullscreen = no"), std::string::npos)
        << "two switches from a window end in one";
}

// A switch reaches the game as the display now shown, options and all; without a listener nothing
// is written, and the game's file keeps only the fullscreen choice of what it hears.
TEST_F(SdlDisplayTest, ASwitchIsReportedAndOnlyTheGameWritesTheFile) {
    file_.Settings.Display.WindowScale = 3;
    std::vector<DisplaySettings> heard;
    SdlDisplay display(FileDisplay(), false, [&](const DisplaySettings& shown) { heard.push_back(shown); });
    window_ = display.CreateWindow("t");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    ASSERT_TRUE(display.HandleKey(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), window_));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].Fullscreen);
    EXPECT_EQ(heard[0].WindowScale, 3);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("talvara.ini"))) << "the platform wrote the file";

    SDL_Quit();
    auto backend = CreateSdlBackend({.Windowed = true, .Display = FileDisplay()}, Script{});
    ASSERT_TRUE(backend->SetDisplayMode());
    SDL_Event f11 = Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    SDL_PushEvent(&f11);
    std::vector<InputEvent> events;
    backend->PollInput(events);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.File("talvara.ini"))) << "the backend wrote the file";

    DisplaySettings shown = heard[0];
    shown.WindowScale = 4;
    shown.Vsync = false;
    file_.KeepDisplaySwitch(shown, problems_);
    SettingsFile reread;
    reread.Load(dir_.Path(), problems_);
    EXPECT_FALSE(reread.Settings.Display.Fullscreen);
    EXPECT_EQ(reread.Settings.Display.WindowScale, 3);
    EXPECT_TRUE(reread.Settings.Display.Vsync);
    EXPECT_EQ(problems_.str(), "");
}

}  // namespace
}  // namespace talvara::platform
