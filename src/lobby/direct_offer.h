#pragma once
// How the two sides of a match found in the lobby reach each other today: the host offers its own
// IPv4 addresses and the UDP port it waits on, and the other side calls the one it can reach. That
// covers one machine and one network; the lobby carries offer and answer without reading them.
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

std::string MakeDirectOffer(uint16_t port, const std::vector<Interface>& own);
inline constexpr const char* DirectAnswer = "direct ok";

struct Endpoint {
    std::string Address;
    uint16_t Port = 0;
};
// Where to call for an offer: loopback when the host is this machine, else the first of its
// addresses on one of our networks, else its first. Nothing for an offer that is not one.
std::optional<Endpoint> ChooseDirectEndpoint(const std::string& offer, const std::vector<Interface>& own);

}  // namespace talvara::lobby
