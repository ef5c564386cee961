#pragma once
#include <string>
#include <vector>

#include "support/game_run.h"

namespace talvara::testing {

// A program folder of its own for one test, without copying every data file: the game program is
// copied (its folder is where /proc/self/exe lies) and every other entry of the real folder is a
// link. Single files can then be replaced or removed; a fighter folder becomes a real folder of
// links when one of its files is touched.
class ProgramFolderCopy {
  public:
    ProgramFolderCopy();
    const std::string& Path() const { return dir_.Path(); }
    std::string Game() const { return dir_.File("talvara"); }

    // `relative` is a path inside the program folder, e.g. "pause.bmp" or "n/n-walk.bmp".
    void Replace(const std::string& relative, const std::string& content);
    // Returns the full path, where the caller may put something else.
    std::string Remove(const std::string& relative);

    // Runs this copy of the game; headless unless `setup` says otherwise.
    GameRun Run(const std::vector<std::string>& args, const std::string& script = "",
                RunSetup setup = {}) const;

  private:
    void Unlink(const std::string& relative);
    TempDir dir_;
};

// The bytes of a file in tests/fixtures.
std::string Fixture(const std::string& name);

}  // namespace talvara::testing
