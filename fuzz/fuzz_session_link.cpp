// Whatever datagrams reach the session link, in any order and at any pace: it never crashes, never
// hands a fight more than its bounded queue, and never takes the joiner's part on a host.
#include <cstdlib>
#include <deque>

#include "datagram_feed.h"
#include "net/session_link.h"

// The input is a run of datagrams, each a length byte and that many bytes; the first byte picks
// the side and how far the clock moves between them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::net;
    if (size < 1) return 0;
    const bool host = data[0] & 1;
    const int64_t stepMs = data[0] >> 1;
    DatagramFeed feed;
    SessionLink link(LinkConfig{host, 0, 0}, feed);
    int64_t now = 0;
    for (size_t at = 1; at < size;) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        feed.queue.emplace_back(data + at + 1, data + at + 1 + length);
        at += 1 + length;
        link.Service(now += stepMs);
        if (host && link.TakeSetup()) abort();
    }
    size_t queued = 0;
    while (link.Channel().Receive()) ++queued;
    if (queued > 1024) abort();
    return 0;
}
