/*
 * Builds and reads the host's answer to WATCH as one line of text: "watch", the port, up to
 * sixteen dotted IPv4 addresses, and optionally " ice " followed by a connection offer.
 * OwnInterfaces gathers this machine's addresses. The host lists them in its offer, and the
 * spectator compares the host's list with its own in ChooseWatchEndpoint to pick an address to
 * call. Addresses stay in host order and are converted only at inet_ntop and inet_pton.
 */
#include "lobby/watch_offer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

namespace talvara::lobby {
namespace {
constexpr size_t MaxOfferedAddresses = 16;
constexpr uint32_t Loopback = 0x7f000001;
constexpr std::string_view IceWord = " ice ";

std::string Dotted(uint32_t address) {
    in_addr raw{htonl(address)};
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &raw, text, sizeof text);
    return text;
}

bool IsLoopback(uint32_t address) {
    return (address >> 24) == 127;
}
}  // namespace

std::vector<Interface> OwnInterfaces() {
    std::vector<Interface> own;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return {{Loopback, 0xff000000}};
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        if (!a->ifa_addr || !a->ifa_netmask || a->ifa_addr->sa_family != AF_INET) continue;
        own.push_back({ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr),
                       ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr)});
    }
    freeifaddrs(all);
    // stable_partition keeps the order within each group, so the first non-loopback interface
    // stays first in the offer.
    std::stable_partition(own.begin(), own.end(), [](const Interface& i) { return !IsLoopback(i.Address); });
    return own;
}

std::string MakeWatchOffer(uint16_t port, const std::vector<Interface>& own, const std::string& connectionOffer) {
    std::string offer = "watch " + std::to_string(port);
    // Addresses past sixteen are dropped, the same limit the reader enforces; an empty list gives
    // "watch 7000", which ChooseWatchEndpoint rejects.
    for (size_t i = 0; i < own.size() && i < MaxOfferedAddresses; ++i) offer += " " + Dotted(own[i].Address);
    if (!connectionOffer.empty()) offer += std::string(IceWord) + connectionOffer;
    return offer;
}

std::optional<Endpoint> ChooseWatchEndpoint(const std::string& whole, const std::vector<Interface>& own) {
    // Splits at the first " ice "; when it is absent, substr(0, npos) keeps the whole text as the
    // address part.
    const size_t ice = whole.find(IceWord);
    const std::string offer = whole.substr(0, ice);
    std::string connectionOffer;
    if (ice != std::string::npos) {
        connectionOffer = whole.substr(ice + IceWord.size());
        if (connectionOffer.empty()) return std::nullopt;
    }
    std::istringstream words(offer);
    std::string kind, portText;
    if (!(words >> kind >> portText) || kind != "watch") return std::nullopt;
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) return std::nullopt;
    std::vector<uint32_t> offered;
    for (std::string word; words >> word;) {
        in_addr raw{};
        // A seventeenth address, or any word that is not a dotted IPv4 address, rejects the whole
        // offer.
        if (offered.size() == MaxOfferedAddresses || inet_pton(AF_INET, word.c_str(), &raw) != 1) return std::nullopt;
        offered.push_back(ntohl(raw.s_addr));
    }
    if (offered.empty()) return std::nullopt;
    auto mine = [&](auto&& test) {
        return std::find_if(offered.begin(), offered.end(), [&](uint32_t address) {
            return std::any_of(own.begin(), own.end(), [&](const Interface& i) { return test(address, i); });
        });
    };
    const auto port16 = static_cast<uint16_t>(port);
    // An offered address equal to one of ours means the host is this machine, so loopback is
    // called instead.
    if (mine([](uint32_t a, const Interface& i) { return !IsLoopback(a) && a == i.Address; }) != offered.end())
        return Endpoint{Dotted(Loopback), port16, true, connectionOffer};
    const auto near = mine([](uint32_t a, const Interface& i) {
        return !IsLoopback(a) && (a & i.Netmask) == (i.Address & i.Netmask);
    });
    if (near != offered.end()) return Endpoint{Dotted(*near), port16, true, connectionOffer};
    // Otherwise the host's first address is used, marked not near, so the connection offer has to
    // find the path.
    return Endpoint{Dotted(offered.front()), port16, false, connectionOffer};
}

}  // namespace talvara::lobby
