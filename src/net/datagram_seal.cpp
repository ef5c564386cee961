/*
 * Seals and opens datagrams with libsodium. The constructor makes a key pair, and Agree derives
 * the two direction keys once from the peer's public key. Seal appends an increasing sequence
 * number and a ChaCha20-Poly1305 tag that authenticates without encrypting. Open checks the number
 * against a 64-bit replay window and then the tag before giving back the datagram. Open refuses
 * everything until Agree has succeeded.
 */
#include "net/datagram_seal.h"

#include <sodium.h>

#include <stdexcept>

namespace talvara::net {
namespace {
// Ties the header's sizes to libsodium's, so a mismatch stops the build.
static_assert(PublicKeyBytes == crypto_kx_PUBLICKEYBYTES);
static_assert(SealBytes == 8 + crypto_aead_chacha20poly1305_ietf_ABYTES);
constexpr size_t NumberBytes = 8;
constexpr uint64_t WindowBits = 64;

void StartSodium() {
    // sodium_init runs only once; if it fails, this call and every later one throws.
    static const bool started = sodium_init() >= 0;
    if (!started) throw std::runtime_error("the cryptography library could not be started");
}

std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> Nonce(uint64_t number) {
    // The 12-byte nonce holds the sequence number little-endian in its first eight bytes, with
    // zeros after. Each number is used only once per key, because Seal never repeats one.
    std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> nonce{};
    for (size_t i = 0; i < NumberBytes; ++i) nonce[i] = static_cast<uint8_t>(number >> (8 * i));
    return nonce;
}
}  // namespace

DatagramSeal::DatagramSeal(bool host) : host_(host) {
    StartSodium();
    crypto_kx_keypair(publicKey_.data(), secretKey_.data());
}

DatagramSeal::~DatagramSeal() {
    // sodium_memzero wipes the secret key and both session keys when the seal goes.
    sodium_memzero(secretKey_.data(), secretKey_.size());
    sodium_memzero(receiveKey_.data(), receiveKey_.size());
    sodium_memzero(sendKey_.data(), sendKey_.size());
}

bool DatagramSeal::Agree(const PublicKey& peerKey) {
    // A repeated hello with the same key is accepted; a different key after agreement is refused
    // without touching the keys.
    if (agreed_) return peerKey == peerKey_;
    // The host takes the server side and the joiner the client side, so the host's send key equals
    // the joiner's receive key, and the other way round.
    const int result =
        host_ ? crypto_kx_server_session_keys(receiveKey_.data(), sendKey_.data(), publicKey_.data(),
                                              secretKey_.data(), peerKey.data())
              : crypto_kx_client_session_keys(receiveKey_.data(), sendKey_.data(), publicKey_.data(),
                                              secretKey_.data(), peerKey.data());
    if (result != 0) return false;
    peerKey_ = peerKey;
    agreed_ = true;
    return true;
}

std::vector<uint8_t> DatagramSeal::Seal(std::span<const uint8_t> datagram) {
    // Numbers start at 1, which is why Open refuses 0.
    const uint64_t number = ++sent_;
    std::vector<uint8_t> sealed(datagram.begin(), datagram.end());
    for (size_t i = 0; i < NumberBytes; ++i) sealed.push_back(static_cast<uint8_t>(number >> (8 * i)));
    // The tag covers the datagram and its number, which are sent in the clear.
    std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_ABYTES> tag{};
    uint8_t nothing = 0;  // no message is encrypted; the library still wants somewhere to put it
    crypto_aead_chacha20poly1305_ietf_encrypt_detached(&nothing, tag.data(), nullptr, &nothing, 0, sealed.data(),
                                                       sealed.size(), nullptr, Nonce(number).data(),
                                                       sendKey_.data());
    sealed.insert(sealed.end(), tag.begin(), tag.end());
    return sealed;
}

std::optional<std::vector<uint8_t>> DatagramSeal::Open(std::span<const uint8_t> sealed) {
    if (!agreed_ || sealed.size() < SealBytes) return std::nullopt;
    const std::span<const uint8_t> covered = sealed.first(sealed.size() - crypto_aead_chacha20poly1305_ietf_ABYTES);
    const std::span<const uint8_t> tag = sealed.last(crypto_aead_chacha20poly1305_ietf_ABYTES);
    uint64_t number = 0;
    // The number is the eight bytes just before the tag, little-endian as Seal wrote them.
    for (size_t i = 0; i < NumberBytes; ++i) number |= uint64_t(covered[covered.size() - NumberBytes + i]) << (8 * i);
    // Too old to tell, or seen: refused before the tag is even checked.
    if (number == 0 || number + WindowBits <= highest_) return std::nullopt;
    // Bit k of seenBelow_ stands for highest_ minus k. Example: with highest_ at 100, number 36 is
    // refused (36 + 64 <= 100), and number 97 is checked against bit 3.
    if (number <= highest_ && (seenBelow_ >> (highest_ - number)) & 1) return std::nullopt;
    uint8_t nothing = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt_detached(&nothing, nullptr, &nothing, 0, tag.data(), covered.data(),
                                                           covered.size(), Nonce(number).data(),
                                                           receiveKey_.data()) != 0)
        return std::nullopt;
    // The window moves only after the tag checks out, so a forged datagram cannot shift it.
    // Example: with highest_ at 100, number 103 shifts the bits up by 3. A jump of 64 or more
    // clears them, since a shift that wide is not defined for a 64-bit value.
    if (number > highest_) {
        const uint64_t shift = number - highest_;
        seenBelow_ = shift >= WindowBits ? 0 : seenBelow_ << shift;
        highest_ = number;
    }
    seenBelow_ |= uint64_t(1) << (highest_ - number);
    ++opened_;
    // The sequence number is cut off here; the tag already lies outside covered.
    return std::vector<uint8_t>(covered.begin(), covered.end() - NumberBytes);
}

}  // namespace talvara::net
