#pragma once
// The frame meter: what each fighter does in a pass, and who is free to act first afterwards.
#include <array>
#include <cstdint>

#include "fighters/fight_state.h"

namespace talvara {

enum class MeterPhase : uint8_t { Idle, WindUp, Active, Recovery, Hit, Blocking, Air };
const char* MeterPhaseName(MeterPhase phase);

// The phase of `player`'s pass from its variables before and after it. An attack is active in the
// pass whose hit test looks at its hit moment, winding up before and recovering after.
MeterPhase PhaseOfPass(const Fighter& before, const Fighter& after, int player);

struct FrameMeter {
    std::array<MeterPhase, 2> Phase{MeterPhase::Idle, MeterPhase::Idle};
    // Passes player 1 was free before player 2 once both are idle after an exchange (negative: after).
    int16_t Advantage = 0;
    bool HasAdvantage = false;
    bool InExchange = false;
    std::array<int32_t, 2> FreeSince{0, 0};

    void Add(MeterPhase player1, MeterPhase player2, int32_t pass);
};

}  // namespace talvara
