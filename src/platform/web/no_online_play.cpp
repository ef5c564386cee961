// Browsers have no UDP: the page's game has no transport and so never seals a datagram. Starting
// an online session fails with a message the online screen shows.
#include "net/datagram_seal.h"
#include "net/enet_transport.h"
#include "net/online_available.h"
#include "platform/web/needs_desktop.h"

namespace talvara::net {

using web::NeedsDesktop;

bool OnlinePlayAvailable() { return false; }

std::unique_ptr<EnetTransport> EnetTransport::Host(uint16_t) { throw NetError(NeedsDesktop); }
std::unique_ptr<EnetTransport> EnetTransport::Join(const std::string&, uint16_t) { throw NetError(NeedsDesktop); }
std::unique_ptr<EnetTransport> EnetTransport::Watch(const std::string&, uint16_t) { throw NetError(NeedsDesktop); }
EnetTransport::~EnetTransport() = default;
void EnetTransport::Service(uint32_t) {}
uint16_t EnetTransport::Port() const { return 0; }
std::string EnetTransport::PeerName() const { return {}; }
uint64_t EnetTransport::DatagramsSent() const { return 0; }
uint64_t EnetTransport::WireBytesSent() const { return 0; }
void EnetTransport::KeepPeer() {}
void EnetTransport::DropPeer() {}
void EnetTransport::Send(std::span<const uint8_t>) {}
std::optional<std::vector<uint8_t>> EnetTransport::Receive() { return std::nullopt; }

DatagramSeal::DatagramSeal(bool host) : host_(host) {}
DatagramSeal::~DatagramSeal() = default;
bool DatagramSeal::Agree(const PublicKey&) { return false; }
std::vector<uint8_t> DatagramSeal::Seal(std::span<const uint8_t>) { return {}; }
std::optional<std::vector<uint8_t>> DatagramSeal::Open(std::span<const uint8_t>) { return std::nullopt; }

}  // namespace talvara::net
