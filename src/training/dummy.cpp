/*
 * Maps the dummy modes to their script words and back, and builds the held controls of the modes
 * that need no device. Names is indexed by the enum's value, so its order must stay that of
 * DummyMode. DummyFlags turns forward and back into Left or Right by the dummy's side.
 */
#include "training/dummy.h"

#include <array>

namespace talvara {
namespace {
constexpr std::array<const char*, 9> Names = {"stand", "crouch",   "jump",    "forward", "back",
                                              "block", "computer", "player2", "playback"};
}  // namespace

const char* DummyModeName(DummyMode mode) {
    return Names[static_cast<size_t>(mode)];
}

std::optional<DummyMode> DummyModeNamed(const std::string& name) {
    // A linear search for an exact, case-sensitive match; any other word, the empty one too, gives
    // nullopt.
    for (size_t i = 0; i < Names.size(); ++i)
        if (name == Names[i]) return static_cast<DummyMode>(i);
    return std::nullopt;
}

ControlFlags DummyFlags(DummyMode mode, const FightState& fight, int dummyPlayer) {
    ControlFlags flags;
    // On side 2 forward is Left and back is Right; on any other side value they are the other way
    // round.
    bool& forward = dummyPlayer == 2 ? flags.Left : flags.Right;
    bool& back = dummyPlayer == 2 ? flags.Right : flags.Left;
    const Fighter& other = dummyPlayer == 2 ? fight.Player1 : fight.Player2;
    switch (mode) {
        case DummyMode::Crouch:
            flags.Down = true;
            break;
        case DummyMode::Jump:
            flags.Up = true;
            break;
        case DummyMode::WalkForward:
            forward = true;
            break;
        case DummyMode::WalkBack:
            back = true;
            break;
        case DummyMode::Block:
            // Back is held only while the other fighter's projectile is in flight, and released in
            // every other pass.
            back = other.ProjectileInFlight;
            break;
        // Stand and the modes that have their own source return the flags as default-constructed.
        default:
            break;
    }
    return flags;
}

}  // namespace talvara
