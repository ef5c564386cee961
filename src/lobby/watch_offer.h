#pragma once
// How a spectator found in the lobby reaches a match's host: the host answers WATCH with its own
// IPv4 addresses and the UDP port its match runs on, and the spectator calls the one it can reach
// on one machine or one network. Across routers the answer also carries a connection offer made for
// this spectator alone, after the word "ice": the spectator answers it and ICE finds the path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvara::lobby {

struct Interface {
    uint32_t Address = 0, Netmask = 0;  // host order
};
// This machine's IPv4 interfaces, loopback last.
std::vector<Interface> OwnInterfaces();

// `connectionOffer` is empty when the host has none to give.
std::string MakeWatchOffer(uint16_t port, const std::vector<Interface>& own, const std::string& connectionOffer = "");

struct Endpoint {
    std::string Address;
    uint16_t Port = 0;
    bool Near = false;  // on this machine or one of our networks: no path needs finding
    std::string ConnectionOffer;  // the host's, unread, when it sent one
};
// Where to call for an offer: loopback when the host is this machine, else the first of its
// addresses on one of our networks, else its first. Nothing for an offer that is not one.
std::optional<Endpoint> ChooseWatchEndpoint(const std::string& offer, const std::vector<Interface>& own);

}  // namespace talvara::lobby
