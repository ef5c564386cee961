#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace talvara::platform::web {

// The frame as the canvas takes it: each RGB565 pixel widened to 8 bits a channel the way the
// desktop's screenshots widen it, so that a page's screenshot equals the desktop's pixel for pixel.
class RgbaPicture {
public:
    const std::vector<uint32_t>& From(const Surface& frame);

private:
    std::vector<uint32_t> pixels_;
};

}  // namespace talvara::platform::web
