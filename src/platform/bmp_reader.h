#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/surface.h"

namespace talvara::platform {

// Our own BMP reader: uncompressed 1, 4, 8, 16, 24 and 32-bit pictures, bottom-up or top-down,
// BI_RGB or BI_BITFIELDS. Colours are converted to RGB565 once, by truncation, so colours that
// become 0 are transparent. Anything else, and any picture whose data does not fit the file, is
// refused with a reason; nothing is read outside the bytes given.
struct BmpResult {
    std::optional<Surface> Picture;
    std::string Problem;  // set when Picture is empty
};

constexpr int MaxBmpSide = 16384;

BmpResult DecodeBmp(const uint8_t* data, size_t size, const std::string& name);

// Reads a file and decodes it; a failure throws ErrorReport naming the file and the problem.
Surface LoadBmpFile(const std::string& path);

}  // namespace talvara::platform
