#pragma once
// Every datagram of a session proves that it comes from the machine that shook hands. Each side
// makes a key pair for the session and sends the public half in its hello; both then derive a key
// for each way (libsodium's key exchange). A sealed datagram carries its sequence number and an
// authentication tag over that number and the datagram, so a stranger can neither forge one nor
// send an old one again.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/packets.h"

namespace talvara::net {

// What a seal adds to a datagram: the sequence number and the tag.
constexpr size_t SealBytes = 8 + 16;

class DatagramSeal {
public:
    // The host and the one who joins take the two ends of the exchange.
    explicit DatagramSeal(bool host);
    ~DatagramSeal();
    DatagramSeal(const DatagramSeal&) = delete;
    DatagramSeal& operator=(const DatagramSeal&) = delete;

    const PublicKey& OwnKey() const { return publicKey_; }
    // Derives both ways' keys from the peer's public key, once; false if the key is unusable or
    // another was agreed already.
    bool Agree(const PublicKey& peerKey);
    bool Agreed() const { return agreed_; }

    std::vector<uint8_t> Seal(std::span<const uint8_t> datagram);
    // The datagram inside, when the peer sealed it and it is not one seen before.
    std::optional<std::vector<uint8_t>> Open(std::span<const uint8_t> sealed);
    // The share of the peer's sealed datagrams that never came, from the numbers of those that did.
    double Loss() const { return highest_ == 0 ? 0 : 1 - double(opened_) / double(highest_); }

private:
    bool host_;
    PublicKey publicKey_{}, peerKey_{};
    std::array<uint8_t, 32> secretKey_{}, receiveKey_{}, sendKey_{};
    bool agreed_ = false;
    uint64_t sent_ = 0;
    // Sequence numbers seen: the highest, and a bit for each of the 64 below it, since datagrams
    // may come out of order.
    uint64_t highest_ = 0, seenBelow_ = 0;
    uint64_t opened_ = 0;
};

}  // namespace talvara::net
