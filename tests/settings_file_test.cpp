// The settings file: where it lives, what survives a save, and what a damaged file or a bad value
// costs (only what could not be read, said in one line naming the file).
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/keys.h"
#include "support/game_run.h"
#include "support/scoped_env.h"

namespace talvara::settings {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// Reads in binary, so the bytes come back exactly as written; if nothing can be read, the result
// is empty.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
// Binary mode keeps the test's line endings and raw bytes exactly as given.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
// Every reported problem ends in a newline, so counting newlines counts problems.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

using testing::ScopedEnv;

// The lookup order is TALVARA_CONFIG_DIR, then XDG_CONFIG_HOME only if it is absolute, then
// HOME/.config; a null value unsets the variable for the scope.
TEST(SettingsFile, FolderComesFromTheOverrideThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv override("TALVARA_CONFIG_DIR", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(SettingsFile::DefaultFolder(), "/xdg/talvara");
    }
    {
        ScopedEnv override("TALVARA_CONFIG_DIR", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/ignored");
        // A relative XDG_CONFIG_HOME is passed over, so HOME decides the folder.
        EXPECT_EQ(SettingsFile::DefaultFolder(), "/home/player/.config/talvara");
    }
    ScopedEnv override("TALVARA_CONFIG_DIR", "/tmp/tests");
    ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(SettingsFile::DefaultFolder(), "/tmp/tests");
}

TEST(SettingsFile, NoFileIsTheDefaultsSilentlyAndTheDefaultsAreTodaysKeys) {
    TempDir dir;
    SettingsFile file;
    std::ostringstream problems;
    // Loading from a folder that does not exist reports nothing and leaves every default in place.
    file.Load(dir.File("not-yet"), problems);
    EXPECT_EQ(problems.str(), "");
    EXPECT_EQ(file.Settings, UserSettings{});
    namespace vk = platform::vk;
    EXPECT_EQ(file.Settings.Player1.Keys,
              (std::array<int, 7>{'A', 'D', 'W', 'S', vk::Comma, vk::Period, 'P'}));
    EXPECT_EQ(file.Settings.Player2.Keys,
              (std::array<int, 7>{vk::Left, vk::Right, vk::Up, vk::Down, vk::Numpad0, vk::Decimal, 'P'}));
    EXPECT_TRUE(file.Settings.Display.Fullscreen);
    EXPECT_FALSE(file.Settings.Display.IntegerScaling);
    // An empty InputDelay stands for the automatic choice.
    EXPECT_FALSE(file.Settings.Online.InputDelay) << "chosen from the ping";
}

// The online input delay is automatic or a number of passes, and is saved as it was read.
TEST(SettingsFile, TheInputDelayIsAutomaticOrANumber) {
    // The text "auto" reads as no value, and numbers read as themselves; saving must write back
    // the very same text.
    for (const auto& [text, delay] : {std::pair<const char*, std::optional<int>>{"auto", std::nullopt},
                                      {"0", 0}, {"8", 8}}) {
        TempDir dir;
        Write(dir.File("talvara.ini"), std::string("[online]\ninput_delay = ") + text + "\n");
        SettingsFile file;
        std::ostringstream problems;
        file.Load(dir.Path(), problems);
        EXPECT_EQ(problems.str(), "");
        EXPECT_EQ(file.Settings.Online.InputDelay, delay) << text;
        ASSERT_TRUE(file.Save(problems));
        EXPECT_NE(Read(dir.File("talvara.ini")).find(std::string("input_delay = ") + text + "\n"), std::string::npos);
    }
}

// The lobby's settings read back as they were written, empty or set; a server or a nickname that
// cannot be keeps its default, with a line naming it.
TEST(SettingsFile, TheLobbySettingsReadBackAndBadOnesAreNamed) {
    // Each case pairs file text with the part of the problem line it must produce; an empty
    // problem means none is expected.
    const std::pair<std::string, std::string> cases[] = {
        {"[lobby]\nserver = \nnickname = \n", ""},
        {"[lobby]\nserver = lobby.example.org:5222\nnickname = Ann B\naccount = ann@example.org\n"
         "password = secret\nca_file = /etc/lobby-ca.pem\nroom = games@rooms.example.org\n",
         ""},
        {"[lobby]\nserver = lobby.example.org:0\n", "[lobby] server"},
        {"[lobby]\nserver = lobby example\n", "[lobby] server"},
        {"[lobby]\nnickname = a/b\n", "[lobby] nickname"},
        {"[lobby]\nnickname = " + std::string(33, 'n') + "\n", "[lobby] nickname"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        Write(dir.File("talvara.ini"), text);
        SettingsFile file;
        std::ostringstream problems;
        file.Load(dir.Path(), problems);
        if (!problem.empty()) {
            EXPECT_NE(problems.str().find(problem), std::string::npos) << problems.str();
            // A rejected lobby value leaves the lobby settings exactly at their defaults.
            EXPECT_EQ(file.Settings.Lobby, settings::LobbySettings{});
            continue;
        }
        EXPECT_EQ(problems.str(), "");
        // Saving and loading again must reproduce the lobby settings, empty fields included.
        ASSERT_TRUE(file.Save(problems));
        SettingsFile again;
        again.Load(dir.Path(), problems);
        EXPECT_EQ(problems.str(), "");
        EXPECT_EQ(again.Settings.Lobby, file.Settings.Lobby);
    }
}

// Saving creates the folder, writes the version, keeps every line it does not know where it was,
// leaves no temporary file, and reads back the same.
TEST(SettingsFile, SaveKeepsUnknownLinesAndReadsBackTheSame) {
    TempDir dir;
    const std::string folder = dir.File("a/b");
    fs::create_directories(folder);
    const std::string theirs =
        "# my notes\n[display]\nbrightness = 7\nvsync = off\n[future]\ncolour = blue\n???\n";
    Write(folder + "/talvara.ini", theirs);
    SettingsFile file;
    std::ostringstream problems;
    file.Load(folder, problems);
    EXPECT_NE(problems.str().find("line 7: not a key = value line"), std::string::npos) << problems.str();
    EXPECT_FALSE(file.Settings.Display.Vsync);

    file.Settings.Display.WindowScale = 3;
    // Key code 17 is saved under the name Control.
    file.Settings.Player2.Keys[int(Control::Punch)] = 17;  // Control
    file.Settings.Player1.Pad = true;
    file.Settings.Player2.PadDown = 12;
    // The tab, the newline and the fake section heading test whether a name can break out of its
    // own line.
    file.Settings.Player1.PadName = "A\tPad\n[evil]";
    ASSERT_TRUE(file.Save(problems));
    const std::string text = Read(folder + "/talvara.ini");
    // The user's lines stay in their original order and place, the version section is added, and
    // the changed values appear by name.
    for (const char* kept :
         {"# my notes\n[display]\nbrightness = 7\nvsync = off\n", "[future]\ncolour = blue\n???\n",
          "[talvara]\nversion = 1\n", "window_scale = 3\n", "punch = Control\n", "pad_down = 12\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    // If the newline had been written raw, "[evil]" would have started a section of its own.
    EXPECT_EQ(text.find("\n[evil]"), std::string::npos) << text;
    // Only talvara.ini may remain in the folder, so no temporary file from the save is left
    // behind.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "talvara.ini") << "left behind";

    SettingsFile again;
    std::ostringstream second;
    again.Load(folder, second);
    // A name from outside stays on its line.
    EXPECT_EQ(again.Settings.Player1.PadName, "A\tPad [evil]");
    // Once the name is copied back, every other setting must match what was saved.
    again.Settings.Player1.PadName = file.Settings.Player1.PadName;
    EXPECT_EQ(again.Settings, file.Settings);
}

// Each bad value costs only its own default; the one line names the file, the first problem and how
// many more there are.
TEST(SettingsFile, BadValuesKeepTheirDefaultsAndTheRest) {
    struct Case {
        const char* text;
        const char* said;
    };
    // Besides its one bad value, each case sets vsync off, so the expected settings are the
    // defaults with Vsync false; this shows the rest of the file was still read.
    const Case cases[] = {
        {"[display]\nwindow_scale = 5\nvsync = off\n",
         "[display] window_scale = \"5\" is not a number from 1 to 4"},
        {"[display]\nscaling = stretch\nvsync = off\n", "is not integer or fit"},
        {"[player1]\npunch = NoSuchKey\n[display]\nvsync = off\n",
         "[player1] punch = \"NoSuchKey\" is not a key name"},
        {"[player2]\npad_kick = 99\n[display]\nvsync = off\n", "pad_kick"},
        {"[player1]\npad_left = 32\n[display]\nvsync = off\n",
         "[player1] pad_left = \"32\" is not a number from -1 to 31"},
        {"[online]\ninput_delay = -1\n[display]\nvsync = off\n", "input_delay"},
        // The session could not use more, so the file may not promise it.
        {"[online]\ninput_delay = 9\n[display]\nvsync = off\n", "[online] input_delay = \"9\" is not auto or a number from 0 to 8"},
        {"[talvara]\nversion = x\n[display]\nvsync = off\n", "version"},
        {"[display]\nvsync = off\n\x01\x02\xff\n", "line 3: unreadable characters"},
        {"[display\nvsync = off\n[display]\nvsync = off\n", "line 1: not a section heading"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Write(dir.File("talvara.ini"), c.text);
        SettingsFile file;
        std::ostringstream problems;
        file.Load(dir.Path(), problems);
        const std::string said = problems.str();
        // Each case has exactly one problem, so exactly one line comes out.
        EXPECT_EQ(Lines(said), 1u) << said;
        // The line must start with the program name and the file path.
        EXPECT_EQ(said.rfind("talvara: " + dir.File("talvara.ini") + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        UserSettings expected;
        expected.Display.Vsync = false;
        EXPECT_EQ(file.Settings, expected) << c.text;
    }
    TempDir dir;
    // Four bad values here, fullscreen = 1 among them, give four separate lines.
    Write(dir.File("talvara.ini"),
          "[display]\nwindow_scale = 0\nvsync = maybe\nfullscreen = 1\nscaling = big\n");
    SettingsFile file;
    std::ostringstream problems;
    file.Load(dir.Path(), problems);
    EXPECT_EQ(Lines(problems.str()), 4u) << "each problem on a line of its own:\n" << problems.str();
    for (const char* named : {"window_scale", "vsync", "fullscreen", "scaling"})
        EXPECT_NE(problems.str().find(named), std::string::npos) << named << "\n" << problems.str();
}

// A file that is no settings file at all names its first problems and counts the rest.
TEST(SettingsFile, ManyProblemsAreNamedUpToALimit) {
    TempDir dir;
    std::string text = "[display]\n";
    // This writes 25 damaged lines, numbered 2 to 26.
    for (int i = 2; i <= 26; ++i) text += "damaged line " + std::to_string(i) + "\n";
    Write(dir.File("talvara.ini"), text);
    SettingsFile file;
    std::ostringstream problems;
    file.Load(dir.Path(), problems);
    EXPECT_EQ(Lines(problems.str()), 11u) << problems.str();
    EXPECT_NE(problems.str().find("line 11:"), std::string::npos) << problems.str();
    EXPECT_EQ(problems.str().find("line 12:"), std::string::npos) << problems.str();
    EXPECT_NE(problems.str().find(": and 15 more problems\n"), std::string::npos) << problems.str();
}

// A file that cannot be read at all gives the defaults and is never written over.
TEST(SettingsFile, AnUnreadableFileIsLeftAlone) {
    TempDir dir;
    // At more than 65536 bytes the file is refused whole, so vsync keeps its default of true even
    // though the file sets it off.
    const std::string big = "[display]\nvsync = off\n" + std::string(70000, '#') + "\n";
    Write(dir.File("talvara.ini"), big);
    SettingsFile file;
    std::ostringstream problems;
    file.Load(dir.Path(), problems);
    EXPECT_NE(problems.str().find("larger than 65536 bytes"), std::string::npos) << problems.str();
    EXPECT_TRUE(file.Settings.Display.Vsync);
    // A file that could not be read is not overwritten; the save's refusal adds a second line to
    // the load's one.
    EXPECT_FALSE(file.Save(problems));
    EXPECT_EQ(Read(dir.File("talvara.ini")), big);
    EXPECT_EQ(Lines(problems.str()), 2u);

    TempDir other;
    // A folder with the settings file's name must be reported as not a plain file; the same
    // SettingsFile object is reused for this load.
    fs::create_directory(other.File("talvara.ini"));
    std::ostringstream folder;
    file.Load(other.Path(), folder);
    EXPECT_NE(folder.str().find("not a plain file"), std::string::npos) << folder.str();
    EXPECT_EQ(Lines(folder.str()), 1u);
}

TEST(SettingsFile, AFolderThatCannotBeMadeIsSaidOnce) {
    TempDir dir;
    Write(dir.File("plain"), "a file where the folder should be");
    SettingsFile file;
    std::ostringstream problems;
    // A plain file sits where a folder would go, yet loading stays silent, like a missing file.
    file.Load(dir.File("plain/talvara"), problems);
    EXPECT_EQ(problems.str(), "");
    // The failed save reports its cause in one line that includes the full settings path.
    EXPECT_FALSE(file.Save(problems));
    EXPECT_EQ(Lines(problems.str()), 1u);
    EXPECT_NE(problems.str().find(dir.File("plain/talvara/talvara.ini") +
                                  ": settings not saved: cannot create the folder"),
              std::string::npos)
        << problems.str();
}

// The game itself starts with a damaged file, names each problem on a line of its own, and leaves
// the file as it was.
TEST(SettingsFile, TheGameRunsOnADamagedFile) {
    TempDir dir;
    const std::string damaged = std::string("[player1]\npunch = \x80\x81\n\0\0\0garbage", 24);
    Write(dir.File("talvara.ini"), damaged);
    testing::RunSetup setup;
    // The override variable points the game's settings folder at the temporary directory.
    setup.Environment = {"TALVARA_CONFIG_DIR=" + dir.Path()};
    const testing::GameRun run = testing::RunGame({"--fight", "n", "p", "--until", "500"}, "", setup);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Lines(run.Stderr), 2u) << run.Stderr;
    EXPECT_NE(run.Stderr.find(dir.File("talvara.ini") + ": line 3:"), std::string::npos) << run.Stderr;
    EXPECT_EQ(Read(dir.File("talvara.ini")), damaged);
}

}  // namespace
}  // namespace talvara::settings
