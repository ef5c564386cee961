/*
 * Gives each test a program folder of its own and the bytes of its fixture files. The constructor
 * copies the game program and links every other entry of the real folder. Unlink turns a linked
 * subfolder into a real folder of links, so that Replace and Remove change only this copy. Run
 * points RunGame at the copied program.
 */
#include "robustness_program_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace talvara::testing {
namespace fs = std::filesystem;

namespace {
const fs::path RealFolder = TALVARA_PROGRAM_DIR;
}  // namespace

ProgramFolderCopy::ProgramFolderCopy() {
    for (const fs::directory_entry& entry : fs::directory_iterator(RealFolder)) {
        const fs::path name = entry.path().filename();
        // Only the game program is a real copy, since the program looks for its data in the folder
        // it lies in; every data file stays a link into the real folder.
        if (name == "talvara")
            fs::copy_file(entry.path(), fs::path(Path()) / name);
        else
            fs::create_symlink(entry.path(), fs::path(Path()) / name);
    }
}

// For "n/n-walk.bmp", the linked folder n becomes a real folder holding a link to each entry of
// the real n. Then only the n-walk.bmp link is removed.
void ProgramFolderCopy::Unlink(const std::string& relative) {
    const fs::path path = fs::path(Path()) / relative;
    const fs::path folder = path.parent_path();
    if (fs::is_symlink(folder)) {
        const fs::path real = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(real))
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    // Only a link can be removed, so a second Remove or Replace of the same file throws: the entry
    // is gone by then, or it is a plain file.
    if (!fs::is_symlink(path)) throw std::runtime_error(relative + " is not a file of the program folder");
    fs::remove(path);
}

void ProgramFolderCopy::Replace(const std::string& relative, const std::string& content) {
    Unlink(relative);
    std::ofstream(fs::path(Path()) / relative, std::ios::binary) << content;
}

std::string ProgramFolderCopy::Remove(const std::string& relative) {
    Unlink(relative);
    return Path() + "/" + relative;
}

GameRun ProgramFolderCopy::Run(const std::vector<std::string>& args, const std::string& script,
                               RunSetup setup) const {
    setup.Exe = Game();
    return RunGame(args, script, setup);
}

// Reads the whole file as binary. It throws when the fixture cannot be opened, and an empty
// fixture gives an empty string.
std::string Fixture(const std::string& name) {
    std::ifstream in(fs::path(TALVARA_FIXTURES) / name, std::ios::binary);
    if (!in) throw std::runtime_error("no fixture " + name);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace talvara::testing
