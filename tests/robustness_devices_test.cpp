// What the game can do without: its music (silence, the fight goes on), and a program folder it may
// write to (it never needs to). What it cannot: its companion programs (an error report).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fight/form1.h"
#include "fight_screen_probe.h"
#include "frontend/fight_requests.h"
#include "frontend/menu1.h"
#include "frontend/module1.h"
#include "frontend/screens.h"
#include "platform/error_report.h"
#include "platform/sdl/sdl_backend.h"
#include "robustness_program_folder.h"
#include "sdl_audio_capture.h"

namespace talvara::testing {
namespace {

constexpr auto npos = std::string::npos;

// The real SDL game with no screen and no sound card; no message box can wait for a click.
RunSetup RealDevices() {
    RunSetup setup;
    setup.Headless = false;
    setup.Environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY="};
    return setup;
}

struct MusicCase {
    const char* Name;
    const char* Fixture;  // put in the working directory, where music is looked for first; nullptr: gone
    bool Headless;
};

class DamagedMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(DamagedMusic, IsSilenceAndTheFightGoesOn) {
    const MusicCase& c = GetParam();
    ProgramFolderCopy folder;
    RunSetup setup = c.Headless ? RunSetup{} : RealDevices();
    if (c.Fixture)
        setup.WorkFiles = {{"Music-m.mid", Fixture(c.Fixture)}};
    else
        folder.Remove("Music-m.mid");
    // The real devices replay a virtual second and a half of fight: the run ends when the record
    // does, however slowly a busy machine gets through it.
    TempDir records;
    const std::string record = records.File("fight.rec");
    const std::vector<std::string> fight = {"--fight", "n", "m", "--until", "1500"};
    const GameRun run = c.Headless ? folder.Run(fight, "", setup) : [&] {
        std::vector<std::string> recording = fight;
        recording.insert(recording.end(), {"--record", record});
        EXPECT_EQ(folder.Run(recording).ExitCode, 0);
        return folder.Run({"--windowed", "--replay", record}, "", setup);
    }();
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(run.Events("error").empty()) << run.Stderr;
    ASSERT_FALSE(run.Events("music").empty());
    EXPECT_EQ(run.Events("music")[0].Str("file"), "Music-m.mid");
    EXPECT_GT(run.Passes().size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DamagedMusic,
                         ::testing::Values(MusicCase{"MissingHeadless", nullptr, true},
                                           MusicCase{"BrokenHeadless", "broken.mid", true},
                                           MusicCase{"Missing", nullptr, false},
                                           MusicCase{"Broken", "broken.mid", false},
                                           MusicCase{"NotMusic", "not-music.mid", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The menu starts the title program as soon as it opens.
TEST(MissingCompanion, TitleProgramIsAnErrorReport) {
    ProgramFolderCopy folder;
    folder.Remove("Title.exe");
    // The error report ends the run; the script's end only stops a game that never reports it.
    const GameRun run = folder.Run({"--windowed"}, "60000 end\n", RealDevices());
    EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
    EXPECT_NE(run.Stderr.find("cannot start Title.exe: not found"), npos) << run.Stderr;
    ASSERT_EQ(run.Events("error").size(), 1u);
    EXPECT_NE(run.Events("error")[0].Str("message").find("Title.exe"), npos);
}

// The credits program starts when the fifth arcade fight is won. This test program's folder holds
// no Staff.exe, and neither does the working directory.
TEST(MissingCompanion, CreditsProgramIsAnErrorReportOutOfTheFightsEnd) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy"), audio("SDL_AUDIODRIVER", "dummy"), display("DISPLAY", "");
    TempDir elsewhere;
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    {
        std::unique_ptr<platform::Backend> backend = platform::CreateSdlBackend({true}, platform::Script{});
        platform::Application app(*backend);
        Menu1Screen::Get().StartsTitleProgram = false;
        app.Open(Menu1());
        GameSettings& settings = Module1::Settings();
        settings.Player1Fighter = "n";
        settings.Player2Fighter = "t";
        settings.ArcadeStage = 5;
        Form1& fight = Form1::Get();
        OpenFight();
        FightScreenProbe::State(fight).Player1Lost = false;
        try {
            app.Close(fight);
            ADD_FAILURE() << "the credits program was started";
        } catch (const platform::ErrorReport& error) {
            EXPECT_EQ(std::string(error.what()).rfind("cannot start Staff.exe: not found", 0), 0u)
                << error.what();
        }
        settings.Player2Device = PlayerDevice::Keyboard;
        settings.ArcadeStage = 0;
        while (app.Top()) app.Close(*app.Top());
    }
    std::filesystem::current_path(before);
}

// As the player would have it: the program folder mounted read-only, in a mount namespace of the
// run's own, through a one-player start, a fight with its effects, and Esc.
TEST(ReadOnlyProgramFolder, PlaysAsUsual) {
    const std::string folder = TALVARA_PROGRAM_DIR;
    const std::vector<std::string> readOnly = {
        "unshare",
        "--mount",
        "--map-root-user",
        "sh",
        "-c",
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"",
        "sh",
        folder};
    std::string probe;
    for (const std::string& word : readOnly) probe += "'" + word + "' ";
    if (std::system((probe + "true 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no private mount namespace here";
    ASSERT_NE(std::system((probe + "touch '" + folder + "/probe' 2>/dev/null").c_str()), 0)
        << "the folder is still writable";

    RunSetup setup;
    setup.Launcher = readOnly;
    const GameRun run =
        RunGame({"--until", "6000"},
                "300 tap UP\n400 tap UP\n500 tap ENTER\n700 tap ENTER\n"  // to the first fight
                "800 down D\n3000 tap COMMA\n3200 tap PERIOD\n3400 tap COMMA\n"
                "4000 tap ESC\n",
                setup);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(run.Events("error").empty()) << run.Stderr;
    EXPECT_GT(run.Passes().size(), 100u);
    EXPECT_FALSE(run.Events("sound").empty()) << "effects are read from the folder as the fight goes";
    ASSERT_FALSE(run.Events("open").empty());
    EXPECT_EQ(run.Events("open").back().Str("screen"), "Continue1");
}

}  // namespace
}  // namespace talvara::testing
