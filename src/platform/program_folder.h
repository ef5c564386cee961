#pragma once
#include <string>

namespace talvara {
// The folder that holds the data files: beside the program in the build folder, the installed data
// folder once installed, or TALVARA_DATA_DIR.
const std::string& ProgramFolder();
// For tools that run the game's code from elsewhere (benchmarks, tests).
void SetProgramFolder(const std::string& folder);
// A data file named without a folder: the current directory first, then the program folder, so
// that a game started from elsewhere still finds its sounds and music.
std::string FindBesideProgram(const std::string& name);
}  // namespace talvara
