#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace talvara::staff {

// The credits as one tall picture on black that scrolls up the screen: the game's name, the nine
// fighters with their portraits, the team and the thanks.
class CreditsRoll {
public:
    CreditsRoll();
    // Scrolled `ms` after the start; false once the last line has left the screen.
    bool Compose(int64_t ms, platform::Surface& frame) const;

private:
    platform::Surface roll_;
};

}  // namespace talvara::staff
