/*
 * Works out where the data and the companion programs live from the running program's folder. It
 * switches to the share and lib layout when the program sits in a folder named games that has
 * share/games/talvara beside it, and lets an environment variable override the data folder.
 */
#include "platform/install_layout.h"

#include <cstdlib>
#include <filesystem>

namespace talvara::platform {

InstallLayout FindInstallLayout(const std::string& programFolder, const char* dataFolderOverride) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::path(programFolder).parent_path();
    std::error_code ec;
    InstallLayout layout{programFolder, programFolder};
    // For example, a program in /usr/local/games gives the prefix /usr/local; an error while
    // checking counts as not installed.
    if (fs::path(programFolder).filename() == "games" &&
        fs::is_directory(prefix / "share/games/talvara", ec)) {
        layout.DataFolder = (prefix / "share/games/talvara").string();
        layout.CompanionFolder = (prefix / "lib/games/talvara").string();
    }
    if (dataFolderOverride && *dataFolderOverride) layout.DataFolder = dataFolderOverride;
    return layout;
}

const InstallLayout& ThisInstall() {
    static const InstallLayout layout = [] {
        std::error_code ec;
        // If /proc/self/exe cannot be read, the current directory stands in as the program folder.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return FindInstallLayout(ec ? std::string(".") : exe.parent_path().string(),
                                 std::getenv("TALVARA_DATA_DIR"));
    }();
    return layout;
}

}  // namespace talvara::platform
