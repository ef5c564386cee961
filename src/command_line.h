#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace talvara {

struct CommandLine {
    bool Help = false, Version = false;  // print the usage or the version, and nothing else
    bool Headless = false;
    bool Windowed = false;
    bool LatencyReport = false;  // the window's key-to-screen latency, printed at exit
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
    // --host [PORT] or --join ADDRESS[:PORT]: an online session from the start.
    bool Host = false;
    std::string JoinAddress;
    uint16_t Port = 7600;
    // --host-offer or --join-offer OFFER ANSWER: across routers, the connection offer and its answer
    // handed over in two files.
    std::string OfferFile, AnswerFile;
    bool OfferJoin = false;
    // --watch ADDRESS[:PORT]: a spectator of the host's match.
    std::string WatchAddress;
    std::optional<int> InputDelay;    // --input-delay N: 0 to 8
    std::optional<int32_t> DesyncAt;  // --fault desync@N: this side goes out of step at pass N
    bool Online() const { return Host || !JoinAddress.empty() || OfferJoin || !WatchAddress.empty(); }
    // The options a record must carry for its replay to start the same way.
    std::string ReplayOptions() const;
};

// One option the parser takes. The table of them is the one source of `--help`, and the tests hold
// the manual page and the README to it.
struct OptionHelp {
    const char* Group;     // the heading it is listed under in --help
    const char* Name;      // "--fight"
    const char* Alias;     // "-h", or empty
    const char* Argument;  // "P1 P2", "[PORT]", or empty
    const char* Text;
};
std::span<const OptionHelp> Options();

// Throws platform::UsageError with a message for a bad command line.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// What --help prints: the synopsis, then one line per option, grouped.
std::string HelpText();
// What follows a bad command line's message on stderr.
extern const char* const UsageHint;
extern const char* const Version;

}  // namespace talvara
