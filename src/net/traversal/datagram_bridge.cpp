#include "net/traversal/datagram_bridge.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/enet_transport.h"

namespace talvara::net::traversal {
namespace {

constexpr size_t LargestDatagram = 2048;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

DatagramBridge::DatagramBridge() {
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose; getsockname below reads back the port it gave.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket_ >= 0) close(socket_);
        throw NetError("the network could not be started");
    }
    port_ = ntohs(address.sin_port);
}

DatagramBridge::~DatagramBridge() {
    close(socket_);
}

void DatagramBridge::Pump(IceAgent& agent) {
    uint8_t buffer[LargestDatagram];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // The loop ends when recvfrom returns -1, which on this nonblocking socket happens once
    // nothing is waiting. `length` is reset each turn because recvfrom overwrites it. A datagram
    // longer than the buffer arrives cut short.
    for (ssize_t size; (size = recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                                        &length)) >= 0;
         length = sizeof from) {
        // Another program on this machine has no say in the session.
        if (from.sin_addr.s_addr != htonl(INADDR_LOOPBACK) || ntohs(from.sin_port) != gamePort_) continue;
        agent.Send({buffer, static_cast<size_t>(size)});
        bytesSent_ += static_cast<uint64_t>(size);
        ++datagrams_;
    }
    const sockaddr_in game = Loopback(gamePort_);
    while (std::optional<std::vector<uint8_t>> datagram = agent.Receive()) {
        // Taking the datagram before skipping still drains the agent's queue, so it cannot fill
        // while no game port is set.
        if (!gamePort_) continue;
        sendto(socket_, datagram->data(), datagram->size(), 0, reinterpret_cast<const sockaddr*>(&game), sizeof game);
        bytesReceived_ += datagram->size();
        ++datagrams_;
    }
}

}  // namespace talvara::net::traversal
