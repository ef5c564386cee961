#pragma once
#include <string>
#include <utility>
#include <vector>

#include "support/json.h"

namespace talvara::testing {

// One run of the game through the headless driver, with its trace read back.
struct GameRun {
    int ExitCode = -1;
    std::string Stderr;
    std::vector<Json> Trace;

    // Trace records of one event kind, in order.
    std::vector<Json> Events(const std::string& ev) const;
    // The pass records of the (only or last) fight, by pass number from 1.
    std::vector<Json> Passes() const { return Events("pass"); }
    const Json& Pass(int n) const;  // the record of pass n (1-based) of the first fight
};

// Which game runs and what its working directory holds beforehand.
struct RunSetup {
    std::string Exe = TALVARA_EXE;
    bool Headless = true;
    std::vector<std::string> Environment;                        // NAME=VALUE for this run only
    std::vector<std::string> Launcher;                           // a command that runs the game
    std::vector<std::pair<std::string, std::string>> WorkFiles;  // name, content
    bool Trace = true;
};

// Runs `talvara --headless ARGS` with `script` as its script file. The run happens in a fresh
// temporary directory (the program folder still holds every data file).
GameRun RunGame(const std::vector<std::string>& args, const std::string& script = "");
GameRun RunGame(const std::vector<std::string>& args, const std::string& script, const RunSetup& setup);

// A temporary folder that is removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace talvara::testing
