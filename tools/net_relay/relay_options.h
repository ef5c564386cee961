#pragma once
// The relay's command line, checked whole before any socket opens.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "link_faults.h"

namespace talvara::relay {

struct RelayOptions {
    std::string ListenHost = "127.0.0.1";
    int ListenPort = 0;  // 0: the system chooses
    std::string ToHost;
    int ToPort = 0;
    LinkFaults Faults;  // the same each way
    uint32_t Seed = 1;
    std::vector<Blackout> Blackouts;
    std::string StatsFile;  // empty: stderr only
    bool Help = false;
};

constexpr const char* Usage =
    "usage: talvara-net-relay --listen [HOST:]PORT --to HOST:PORT [--delay MS] [--jitter PCT] [--loss PCT]\n"
    "                         [--duplicate PCT] [--reorder PCT] [--seed N]\n"
    "                         [--blackout START_MS:LENGTH_MS | --blackout @DATAGRAMS:LENGTH_MS]...\n"
    "                         [--stats FILE]\n";

// The options, or a message naming the option and the value at fault.
std::variant<RelayOptions, std::string> ParseRelayOptions(const std::vector<std::string>& args);

}  // namespace talvara::relay
