#pragma once
// The traversal's `net` events: traced with their fields, and reached by scripts waiting on them.
#include <string>
#include <utility>
#include <vector>

namespace talvara::net::traversal {

using NewsFields = std::vector<std::pair<std::string, std::string>>;
// Also said on stderr when `loud`: a problem the player must read.
void Announce(const char* kind, const std::string& message, const NewsFields& fields = {}, bool loud = false);

}  // namespace talvara::net::traversal
