#pragma once
// The labels that say what a training session is doing while it does it (recording, playing a slot
// back, slowed down or stopped, the player's keys delayed), each a small plaque in the option
// screens' colours, drawn through the fight's own blitter.
#include <map>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace talvara {

class StateLabels {
public:
    struct Placed {
        const platform::Surface* Picture;
        int X, Y;
    };
    // The plaques of `texts`, side by side and centred under the power bars. The pictures last until
    // the next call.
    std::vector<Placed> Place(const std::vector<std::string>& texts);

private:
    const platform::Surface& Plaque(const std::string& text);
    std::map<std::string, platform::Surface> plaques_;  // each text rendered once while it lasts
};

}  // namespace talvara
