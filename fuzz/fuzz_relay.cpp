// The UDP relay's command line and its fault logic under any datagrams. Input: the arguments, one a
// line, up to a 0xFF byte; after it, datagrams as [ms since the last (1)][size (2, LE)][bytes].
// A bad command line has a message; a good one relays every datagram at most twice, whole, never
// before it is due, and accounts for each.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "link_faults.h"
#include "relay_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::relay;
    const uint8_t* end = data + size;
    const uint8_t* split = std::find(data, end, 0xFF);
    std::vector<std::string> args;
    std::string arg;
    for (const uint8_t* p = data; p < split; ++p) {
        if (*p != '\n') arg += char(*p);
        if (*p == '\n' || p + 1 == split) args.push_back(std::move(arg)), arg.clear();
    }
    const auto parsed = ParseRelayOptions(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        if (problem->empty()) std::abort();
        return 0;
    }
    const RelayOptions& options = std::get<RelayOptions>(parsed);
    FaultyDirection link(options.Faults, options.Blackouts, options.Seed);
    std::map<std::vector<uint8_t>, int> inFlight;  // copies the link may still release
    uint64_t accepted = 0;
    double now = 0;
    auto release = [&](double until) {
        while (true) {
            const auto due = link.NextDueMs();
            auto bytes = link.TakeDue(until);
            if (!due) {
                if (bytes) std::abort();
                return;
            }
            if ((*due <= until) != bytes.has_value()) std::abort();
            if (!bytes) return;
            auto known = inFlight.find(*bytes);
            if (known == inFlight.end() || known->second == 0) std::abort();
            --known->second;
        }
    };
    for (const uint8_t* p = split + (split < end); end - p >= 3;) {
        now += p[0];
        const size_t length = std::min<size_t>(p[1] | p[2] << 8, size_t(end - p - 3));
        const std::vector<uint8_t> datagram(p + 3, p + 3 + length);
        p += 3 + length;
        release(now);
        link.Accept(now, datagram);
        inFlight[datagram] += 2;
        ++accepted;
    }
    release(1e12);
    const DirectionCounts& n = link.Counts();
    if (link.NextDueMs() || n.Forwarded + n.Dropped != accepted + n.Duplicated || n.Duplicated > accepted)
        std::abort();
    return 0;
}
