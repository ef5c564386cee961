#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace talvara {

struct CommandLine {
    bool Help = false, Version = false;  // print the usage or the version, and nothing else
    bool Headless = false;
    bool Windowed = false;
    std::string ScriptFile, TraceFile;
    bool TraceBlits = false;
    platform::HeadlessOptions HeadlessOptions;
    std::vector<std::string> Faults;
    std::optional<uint32_t> Seed;
    // --fight P1 P2: straight into a fight between two fighter codes
    std::string FightPlayer1, FightPlayer2;
    bool TwoPlayer = false;
    bool Training = false;  // --training: the fight is a training session against a dummy
    std::string RecordFile, ReplayFile;
    int SyncTestDepth = 0;  // --synctest N: 1 to 8
    // The options a record must carry for its replay to start the same way.
    std::string ReplayOptions() const;
};

// Throws platform::UsageError with a message for a bad command line.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
extern const char* const Usage;
extern const char* const Version;

}  // namespace talvara
