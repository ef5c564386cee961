/*
 * Asks the home router to forward a UDP port, first through UPnP discovery and then through
 * NAT-PMP, and removes the mapping in the destructor by whichever method granted it. A UPnP
 * mapping keeps the control URL and service type so the destructor can delete it by external port.
 * A NAT-PMP mapping keeps the internal port, which its removal request is keyed on. Discovery
 * waits one second, and each NAT-PMP answer at most 1.5 seconds.
 */
#include "net/traversal/port_mapping.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>

namespace talvara::net::traversal {
namespace {

constexpr int UpnpDiscoverMs = 1000;
constexpr auto NatPmpPatience = std::chrono::milliseconds(1500);
// Renewed by nobody: a game that dies leaves a mapping that lapses within the hour.
constexpr int LeaseSeconds = 3600;
constexpr const char* Description = "Talvara online session";

// One NAT-PMP request and its answer, within the patience; libnatpmp's own retries would last a minute.
bool NatPmpAnswer(natpmp_t& nat, natpmpresp_t& response) {
    const auto until = std::chrono::steady_clock::now() + NatPmpPatience;
    int result = NATPMP_TRYAGAIN;
    while (result == NATPMP_TRYAGAIN && std::chrono::steady_clock::now() < until) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(nat.s, &readable);
        timeval wait{};
        getnatpmprequesttimeout(&nat, &wait);
        // select sleeps until the socket is readable or libnatpmp's retry timeout passes, so the
        // next call can resend on its schedule; the deadline above caps the whole wait at 1.5
        // seconds.
        select(nat.s + 1, &readable, nullptr, nullptr, &wait);
        result = readnatpmpresponseorretry(&nat, &response);
    }
    // A non-negative result is an answer; NATPMP_TRYAGAIN still pending at the deadline, or any
    // error, counts as none.
    return result >= 0;
}

}  // namespace

std::unique_ptr<PortMapping> PortMapping::Ask(uint16_t port) {
    // NAT-PMP is tried only when UPnP gives nothing, so a failed UPnP attempt adds its discovery
    // time before NAT-PMP starts.
    if (auto mapping = AskUpnp(port)) return mapping;
    return AskNatPmp(port);
}

std::unique_ptr<PortMapping> PortMapping::AskUpnp(uint16_t port) {
    int error = 0;
    // Waits 1000 ms for answers, on any local port, IPv4 only, with a multicast TTL of 2.
    UPNPDev* devices = upnpDiscover(UpnpDiscoverMs, nullptr, nullptr, UPNP_LOCAL_PORT_ANY, 0, 2, &error);
    if (!devices) return nullptr;
    UPNPUrls urls{};
    IGDdatas data{};
    char lanAddress[64] = "";
    const int found = UPNP_GetValidIGD(devices, &urls, &data, lanAddress, sizeof lanAddress);
    freeUPNPDevlist(devices);
    std::unique_ptr<PortMapping> mapping;
    // 2: an IGD that says it is not connected; routers behind another NAT often do, and forward anyway.
    if (found == 1 || found == 2) {
        char external[40] = "";
        const std::string portText = std::to_string(port);
        if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external) == UPNPCOMMAND_SUCCESS &&
            UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, portText.c_str(), portText.c_str(),
                                lanAddress, Description, "UDP", nullptr,
                                std::to_string(LeaseSeconds).c_str()) == UPNPCOMMAND_SUCCESS) {
            mapping.reset(new PortMapping);
            mapping->method_ = "UPnP";
            mapping->externalAddress_ = external;
            // UPnP maps the same port number outside as inside; NAT-PMP may grant a different
            // public port, so that path reads it from the router's answer.
            mapping->externalPort_ = mapping->internalPort_ = port;
            mapping->controlUrl_ = urls.controlURL;
            mapping->serviceType_ = data.first.servicetype;
        }
    }
    // The URL set is freed for any non-zero result, including a device that was not accepted
    // above.
    if (found != 0) FreeUPNPUrls(&urls);
    return mapping;
}

std::unique_ptr<PortMapping> PortMapping::AskNatPmp(uint16_t port) {
    natpmp_t nat;
    if (initnatpmp(&nat, 0, 0) < 0) return nullptr;
    std::unique_ptr<PortMapping> mapping;
    natpmpresp_t response{};
    if (sendpublicaddressrequest(&nat) >= 0 && NatPmpAnswer(nat, response)) {
        char external[INET_ADDRSTRLEN] = "";
        // The public address is copied out of the first answer before the mapping request reuses
        // `response`.
        inet_ntop(AF_INET, &response.pnu.publicaddress.addr, external, sizeof external);
        if (sendnewportmappingrequest(&nat, NATPMP_PROTOCOL_UDP, port, port, LeaseSeconds) >= 0 &&
            NatPmpAnswer(nat, response)) {
            mapping.reset(new PortMapping);
            mapping->method_ = "NAT-PMP";
            mapping->externalAddress_ = external;
            mapping->internalPort_ = port;
            mapping->externalPort_ = response.pnu.newportmapping.mappedpublicport;
        }
    }
    closenatpmp(&nat);
    return mapping;
}

PortMapping::~PortMapping() {
    // Ask makes only two kinds of mapping, so anything that is not UPnP is treated as NAT-PMP.
    if (method_ == "UPnP") {
        UPNP_DeletePortMapping(controlUrl_.c_str(), serviceType_.c_str(), std::to_string(externalPort_).c_str(), "UDP",
                               nullptr);
        return;
    }
    natpmp_t nat;
    // Removal opens a fresh NAT-PMP handle; if that fails, the mapping stays until its one-hour
    // lease lapses.
    if (initnatpmp(&nat, 0, 0) < 0) return;
    natpmpresp_t response{};
    // A lifetime of 0 removes it (RFC 6886).
    if (sendnewportmappingrequest(&nat, NATPMP_PROTOCOL_UDP, internalPort_, 0, 0) >= 0) NatPmpAnswer(nat, response);
    closenatpmp(&nat);
}

}  // namespace talvara::net::traversal
