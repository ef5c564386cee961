#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/error_report.h"
#include "platform/sdl/sdl_devices.h"

extern char** environ;

namespace talvara::platform {
namespace {

std::string FolderOfThisProgram() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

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
    // The bare name is looked for in the current directory, as before, and then beside the game,
    // so that a game started from elsewhere still finds its companions.
    std::string path = "./" + program;
    if (!Present(path)) path = FolderOfThisProgram() + "/" + program;
    if (!Present(path))
        throw ErrorReport("cannot start " + program + ": not found in the current directory nor in " +
                          FolderOfThisProgram());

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
