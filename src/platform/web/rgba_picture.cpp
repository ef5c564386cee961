#include "platform/web/rgba_picture.h"

#include <array>

namespace talvara::platform::web {
namespace {

// RGBA in memory order (little-endian words): red in the low byte, opaque alpha on top.
const std::array<uint32_t, 65536>& Widened() {
    static const auto table = [] {
        std::array<uint32_t, 65536> t{};
        for (uint32_t p = 0; p < t.size(); ++p) {
            const uint32_t r = ((p >> 11) & 31) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
            t[p] = r | g << 8 | b << 16 | 0xFF000000u;
        }
        return t;
    }();
    return table;
}

}  // namespace

const std::vector<uint32_t>& RgbaPicture::From(const Surface& frame) {
    const auto& widened = Widened();
    const std::vector<uint16_t>& source = frame.Pixels();
    pixels_.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) pixels_[i] = widened[source[i]];
    return pixels_;
}

}  // namespace talvara::platform::web
