// Any connection offer or answer a player is handed: either refused with a reason, or read into an
// offer that writes back to a line reading the same.
#include <cstdlib>
#include <string_view>

#include "net/traversal/connection_offer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace talvara::net::traversal;
    std::string problem;
    const std::optional<ConnectionOffer> offer =
        ParseOffer(std::string_view(reinterpret_cast<const char*>(data), size), problem);
    if (offer.has_value() == !problem.empty()) abort();
    if (!offer) return 0;
    const std::string line = FormatOffer(*offer);
    if (line.size() > OfferMaxBytes) abort();
    std::string again;
    const std::optional<ConnectionOffer> second = ParseOffer(line, again);
    if (!second || *second != *offer) abort();
    return 0;
}
