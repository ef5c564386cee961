#pragma once
// A spectator's side of the stream from the host: the handshake and the seal as a player's, then
// each fight's setup, both players' confirmed inputs without a gap, and the fight's end, with how
// far it holds them said back to the host.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/advance.h"
#include "net/datagram_seal.h"
#include "net/watch_packets.h"
#include "net/transport.h"

namespace talvara::net {

class SpectatorLink {
public:
    SpectatorLink(uint64_t buildId, uint64_t dataHash, Transport& transport);

    // Reads what came and answers the host. Once a frame.
    void Service(int64_t nowMs);
    bool Ready() const { return ready_ && problem_.empty(); }
    // Why watching is over; empty while it goes on.
    const std::string& Problem() const { return problem_; }

    // A fight the host started, once, when it is new here.
    std::optional<SetupPacket> TakeSetup() { return std::exchange(unread_, std::nullopt); }
    // The fight the host last started.
    const std::optional<SetupPacket>& Fight() const { return fight_; }
    // The fight's passes whose inputs this side holds, from the first, and the input of one of them.
    int32_t Received() const { return static_cast<int32_t>(player1_.size()); }
    PassInput Input(int32_t pass) const;
    // How the fight ended, once the host has said.
    const std::optional<SpectatorEnd>& End() const { return end_; }
    // Datagrams that were not the host's word.
    uint64_t Dropped() const { return dropped_; }

private:
    void Read(std::span<const uint8_t> bytes);
    void Heard(const SpectatorPacket& packet);
    void Take(const SpectatorInputs& inputs);
    void Send(const SpectatorPacket& packet);
    void Fail(const std::string& problem);

    uint64_t buildId_, dataHash_;
    Transport& transport_;
    DatagramSeal seal_{false};
    bool ready_ = false;  // the host sealed a datagram to us
    std::string problem_;
    std::optional<SetupPacket> fight_, unread_;
    std::vector<uint8_t> player1_, player2_;
    std::optional<SpectatorEnd> end_;
    int64_t nowMs_ = 0;
    std::optional<int64_t> startMs_, lastHeardMs_;
    int64_t lastHelloMs_ = -1000000, lastAckMs_ = -1000000;
    SpectatorAck acked_;
    uint64_t dropped_ = 0;
};

}  // namespace talvara::net
