#pragma once
// The host's paths to spectators across routers: one traversal per WATCH, offering, each with a
// bridge of its own on loopback. To the host's ENet socket a spectator so reached is one more caller
// from loopback, handled (and counted against the spectators' cap) like any other.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/traversal/traversal.h"

namespace talvara::net::traversal {

class WatchPaths {
public:
    // As many paths as a match takes spectators: the oldest goes when another is asked for.
    static constexpr size_t MaxPaths = 8;

    // Starts looking for a path to the spectator who asked as `request`. Throws NetError.
    void Open(const std::string& request, const IceServers& servers);
    // The spectator's answer to that request's offer.
    void Answer(const std::string& request, const std::string& line);
    // Offers made since the last call: the request each is for, and its line (empty when no offer
    // could be made: the spectator can still call an address it reaches).
    std::vector<std::pair<std::string, std::string>> TakeOffers();
    // Carries datagrams between the paths found and the host's ENet socket at `gamePort`; a path
    // that fails is dropped.
    void Service(int64_t nowMs, uint16_t gamePort);
    void Clear() {
        paths_.clear();
        offers_.clear();
    }

private:
    struct Path {
        std::string Request;
        std::shared_ptr<Mailbox> Lines;
        std::unique_ptr<Traversal> Finding;
        bool Offered = false;
    };
    std::vector<Path> paths_;
    std::vector<std::pair<std::string, std::string>> offers_;
};

}  // namespace talvara::net::traversal
