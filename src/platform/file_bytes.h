#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talvara::platform {
// The whole content of a file; throws ErrorReport naming the file when it cannot be read, is no
// plain file (a folder, a pipe that would never end) or is larger than `maxBytes`.
std::vector<uint8_t> ReadFileBytes(const std::string& path, size_t maxBytes = SIZE_MAX);
}  // namespace talvara::platform
