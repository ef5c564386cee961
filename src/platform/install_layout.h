#pragma once
#include <string>

namespace talvara::platform {

// Where the game's files lie. In the build folder everything sits beside the program. An installed
// game (<prefix>/games/talvara) keeps its data in <prefix>/share/games/talvara and its companion
// programs, being machine code, in <prefix>/lib/games/talvara; both are found from the program's own
// path, so an installed tree works under any prefix and in any root it was unpacked into.
struct InstallLayout {
    std::string DataFolder;       // pictures, sounds and music
    std::string CompanionFolder;  // Title.exe and Staff.exe
};

// `dataFolderOverride` (TALVARA_DATA_DIR), when set and not empty, names the data folder outright.
InstallLayout FindInstallLayout(const std::string& programFolder, const char* dataFolderOverride);
// The layout of the running program, found once.
const InstallLayout& ThisInstall();

}  // namespace talvara::platform
