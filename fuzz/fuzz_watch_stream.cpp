// Whatever datagrams reach a spectator's link or the host's hub, in any order and at any pace:
// neither crashes, the link only ever holds inputs without a gap, and the hub never takes a
// stranger's word for a spectator's.
#include <cstdlib>
#include <deque>

#include "datagram_feed.h"
#include "net/watcher_hub.h"
#include "net/watcher_link.h"

namespace {
using namespace talvara::net;

class Wire final : public SpectatorWire {
public:
    std::optional<Datagram> ReceiveFromSpectator() override {
        if (queue.empty()) return std::nullopt;
        Datagram next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    void SendToSpectator(uint32_t, std::span<const uint8_t>) override {}
    void DropSpectator(uint32_t spectator) override { std::erase(connected, spectator); }
    std::vector<uint32_t> Spectators() const override { return connected; }
    std::deque<Datagram> queue;
    std::vector<uint32_t> connected{1, 2};
};
}  // namespace

// The input is a run of datagrams, each a length byte and that many bytes; the first byte picks
// how far the clock moves between them. Each goes to the link and, as spectator 1 or 2 by its
// length's lowest bit, to the hub.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int64_t stepMs = data[0];
    DatagramFeed feed;
    SpectatorLink link(1, 2, feed);
    Wire wire;
    SpectatorHub hub(1, 2, wire);
    hub.StartFight(SetupPacket{1, 0, 1, 7});
    int64_t now = 0;
    for (size_t at = 1; at < size;) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        feed.queue.emplace_back(data + at + 1, data + at + 1 + length);
        wire.queue.push_back({uint32_t(1 + (length & 1)), {data + at + 1, data + at + 1 + length}});
        at += 1 + length;
        link.Service(now += stepMs);
        hub.Service(now);
        for (int32_t pass = 0; pass < link.Received(); ++pass) link.Input(pass);
    }
    // Nothing unsealed can finish a handshake: no stranger becomes a spectator.
    if (hub.Watching() != 0 || link.Ready()) abort();
    return 0;
}
