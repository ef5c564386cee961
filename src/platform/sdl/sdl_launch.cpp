#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/error_report.h"
#include "platform/install_layout.h"
#include "platform/sdl/sdl_devices.h"

extern char** environ;

namespace talvara::platform {
namespace {

bool Present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The companion runs on its own; a thread waits for its end only so that it leaves no zombie.
void ReapWhenDone(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

void LaunchSdlProgram(const std::string& program, bool windowed) {
    // The bare name is looked for in the current directory, as before, and then in the program
    // folder and where an installed game keeps its companions, so that a game started from
    // elsewhere still finds them.
    const InstallLayout& install = ThisInstall();
    std::string path = "./" + program;
    if (!Present(path)) path = install.DataFolder + "/" + program;
    if (!Present(path)) path = install.CompanionFolder + "/" + program;
    if (!Present(path)) {
        std::string places = install.DataFolder;
        if (install.CompanionFolder != install.DataFolder) places += " nor in " + install.CompanionFolder;
        throw ErrorReport("cannot start " + program + ": not found in the current directory nor in " +
                          places);
    }

    std::vector<char*> argv{path.data()};
    std::string windowedFlag = "--windowed";
    if (windowed) argv.push_back(windowedFlag.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int failure = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ))
        throw ErrorReport("cannot start " + program + ": " + std::strerror(failure));
    ReapWhenDone(child);
}

}  // namespace talvara::platform
