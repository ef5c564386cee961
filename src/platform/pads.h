#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvara::platform {

// A pad as the game reads it: the stick and D-pad as one pair of axes in 0..65535 (centre about
// 32767, as the joystick's), and up to 32 buttons, bit b for button b.
struct PadState {
    int32_t X = 32767, Y = 32767;
    uint32_t Buttons = 0;
    bool Pressed(int button) const { return button >= 0 && button < 32 && (Buttons >> button & 1u); }
};

struct PadInfo {
    int Instance = 0;  // for Read; a pad plugged in again gets a new one
    std::string Id;    // the same for every pad of a model
    std::string Name;
};

// Every pad that is plugged in. Plugging in and out may happen at any time.
class PadPort {
public:
    virtual ~PadPort() = default;
    // In plug order.
    virtual std::vector<PadInfo> Connected() = 0;
    // False, leaving `state` as it was, when the pad is gone.
    virtual bool Read(int instance, PadState& state) = 0;
};

// A machine without pads.
class NoPads : public PadPort {
public:
    std::vector<PadInfo> Connected() override { return {}; }
    bool Read(int, PadState&) override { return false; }
};

}  // namespace talvara::platform
