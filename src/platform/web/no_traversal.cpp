// Browsers have neither ICE over UDP nor a router to ask for a port: the page's traversal fails at
// its start, before any socket, with the message the online screen shows.
#include "net/enet_transport.h"
#include "net/traversal/ice_agent.h"
#include "net/traversal/port_mapping.h"
#include "platform/web/needs_desktop.h"

namespace talvara::net::traversal {

IceAgent::IceAgent(bool, const IceServers&) { throw NetError(web::NeedsDesktop); }
IceAgent::~IceAgent() = default;
void IceAgent::Service() {}
uint16_t IceAgent::HostPort() const { return 0; }
ConnectionOffer IceAgent::LocalOffer(bool answer, const std::optional<Candidate>&) const { return {answer, {}, {}, {}}; }
bool IceAgent::Has(CandidateKind) const { return false; }
void IceAgent::SetRemote(const ConnectionOffer&) {}
void IceAgent::Send(std::span<const uint8_t>) {}
std::optional<std::vector<uint8_t>> IceAgent::Receive() { return std::nullopt; }
std::optional<IceAgent::Pair> IceAgent::Selected() const { return std::nullopt; }

std::unique_ptr<PortMapping> PortMapping::Ask(uint16_t) { return nullptr; }
PortMapping::~PortMapping() = default;

}  // namespace talvara::net::traversal
