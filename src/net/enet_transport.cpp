#include "net/enet_transport.h"

#include <enet/enet.h>
#include <linux/sockios.h>
#include <string.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "net/datagram_seal.h"
#include "net/online_available.h"
#include "net/packets.h"
#include "net/watch_packets.h"

namespace talvara::net {
namespace {

// Sent with a refusal, so the refused side can say why.
constexpr uint32_t RefusedBusy = 0x7A1B;
constexpr uint32_t RefusedFull = 0x7A1C;
// Room for callers that never finish connecting, until they are forgotten, besides the real one.
constexpr size_t HostSlots = 16;
// What a host keeps of each spectator's datagrams between two reads: a spectator says little.
constexpr size_t MaxSpectatorArrived = 32;
// A flood beyond this waits in ENet, or is lost; the session resends what matters.
constexpr size_t MaxArrived = 1024;
constexpr int MaxEventsPerService = 4096;
// Datagrams whose arrival is kept for one Service; in a flood, later packets take the Service's time.
constexpr size_t MaxReadKept = 256;
// A wait that seems longer (or below zero) is more likely a step of the wall clock: the datagram is
// then taken as read now, which can only make a round trip longer, never shorter.
constexpr int64_t LongestWaitUs = 1'000'000;

// The transport whose Service is reading, for ENet's callback.
thread_local std::vector<EnetTransport::Read>* reading = nullptr;

int64_t ClockUs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// ENet calls this for every datagram it reads. The system stamped its arrival (on the wall clock),
// which may be most of a frame before Service came round to it; the round trip is timed from there.
int NoteArrival(ENetHost* host, ENetEvent*) {
    if (!reading || reading->size() >= MaxReadKept) return 0;
    // The wall clock first: a pause between the two readings can only make the arrival later.
    const int64_t wallNow = ClockUs(CLOCK_REALTIME);
    int64_t arrived = ClockUs(CLOCK_MONOTONIC);
    timeval stamp{};
    if (ioctl(host->socket, SIOCGSTAMP, &stamp) == 0) {
        const int64_t waited = wallNow - (int64_t(stamp.tv_sec) * 1000000 + stamp.tv_usec);
        if (waited > 0 && waited < LongestWaitUs) arrived -= waited;
    }
    reading->push_back({{host->receivedData, host->receivedData + host->receivedDataLength}, arrived});
    return 0;
}

void StartEnet() {
    static const bool started = [] {
        if (enet_initialize() != 0) throw NetError("the network could not be started");
        std::atexit(enet_deinitialize);
        return true;
    }();
    (void)started;
}

// Every datagram carries a checksum that ENet mixes with the connection's own id, which only the two
// ends know: a stranger who sends ENet's commands from the other player's address (a disconnection,
// a throttle, a hello before the seal) cannot make one that ENet takes.
// ENet's callback also notes when each datagram arrived, from the system's stamps (asked for once
// here, which turns them on).
ENetHost* WithChecksumsAndStamps(ENetHost* host) {
    if (!host) return host;
    host->checksum = enet_crc32;
    host->intercept = NoteArrival;
    timeval stamp{};
    ioctl(host->socket, SIOCGSTAMP, &stamp);
    return host;
}

std::string Name(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

}  // namespace

bool OnlinePlayAvailable() { return true; }

EnetTransport::EnetTransport(ENetHost* host, ENetPeer* peer) : host_(host), peer_(peer) {}

std::unique_ptr<EnetTransport> EnetTransport::Host(uint16_t port) {
    StartEnet();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Room too for the spectators and one more, who is told the match has all it takes.
    ENetHost* host = WithChecksumsAndStamps(enet_host_create(&address, HostSlots + MaxSpectators + 1, 1, 0, 0));
    if (!host) throw NetError("cannot wait for a player on port " + std::to_string(port) + ": it is in use");
    return std::unique_ptr<EnetTransport>(new EnetTransport(host, nullptr));
}

std::unique_ptr<EnetTransport> EnetTransport::Join(const std::string& address, uint16_t port) {
    return Call(address, port, ConnectTag);
}

std::unique_ptr<EnetTransport> EnetTransport::Watch(const std::string& address, uint16_t port) {
    return Call(address, port, WatchTag);
}

std::unique_ptr<EnetTransport> EnetTransport::Call(const std::string& address, uint16_t port, uint32_t tag) {
    StartEnet();
    ENetAddress to{};
    if (enet_address_set_host(&to, address.c_str()) != 0)
        throw NetError("cannot find the address " + address);
    to.port = port;
    ENetHost* host = WithChecksumsAndStamps(enet_host_create(nullptr, 1, 1, 0, 0));
    if (!host) throw NetError("the network could not be started");
    ENetPeer* peer = enet_host_connect(host, &to, 1, tag);
    if (!peer) {
        enet_host_destroy(host);
        throw NetError("cannot call " + address + ":" + std::to_string(port));
    }
    auto transport = std::unique_ptr<EnetTransport>(new EnetTransport(host, peer));
    transport->kept_ = true;  // a joiner has the one host it calls
    transport->watching_ = tag == WatchTag;
    transport->peersTaken_ = 1;
    transport->callingSinceMs_ = enet_time_get();
    return transport;
}

EnetTransport::~EnetTransport() {
    for (const SpectatorPeer& spectator : spectators_) enet_peer_disconnect_now(spectator.Peer, 0);
    if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
}

uint64_t EnetTransport::DatagramsSent() const {
    return host_->totalSentPackets;
}

uint64_t EnetTransport::WireBytesSent() const {
    constexpr uint64_t UdpAndIpv4Bytes = 8 + 20;
    return host_->totalSentData + UdpAndIpv4Bytes * host_->totalSentPackets;
}

uint16_t EnetTransport::Port() const {
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    return bound.port;
}

std::string EnetTransport::PeerName() const {
    return peer_ ? Name(peer_->address) : "";
}

void EnetTransport::Refuse(ENetPeer* peer) {
    ++refused_;
    enet_peer_disconnect(peer, RefusedBusy);
}

void EnetTransport::TakeNextCaller() {
    peer_ = nullptr;
    connected_ = false;
    if (waiting_.empty()) return;
    peer_ = waiting_.front();
    waiting_.pop_front();
    connected_ = true;
    ++peersTaken_;
}

void EnetTransport::KeepPeer() {
    kept_ = true;
    for (ENetPeer* peer : waiting_) Refuse(peer);
    waiting_.clear();
}

void EnetTransport::DropPeer() {
    if (!peer_ || kept_) return;
    enet_peer_disconnect_now(peer_, 0);
    TakeNextCaller();
}

// A caller that stops halfway through ENet's handshake, or does not take its refusal, would hold
// its slot until ENet's own time-out; enough of them would leave none for the real player.
void EnetTransport::ForgetHalfOpen() {
    const uint32_t now = enet_time_get();
    for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
        const bool inUse = peer == peer_ || std::find(waiting_.begin(), waiting_.end(), peer) != waiting_.end() ||
                           SpectatorOf(peer) != spectators_.end();
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || inUse) {
            unfinished_.erase(peer);
            continue;
        }
        auto [at, fresh] = unfinished_.try_emplace(peer, peer->connectID, now);
        if (fresh || at->second.first != peer->connectID) {
            at->second = {peer->connectID, now};
        } else if (now - at->second.second > HalfOpenMs) {
            enet_peer_reset(peer);
            unfinished_.erase(at);
        }
    }
}

void EnetTransport::Service(uint32_t waitMs) {
    read_.clear();
    reading = &read_;
    ENetEvent event;
    for (int i = 0; i < MaxEventsPerService && enet_host_service(host_, &event, i == 0 ? waitMs : 0) > 0;
         ++i) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // ENet's throttle drops unreliable datagrams whenever its round trip rises above its
                // average; the game's are few and small, and every one it drops counts as lost.
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
                if (event.peer == peer_ && !connected_) {
                    connected_ = true;
                    callingSinceMs_.reset();
                } else if (event.data == WatchTag) {
                    TakeSpectator(event.peer);
                } else if (event.data != ConnectTag || kept_ || waiting_.size() >= HostSlots) {
                    Refuse(event.peer);
                } else if (!peer_) {
                    peer_ = event.peer;
                    connected_ = true;
                    ++peersTaken_;
                } else {
                    waiting_.push_back(event.peer);
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (auto spectator = SpectatorOf(event.peer); spectator != spectators_.end()) {
                    if (event.packet->dataLength <= MaxPacketBytes + SealBytes &&
                        spectator->Arrived.size() < MaxSpectatorArrived)
                        spectator->Arrived.emplace_back(event.packet->data,
                                                        event.packet->data + event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                    break;
                }
                // Anything else is dropped here; the session counts what it cannot use.
                // Bytes more than a packet: the session link's channel and the seal.
                if (event.peer == peer_ && connected_ && event.packet->dataLength <= MaxPacketBytes + 1 + SealBytes &&
                    arrived_.size() < MaxArrived)
                    arrived_.push_back({{event.packet->data, event.packet->data + event.packet->dataLength},
                                        ArrivalOf(event.packet->data, event.packet->dataLength)});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                std::erase(waiting_, event.peer);
                std::erase_if(spectators_, [&](const SpectatorPeer& s) { return s.Peer == event.peer; });
                if (event.peer != peer_) break;
                // A caller the session had not kept yet leaves no problem: the next one is taken.
                if (!kept_) {
                    TakeNextCaller();
                    break;
                }
                problem_ = event.data == RefusedBusy ? "the other machine already has a player"
                           : event.data == RefusedFull
                               ? "the match already has " + std::to_string(MaxSpectators) + " spectators, all it takes"
                           : connected_ ? (watching_ ? "the host closed the match" : "the other player disconnected")
                                                     : "no answer from " + Name(peer_->address);
                connected_ = false;
                peer_ = nullptr;
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    reading = nullptr;
    ForgetHalfOpen();
    GiveUpCalling();
}

// ENet notices a call nobody answers only when it would send the call again, 7.5 s after the
// first; the player was promised five. (ENet's own time-outs stay at its defaults: set to five
// seconds they also ended a running fight whenever one of ENet's pings was lost four times over.)
void EnetTransport::GiveUpCalling() {
    if (!callingSinceMs_ || connected_ || !peer_ || enet_time_get() - *callingSinceMs_ < JoinGiveUpMs) return;
    callingSinceMs_.reset();
    problem_ = "no answer from " + Name(peer_->address);
    enet_peer_reset(peer_);
    peer_ = nullptr;
}

// The datagram that carried the packet is the one that holds its bytes.
int64_t EnetTransport::ArrivalOf(const uint8_t* packet, size_t size) const {
    for (const Read& datagram : read_)
        if (memmem(datagram.Bytes.data(), datagram.Bytes.size(), packet, size)) return datagram.ArrivedUs;
    return NowUs();
}

void EnetTransport::Send(std::span<const uint8_t> datagram) {
    if (!peer_ || !connected_) return;
    ENetPacket* packet = enet_packet_create(datagram.data(), datagram.size(), ENET_PACKET_FLAG_UNSEQUENCED);
    if (enet_peer_send(peer_, 0, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

std::optional<std::vector<uint8_t>> EnetTransport::Receive() {
    if (arrived_.empty()) return std::nullopt;
    Read packet = std::move(arrived_.front());
    arrived_.pop_front();
    lastArrivedUs_ = packet.ArrivedUs;
    return std::move(packet.Bytes);
}

}  // namespace talvara::net

namespace talvara::net {

void EnetTransport::TakeSpectator(ENetPeer* peer) {
    if (spectators_.size() >= MaxSpectators) {
        ++spectatorsRefused_;
        enet_peer_disconnect(peer, RefusedFull);
        return;
    }
    spectators_.push_back({++lastSpectator_, peer, {}});
}

std::vector<EnetTransport::SpectatorPeer>::iterator EnetTransport::SpectatorOf(const ENetPeer* peer) {
    return std::find_if(spectators_.begin(), spectators_.end(), [&](const SpectatorPeer& s) { return s.Peer == peer; });
}

std::optional<SpectatorWire::Datagram> EnetTransport::ReceiveFromSpectator() {
    for (SpectatorPeer& spectator : spectators_) {
        if (spectator.Arrived.empty()) continue;
        SpectatorWire::Datagram datagram{spectator.Number, std::move(spectator.Arrived.front())};
        spectator.Arrived.pop_front();
        return datagram;
    }
    return std::nullopt;
}

void EnetTransport::SendToSpectator(uint32_t number, std::span<const uint8_t> datagram) {
    for (const SpectatorPeer& spectator : spectators_) {
        if (spectator.Number != number) continue;
        ENetPacket* packet = enet_packet_create(datagram.data(), datagram.size(), ENET_PACKET_FLAG_UNSEQUENCED);
        if (enet_peer_send(spectator.Peer, 0, packet) != 0) enet_packet_destroy(packet);
        enet_host_flush(host_);
    }
}

void EnetTransport::DropSpectator(uint32_t number) {
    std::erase_if(spectators_, [&](const SpectatorPeer& s) {
        if (s.Number == number) enet_peer_disconnect(s.Peer, 0);
        return s.Number == number;
    });
}

std::vector<uint32_t> EnetTransport::Spectators() const {
    std::vector<uint32_t> numbers;
    for (const SpectatorPeer& spectator : spectators_) numbers.push_back(spectator.Number);
    return numbers;
}

}  // namespace talvara::net
