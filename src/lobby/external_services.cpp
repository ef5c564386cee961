/*
 * Reads a server's answer to the services request and builds that request. ReadExternalServices
 * checks that the stanza is a services answer from the expected domain, then keeps the first
 * usable UDP STUN service and the first usable TURN service. An error answer counts as a valid
 * answer that offers no services, which is different from a stanza that is not an answer at all.
 * Each host, port and credential is checked before it is kept.
 */
#include "lobby/external_services.h"

#include <strophe.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace talvara::lobby {
namespace {

// Enough for a few servers of each kind; a longer list is read no further.
constexpr int MaxServicesRead = 16;

std::string Attribute(xmpp_stanza_t* element, const char* name) {
    const char* value = xmpp_stanza_get_attribute(element, name);
    return value ? value : "";
}

// Compares without regard to case and needs equal lengths, because the four-iterator std::equal
// returns false when the lengths differ.
bool SameDomain(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A host name or numeric address, as libnice will resolve it.
bool HostText(const std::string& host) {
    // The colon allows IPv6 address text as well as names and IPv4 numbers.
    return !host.empty() && host.size() <= MaxServiceHostBytes && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':';
    });
}

bool Credential(const std::string& text) {
    return !text.empty() && text.size() <= MaxCredentialBytes &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

std::optional<ExternalService> ReadService(xmpp_stanza_t* element, bool turn) {
    const std::string transport = Attribute(element, "transport");
    // A service with no transport attribute counts as UDP.
    if (!transport.empty() && transport != "udp") return std::nullopt;
    ExternalService service;
    service.Host = Attribute(element, "host");
    if (!HostText(service.Host)) return std::nullopt;
    const std::string port = Attribute(element, "port");
    if (!port.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be a number from 1 to 65535. For example, "3478x" and "0" are
        // refused. Without a port attribute, the default of 3478 stays.
        if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
        service.Port = static_cast<uint16_t>(value);
    }
    // STUN returns here, so its credentials are never read or checked.
    if (!turn) return service;
    service.User = Attribute(element, "username");
    service.Password = Attribute(element, "password");
    if (!Credential(service.User) || !Credential(service.Password)) return std::nullopt;
    return service;
}

}  // namespace

std::optional<ExternalServices> ReadExternalServices(xmpp_stanza_t* stanza, const std::string& server) {
    const char* name = xmpp_stanza_get_name(stanza);
    const char* type = xmpp_stanza_get_type(stanza);
    const char* from = xmpp_stanza_get_from(stanza);
    // A missing sender is accepted. A sender that is present must be the server's domain.
    if (!name || !type || std::string(name) != "iq" || (from && !SameDomain(from, server))) return std::nullopt;
    ExternalServices found;
    // An error answer still yields a value, so the caller stops waiting on a server that offers
    // nothing.
    if (std::string(type) == "error") return found;
    if (std::string(type) != "result") return std::nullopt;
    xmpp_stanza_t* services = xmpp_stanza_get_child_by_name_and_ns(stanza, "services", ExternalServicesNamespace);
    if (!services) return std::nullopt;
    int read = 0;
    // Only service elements count toward the limit of 16. Other children are skipped without being
    // counted.
    for (xmpp_stanza_t* c = xmpp_stanza_get_children(services); c && read < MaxServicesRead; c = xmpp_stanza_get_next(c)) {
        const char* element = xmpp_stanza_get_name(c);
        if (!element || std::string(element) != "service") continue;
        ++read;
        const std::string kind = Attribute(c, "type");
        // A refused service leaves the slot empty, so a later service of the same kind can still
        // fill it.
        if (kind == "stun" && !found.Stun) found.Stun = ReadService(c, false);
        if (kind == "turn" && !found.Turn) found.Turn = ReadService(c, true);
    }
    return found;
}

xmpp_stanza_t* MakeServicesRequest(xmpp_ctx_t* ctx, const std::string& server, const std::string& id) {
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", id.c_str());
    xmpp_stanza_set_to(iq, server.c_str());
    xmpp_stanza_t* services = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(services, "services");
    xmpp_stanza_set_ns(services, ExternalServicesNamespace);
    // With no cloning, the iq takes over the services child, so the caller releases only the iq.
    xmpp_stanza_add_child_ex(iq, services, 0);
    return iq;
}

}  // namespace talvara::lobby
