#pragma once
#include "platform/pads.h"

namespace talvara::platform::web {

// Pads through the browser's Gamepad API. A pad with the standard mapping reads as the desktop
// reads a game controller (the same button numbers, the D-pad over the left stick); any other pad
// gives its first two axes and its buttons in the browser's order. Browsers show pads only once a
// button has been pressed on the page.
class WebPads : public PadPort {
public:
    std::vector<PadInfo> Connected() override;
    bool Read(int instance, PadState& state) override;
};

}  // namespace talvara::platform::web
