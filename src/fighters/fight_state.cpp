/*
 * Encodes a fighter's flags for traces and recordings, paces the pass timers, draws from the
 * fight's generator and puts both fighters back at their start places.
 */
#include "fighters/fight_state.h"

namespace talvara {

std::string ControlFlags::Letters() const {
    std::string letters;
    if (Left) letters += 'L';
    if (Right) letters += 'R';
    if (Up) letters += 'U';
    if (Down) letters += 'D';
    if (Punch) letters += 'P';
    if (Kick) letters += 'K';
    return letters;
}

uint8_t ControlFlags::Bits() const {
    // For example, Right and Kick held give 2 | 32 = 34; FromBits reads the same bits back.
    return static_cast<uint8_t>(Left | Right << 1 | Up << 2 | Down << 3 | Punch << 4 | Kick << 5);
}

ControlFlags ControlFlags::FromBits(uint8_t bits) {
    ControlFlags f;
    f.Left = bits & 1;
    f.Right = bits & 2;
    f.Up = bits & 4;
    f.Down = bits & 8;
    f.Punch = bits & 16;
    f.Kick = bits & 32;
    return f;
}

void PassTimer::Start(int64_t nowMs) {
    if (Running) return;
    Running = true;
    DueMs = nowMs + IntervalMs;
}

bool PassTimer::TakeTick(int64_t nowMs) {
    if (!Running || DueMs > nowMs) return false;
    const int64_t late = nowMs - DueMs;
    // With IntervalMs 1000, DueMs 5000 and nowMs 7300, late is 2300 and DueMs becomes 8000: one
    // tick is taken and the ticks due at 6000 and 7000 are dropped.
    DueMs += (late / IntervalMs + 1) * IntervalMs;
    return true;
}

double FightRandom::Next() {
    ++Draws;
    // The top 24 of the engine's 32 bits, divided by 2^24, give a value in [0, 1).
    return static_cast<double>(Engine() >> 8) / 16777216.0;
}

void FightRandom::Reseed(uint32_t seed) {
    Restore(seed, 0);
}

void FightRandom::Restore(uint32_t seed, uint64_t draws) {
    Seed = seed;
    Draws = draws;
    Engine.seed(seed);
    Engine.discard(draws);
}

void FightState::ResetFighters() {
    Player1 = Fighter{};
    Player1.X = 50;
    Player1.ProjectileX = -100;
    Player1.IdlePose = false;
    Player2 = Fighter{};
    Player2.X = 480;
    Player2.ProjectileX = 700;
    Player2.IdlePose = true;
    Player1Damage = Player2Damage = 1;
    StageScroll = 80;
    BackdropScroll = 40;
    CloudScroll = 1;
    CloudTick = 0;
    KickHoldCount = 0;
}

}  // namespace talvara
