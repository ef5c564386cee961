#pragma once
#include <cstdint>

#include "platform/font_text.h"
#include "platform/surface.h"

namespace talvara::title {

// The title sequence, frame by frame: the scene rises out of the dark, the name is revealed
// from left to right behind a bright edge, shines once, and all fades out.
class TitleSequence {
public:
    static constexpr int64_t LengthMs = 8000;

    TitleSequence();
    // The picture `ms` after the start.
    void Compose(int64_t ms, platform::Surface& frame) const;

private:
    const platform::Surface& scene_;
    const platform::Surface& name_;
    platform::TextMask prompt_;  // "Press any key", as coverage
};

}  // namespace talvara::title
