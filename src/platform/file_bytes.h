#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvara::platform {
// The whole content of a file; throws ErrorReport naming the file when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
}  // namespace talvara::platform
