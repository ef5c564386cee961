/*
 * Maps a side's keys onto its flags and applies key and device events to the flags it holds
 * between passes.
 */
#include "fight/control_source.h"

namespace talvara {

bool* ControlSource::Flag(ControlFlags& f, int code) const {
    // The order matches the first six entries of the key set; the first matching key wins.
    bool* const flags[] = {&f.Left, &f.Right, &f.Up, &f.Down, &f.Punch, &f.Kick};
    for (int i = 0; i < 6; ++i)
        if (keys_.Keys[i] == code) return flags[i];
    return nullptr;
}

bool ControlSource::OwnsKey(int code) const {
    ControlFlags any;
    return Flag(any, code) != nullptr;
}

bool ControlSource::IsPauseKey(int code) const {
    return keys_.Keys[int(settings::Control::Pause)] == code;
}

void ControlSource::StartFrom(const ControlFlags& leftByPass, bool inPlay) {
    held_ = leftByPass;
    TakeRead(inPlay);
}

void ControlSource::KeyDown(int code, bool inPlay) {
    // Out of play any key, even another side's, clears every flag; in play only an own key reaches
    // Press, which does nothing unless a subclass overrides it.
    if (!inPlay) return held_.Clear();
    if (bool* flag = Flag(held_, code)) Press(*flag);
}

void ControlSource::KeyUp(int code) {
    if (bool* flag = Flag(held_, code)) *flag = false;
}

void ControlSource::TakeRead(bool inPlay) {
    if (inPlay) Over(held_);
}

std::unique_ptr<ControlSource> ControlSourceFor(int player, PlayerDevice device,
                                                const settings::PlayerControls& keys, const PadSeats& pads,
                                                const RemotePlayer* remote) {
    if (device == PlayerDevice::Network) return NetworkControls(remote);
    if (device == PlayerDevice::Computer) return ComputerControls(keys);
    if (device == PlayerDevice::Joystick) return JoystickControls(keys);
    // A keyboard side whose player chose a pad reads the pad instead.
    if (keys.Pad) return PadControls(keys, pads, player);
    return KeyboardControls(keys);
}

}  // namespace talvara
