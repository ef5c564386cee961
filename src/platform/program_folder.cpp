/*
 * Keeps one process-wide data folder, taken from the install layout on first use and replaceable
 * by SetProgramFolder, and resolves bare file names against the current directory first and then
 * that folder.
 */
#include "platform/program_folder.h"

#include <filesystem>

#include "platform/install_layout.h"

namespace talvara {

namespace {
std::string& Folder() {
    // Being a function-local static, it consults ThisInstall only on the first call.
    static std::string folder = platform::ThisInstall().DataFolder;
    return folder;
}
}  // namespace

const std::string& ProgramFolder() {
    return Folder();
}

void SetProgramFolder(const std::string& folder) {
    Folder() = folder;
}

std::string FindBesideProgram(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) return name;
    std::string beside = ProgramFolder() + "/" + name;
    if (std::filesystem::exists(beside, ec)) return beside;
    // When neither place has the file, the name comes back unchanged.
    return name;
}

}  // namespace talvara
