// What a new user meets first with the real backend: no display, no sound card, a trace watched
// live or cut short by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/game_run.h"

namespace talvara {
namespace {

using testing::GameRun;
using testing::Json;
using testing::RunGame;
using testing::RunSetup;
using testing::TempDir;

// The real backend, with the environment that the tests give every program changed by `env`.
// `timeout` ends a hang, so a hang shows as exit code 124.
RunSetup RealBackend(std::vector<std::string> env) {
    RunSetup setup;
    setup.Headless = false;
    setup.Launcher = {"env"};
    setup.Launcher.insert(setup.Launcher.end(), env.begin(), env.end());
    setup.Launcher.insert(setup.Launcher.end(), {"timeout", "30"});
    return setup;
}

TEST(SdlFirstRun, NoDisplayEndsAtOnceSayingSoAndPointingToHeadless) {
    // Unset, SDL falls back to a driver that draws nowhere.
    const GameRun run =
        RunGame({}, "", RealBackend({"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "-u",
                                     "XDG_RUNTIME_DIR"}));
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    // The game's own message only: nothing from the libraries it tried before it.
    EXPECT_EQ(run.Stderr.rfind("talvara: no display to show on", 0), 0u) << run.Stderr;
    EXPECT_NE(run.Stderr.find("--headless"), std::string::npos) << run.Stderr;
}

// SDL's offscreen driver sets its renderer up with the system's OpenGL, whose modules, unloaded at the
// end, leave allocations that the leak checker can neither name nor be told to pass over.
std::string WithoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

TEST(SdlFirstRun, AnInvisibleDriverChosenOnPurposeStillRuns) {
    for (const std::string driver : {"offscreen", "dummy"}) {
        const GameRun run = RunGame({"--fight", "n", "p"}, "300 end\n",
                                    RealBackend({"SDL_VIDEODRIVER=" + driver, WithoutLeakCheck()}));
        EXPECT_EQ(run.ExitCode, 0) << driver << ": " << run.Stderr;
        EXPECT_FALSE(run.Events("open").empty()) << driver;
    }
}

TEST(SdlFirstRun, NoSoundDeviceEndsTheFightSetUpSayingHowToPlayWithoutSound) {
    const GameRun run = RunGame({"--fight", "n", "p"}, "", RealBackend({"SDL_AUDIODRIVER=no-such-driver"}));
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    ASSERT_FALSE(run.Events("error").empty());
    const std::string message = run.Events("error").front().Str("message");
    EXPECT_NE(message.find("no sound device"), std::string::npos) << message;
    EXPECT_NE(message.find("SDL_AUDIODRIVER=dummy"), std::string::npos) << message;
}

// A record made headless with a joystick replays in the real backend, where --joystick is no option.
TEST(SdlFirstRun, AHeadlessJoystickRecordReplaysInTheRealBackend) {
    TempDir dir;
    const std::string record = dir.File("joy.rec");
    ASSERT_EQ(RunGame({"--fight", "n", "p", "--joystick", "--until", "300", "--record", record}).ExitCode, 0);
    const GameRun replay = RunGame({"--replay", record}, "", RealBackend({}));
    EXPECT_EQ(replay.ExitCode, 0) << replay.Stderr;
    EXPECT_FALSE(replay.Events("open").empty());
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Killed in the middle of a fight, the trace holds whole lines only, and held them while it ran.
TEST(SdlFirstRun, ATraceWatchedLiveAndCutByAKillHoldsWholeLines) {
    TempDir dir;
    const std::string trace = dir.File("trace.jsonl");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(TALVARA_EXE, TALVARA_EXE, "--fight", "n", "p", "--trace", trace.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The twentieth pass must be on file while the game still runs, however long it takes to get
    // there on a busy machine; a game that ends first never wrote it live.
    bool live = false, running = true;
    while (!live && running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        live = ReadAll(trace).find("\"n\":20,") != std::string::npos;
        running = waitpid(child, nullptr, WNOHANG) == 0;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(live) << "the 20th pass never reached the file";
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = ReadAll(trace);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "a partial line: " << text.substr(text.rfind('\n') + 1);
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_NO_THROW(Json::Parse(line)) << "line " << count + 1;
    EXPECT_GT(count, 20);
}

}  // namespace
}  // namespace talvara
