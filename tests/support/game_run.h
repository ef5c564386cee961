#pragma once
#include <string>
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

// Runs `talvara --headless ARGS` with `script` as its script file. The run happens in a fresh
// temporary directory (the program folder still holds every data file).
GameRun RunGame(const std::vector<std::string>& args, const std::string& script = "");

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
