// Any datagram that reaches the game's port: either dropped with a counted reason, or a packet
// that encodes back to the very same bytes' meaning.
#include <cstdlib>

#include "net/packets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::net;
    DropCounts drops;
    const std::optional<Packet> packet = Decode({data, size}, drops);
    if (packet.has_value() == (drops.Total() == 1)) abort();
    if (!packet) return 0;
    // What decodes must survive its own round trip unchanged (a hello of another version keeps only
    // its version).
    const std::vector<uint8_t> again = Encode(*packet);
    const std::optional<Packet> second = Decode(again, drops);
    if (!second || *second != *packet) abort();
    return 0;
}
