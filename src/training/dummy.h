#pragma once
// The training dummy: an input source like a keyboard. It only ever produces flags for a pass.
#include <optional>
#include <string>

#include "fighters/fight_state.h"

namespace talvara {

enum class DummyMode : uint8_t {
    Stand,
    Crouch,
    Jump,
    WalkForward,
    WalkBack,
    Block,
    Computer,
    SecondPlayer,
    Playback
};

// The script's and the trace's word for a mode ("stand", "crouch", ...), and back.
const char* DummyModeName(DummyMode mode);
std::optional<DummyMode> DummyModeNamed(const std::string& name);

// The flags of the modes that need no device: `dummyPlayer` is the side the dummy fights on (its
// forward is towards the other fighter). Blocking holds back while the other's projectile flies,
// as holding back is the game's only guard.
ControlFlags DummyFlags(DummyMode mode, const FightState& fight, int dummyPlayer);

}  // namespace talvara
