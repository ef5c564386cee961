#pragma once
// The host's side of its spectators: each shakes hands and seals its datagrams as a player does,
// and is then sent the fight's setup, both players' confirmed inputs and the fight's end, from
// wherever it says it holds them. The host never waits for a spectator: what goes to each is
// bounded per service, and one who falls silent is dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/advance.h"
#include "net/datagram_seal.h"
#include "net/watch_packets.h"
#include "net/watch_wire.h"

namespace talvara::net {

class RollbackSession;

struct SpectatorNews {
    enum class Kind { Joined, Left } What;
    uint32_t Spectator = 0;
    std::string Why;  // for one who left
};

class SpectatorHub {
public:
    SpectatorHub(uint64_t buildId, uint64_t dataHash, SpectatorWire& wire);
    ~SpectatorHub();

    // Reads what the spectators said and sends each what it lacks. Once a frame, fights included.
    void Service(int64_t nowMs);
    // The host starts a fight, takes its confirmed passes as they come, and ends it.
    void StartFight(const SetupPacket& setup);
    void Feed(const RollbackSession& session);
    // The fight's next confirmed pass.
    void Add(const PassInput& input);
    void EndFight(uint32_t passes, uint64_t checksum);

    // Spectators who have shaken hands.
    int Watching() const;
    std::vector<SpectatorNews> TakeNews();
    // Datagrams that were not a spectator's word: unsealed after the handshake, or no packet at all.
    uint64_t Dropped() const { return dropped_; }

private:
    struct Spectator;
    void Read(Spectator& spectator, std::span<const uint8_t> bytes);
    void Handshake(Spectator& spectator, std::span<const uint8_t> bytes);
    void Heard(Spectator& spectator, const SpectatorPacket& packet);
    void SendWhatItLacks(Spectator& spectator);
    void SendInputs(Spectator& spectator);
    void Send(Spectator& spectator, const SpectatorPacket& packet);
    void Drop(Spectator& spectator, const std::string& why);
    void Follow(const std::vector<uint32_t>& connected);

    uint64_t buildId_, dataHash_;
    SpectatorWire& wire_;
    std::vector<std::unique_ptr<Spectator>> spectators_;
    std::optional<SetupPacket> setup_;
    std::vector<uint8_t> player1_, player2_;  // the fight's confirmed controls, by pass
    std::optional<SpectatorEnd> end_;
    std::vector<SpectatorNews> news_;
    int64_t nowMs_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace talvara::net
