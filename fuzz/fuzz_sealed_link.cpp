// The session link's authenticated reader, from the peer's side of a finished handshake: any run of
// datagrams, sent bare, sealed by the peer, sealed and then altered, or sealed ones sent again. A
// datagram that was altered or repeated is never taken, and nothing crashes.
#include <cstdlib>
#include <deque>

#include "net/datagram_seal.h"
#include "net/session_link.h"

namespace {
using namespace talvara::net;

class Feed final : public Transport {
public:
    void Send(std::span<const uint8_t> datagram) override { sent.emplace_back(datagram.begin(), datagram.end()); }
    std::optional<std::vector<uint8_t>> Receive() override {
        if (queue.empty()) return std::nullopt;
        std::vector<uint8_t> next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    std::deque<std::vector<uint8_t>> queue, sent;
};

uint64_t Unsealed(const SessionLink& link) {
    return link.Drops().ByReason[static_cast<size_t>(DropReason::Unsealed)];
}
}  // namespace

// The first byte picks the side; then each datagram is a mode byte, a length byte and that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool host = data[0] & 1;
    Feed feed;
    SessionLink link(LinkConfig{host, 0, 0}, feed);
    DatagramSeal peer(!host);
    link.Service(0);
    DropCounts ignored;
    const std::vector<uint8_t>& first = feed.sent.front();
    const auto hello = Decode(std::span(first).subspan(1), ignored);
    if (!hello || !peer.Agree(std::get<HelloPacket>(*hello).Key)) abort();
    std::vector<uint8_t> answer = {0};
    for (uint8_t byte : Encode(HelloPacket{ProtocolVersion, 0, 0, 0, true, peer.OwnKey()})) answer.push_back(byte);
    feed.queue.push_back(answer);
    link.Service(1);
    if (!link.Ready()) abort();

    std::vector<std::vector<uint8_t>> sealed;
    int64_t now = 1;
    for (size_t at = 1; at + 2 <= size;) {
        const uint8_t mode = data[at] % 4;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const std::vector<uint8_t> body(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        const uint64_t unsealedBefore = Unsealed(link);
        bool refused = true;
        if (mode == 0) {
            feed.queue.push_back(body);
        } else if (mode == 1) {
            sealed.push_back(peer.Seal(body));
            feed.queue.push_back(sealed.back());
            refused = false;
        } else if (mode == 2) {
            std::vector<uint8_t> altered = peer.Seal(body);
            altered[length % altered.size()] ^= 1 + (length & 0x7F);
            feed.queue.push_back(altered);
        } else if (!sealed.empty()) {
            feed.queue.push_back(sealed[length % sealed.size()]);
        } else {
            continue;
        }
        link.Service(now += 10);
        if (!link.Problem().empty()) break;
        if (refused && Unsealed(link) != unsealedBefore + 1) abort();
    }
    return 0;
}
