/*
 * Tests platform::LaunchSdlProgram by letting it start a shell script that stands in as a
 * companion program. InDirectory sets the working directory the launch searches from.
 * WriteCompanion writes a script that records its arguments to a report file, and AwaitReport
 * reads that report back. Zombies counts this process's ended but unreaped children through /proc,
 * to check that launched children are waited for. Missing and non-executable programs must throw
 * ErrorReport.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/error_report.h"
#include "platform/sdl/sdl_devices.h"
#include "support/game_run.h"

namespace talvara {
namespace {

using testing::TempDir;

// Runs the test inside `dir` and goes back after.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// A companion that writes its arguments to `report` and ends.
void WriteCompanion(const std::string& path, const std::string& report) {
    // The script writes to a .part file and then renames it, so AwaitReport, which waits only for
    // the file to exist, never reads half a line.
    std::ofstream(path) << "#!/bin/sh\necho \"$@\" > '" << report << ".part'\nmv '" << report << ".part' '"
                        << report << "'\n";
    // Owner read, write and execute, so the script can run.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// What the companion wrote, waiting for it as long as a busy machine may take to start a shell.
std::string AwaitReport(const std::string& report) {
    // At most 6000 × 10 ms = 60 s. If nothing appears, reading the missing file yields an empty
    // string and the caller's comparison fails.
    for (int i = 0; i < 6000 && !std::filesystem::exists(report); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Children of this process that have ended but were never waited for.
int Zombies() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The command name in stat sits in parentheses and may itself contain spaces or ')'.
        // Parsing therefore starts two characters past the last ')', where the state and parent
        // pid follow.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        char state = 0;
        int parent = 0;
        fields >> state >> parent;
        if (parent == getpid() && state == 'Z') ++count;
    }
    return count;
}

TEST(SdlLaunch, StartsFromTheCurrentDirectoryPassingWindowedAndLeavesNoZombie) {
    TempDir dir;
    InDirectory here(dir.Path());
    for (bool windowed : {true, false}) {
        const std::string report = dir.File(windowed ? "windowed.txt" : "full.txt");
        WriteCompanion(dir.File("Title.exe"), report);
        platform::LaunchSdlProgram("Title.exe", windowed);
        // Windowed passes --windowed; otherwise no argument is passed, so echo writes a bare
        // newline.
        EXPECT_EQ(AwaitReport(report), windowed ? "--windowed\n" : "\n");
    }
    // A child can exit before it is reaped, so the count is polled for up to 60 s before demanding
    // zero.
    int zombies = Zombies();
    for (int i = 0; i < 6000 && zombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = Zombies();
    }
    EXPECT_EQ(zombies, 0);
}

// Started from elsewhere, the game still finds its companions beside itself.
TEST(SdlLaunch, FallsBackToTheProgramFolder) {
    TempDir elsewhere, results;
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // The pid in the name keeps concurrent test processes apart in the shared program folder.
    const std::string name = "LaunchProbe" + std::to_string(getpid()) + ".exe";
    WriteCompanion(folder + "/" + name, results.File("report.txt"));
    InDirectory here(elsewhere.Path());
    platform::LaunchSdlProgram(name, false);
    const std::string report = AwaitReport(results.File("report.txt"));
    std::filesystem::remove(folder + "/" + name);
    EXPECT_EQ(report, "\n");
}

TEST(SdlLaunch, MissingOrUnrunnableProgramIsAnErrorReport) {
    TempDir dir;
    InDirectory here(dir.Path());
    // Title.exe does not exist, while Staff.exe exists but is text without execute permission.
    // Each must fail.
    std::ofstream(dir.File("Staff.exe")) << "not a program\n";
    for (const std::string program : {"Title.exe", "Staff.exe"}) {
        try {
            platform::LaunchSdlProgram(program, false);
            ADD_FAILURE() << program << " was started";
        } catch (const platform::ErrorReport& error) {
            // rfind at position 0 checks that the message starts with the prefix.
            EXPECT_EQ(std::string(error.what()).rfind("cannot start " + program + ": ", 0), 0u)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace talvara
