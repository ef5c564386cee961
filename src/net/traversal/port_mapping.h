#pragma once
// A port on the home router forwarded to this machine, asked for through UPnP-IGD (miniupnpc) or,
// when no IGD answers, NAT-PMP (libnatpmp), and given back when the session ends.
#include <cstdint>
#include <memory>
#include <string>

namespace talvara::net::traversal {

class PortMapping {
public:
    // Asks the router on this network to forward UDP `port` from outside; nothing if none would.
    // Blocks for up to about three seconds, so it runs beside the game, never in its loop.
    static std::unique_ptr<PortMapping> Ask(uint16_t port);
    // Removes the mapping from the router.
    ~PortMapping();
    PortMapping(const PortMapping&) = delete;
    PortMapping& operator=(const PortMapping&) = delete;

    const std::string& Method() const { return method_; }  // "UPnP" or "NAT-PMP"
    const std::string& ExternalAddress() const { return externalAddress_; }
    uint16_t ExternalPort() const { return externalPort_; }

private:
    PortMapping() = default;
    static std::unique_ptr<PortMapping> AskUpnp(uint16_t port);
    static std::unique_ptr<PortMapping> AskNatPmp(uint16_t port);

    std::string method_, externalAddress_;
    uint16_t externalPort_ = 0, internalPort_ = 0;
    std::string controlUrl_, serviceType_;  // UPnP's, to remove it
};

}  // namespace talvara::net::traversal
