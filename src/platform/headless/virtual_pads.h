#pragma once
#include <vector>

#include "platform/pads.h"
#include "platform/script.h"

namespace talvara::platform {

// The headless driver's pads (--pads N), driven by "pad K ..." script lines. Pad K is named
// "Virtual pad K" with id "virtual-K"; plugged in again it is a new instance, centred, no button held.
class VirtualPads : public PadPort {
public:
    explicit VirtualPads(int count);
    // A "pad" script event; throws UsageError for a pad beyond the count.
    void Apply(const ScriptEvent& event);

    std::vector<PadInfo> Connected() override;
    bool Read(int instance, PadState& state) override;

private:
    struct Pad {
        PadInfo Info;
        PadState State;
        bool Plugged = true;
    };
    std::vector<Pad> pads_;
    int nextInstance_ = 1;
};

}  // namespace talvara::platform
