#pragma once
// The spectators' side of a host's connection, apart from the one player: each spectator is known
// by a number while it is connected. What arrives from one is only bytes, unread, at most a
// bounded queue of them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace talvara::net {

class SpectatorWire {
public:
    struct Datagram {
        uint32_t Spectator = 0;
        std::vector<uint8_t> Bytes;
    };
    virtual ~SpectatorWire() = default;
    virtual std::optional<Datagram> ReceiveFromSpectator() = 0;
    virtual void SendToSpectator(uint32_t spectator, std::span<const uint8_t> datagram) = 0;
    // The spectator goes: it is told, and nothing of it arrives any more.
    virtual void DropSpectator(uint32_t spectator) = 0;
    // Those connected now, oldest first.
    virtual std::vector<uint32_t> Spectators() const = 0;
};

}  // namespace talvara::net
