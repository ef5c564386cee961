/*
 * Simulates a fixed set of pads for the headless driver: script pad events change a pad's axes,
 * buttons or plug flag, and the game reads them back through the PadPort interface. Instance
 * numbers come from one counter shared by the constructor and replugging, so every plug-in gets a
 * larger number than any before it.
 */
#include "platform/headless/virtual_pads.h"

#include <algorithm>

namespace talvara::platform {

VirtualPads::VirtualPads(int count) {
    for (int k = 1; k <= count; ++k)
        pads_.push_back(
            {{nextInstance_++, "virtual-" + std::to_string(k), "Virtual pad " + std::to_string(k)}, {}});
}

void VirtualPads::Apply(const ScriptEvent& e) {
    // Only the upper bound is checked here because the script parser already refuses pad numbers
    // below 1; with --pads 2, "pad 3 ..." throws.
    if (e.Pad > static_cast<int>(pads_.size()))
        throw UsageError("script line " + std::to_string(e.Line) + ": no pad " + std::to_string(e.Pad) +
                         " (--pads " + std::to_string(pads_.size()) + ")");
    Pad& pad = pads_[e.Pad - 1];
    if (e.PadAction == "unplug") {
        pad.Plugged = false;
    } else if (e.PadAction == "plug") {
        if (pad.Plugged) return;
        // Rebuilding the pad gives it a fresh instance and a default state, so buttons held and
        // axes moved before the unplug are gone.
        pad = {{nextInstance_++, pad.Info.Id, pad.Info.Name}, {}};
    } else if (e.PadAction == "axis") {
        (e.Index == 0 ? pad.State.X : pad.State.Y) = e.Value;
    } else {
        // For example, button 3 with value 1 sets bit 8, and value 0 clears it.
        const uint32_t bit = 1u << e.Index;
        pad.State.Buttons = e.Value ? pad.State.Buttons | bit : pad.State.Buttons & ~bit;
    }
}

std::vector<PadInfo> VirtualPads::Connected() {
    std::vector<PadInfo> connected;
    for (const Pad& pad : pads_)
        if (pad.Plugged) connected.push_back(pad.Info);
    // Sorting by instance gives plug order, since each plug takes the next number.
    std::sort(connected.begin(), connected.end(),
              [](const PadInfo& a, const PadInfo& b) { return a.Instance < b.Instance; });
    return connected;
}

bool VirtualPads::Read(int instance, PadState& state) {
    for (const Pad& pad : pads_) {
        if (pad.Plugged && pad.Info.Instance == instance) {
            state = pad.State;
            return true;
        }
    }
    return false;
}

}  // namespace talvara::platform
