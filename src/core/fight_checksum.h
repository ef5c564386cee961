#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fighters/fight_state.h"

namespace talvara {

// How a pass record shows a field: not at all (the clock, timers, devices and generator), as its value, or
// a flag set as its letters.
enum class Shown : uint8_t { No, Value, Letters };

// The fight state's defined serialisation: every field in a fixed order, by its trace name (prefix and name),
// as little-endian bytes of its own width. Checksums and comparisons use it, never raw memory, so padding and
// the generator's cached words play no part; the pass record lists the fields it shows from it.
template <class Visit>
void VisitFighter(const char* prefix, const Fighter& f, Visit&& v) {
    v(prefix, "X", f.X), v(prefix, "Y", f.Y), v(prefix, "State", f.State), v(prefix, "Tick", f.Tick);
    v(prefix, "IdlePose", f.IdlePose), v(prefix, "IdleCell", f.IdleCell);
    v(prefix, "WalkForwardCell", f.WalkForwardCell), v(prefix, "WalkBackCell", f.WalkBackCell);
    v(prefix, "PunchCell", f.PunchCell), v(prefix, "KickCell", f.KickCell);
    v(prefix, "CrouchKickCell", f.CrouchKickCell), v(prefix, "CrouchPunchCell", f.CrouchPunchCell);
    v(prefix, "JumpCell", f.JumpCell), v(prefix, "JumpKickCell", f.JumpKickCell);
    v(prefix, "JumpForwardCell", f.JumpForwardCell), v(prefix, "JumpBackCell", f.JumpBackCell);
    v(prefix, "KnockDownCell", f.KnockDownCell), v(prefix, "HurtCell", f.HurtCell);
    v(prefix, "WinnerCell", f.WinnerCell), v(prefix, "LoserCell", f.LoserCell);
    v(prefix, "SpecialCell", f.SpecialCell), v(prefix, "ProjectileX", f.ProjectileX);
    v(prefix, "ProjectileInFlight", f.ProjectileInFlight);
}

template <class Visit>
void VisitFightState(const FightState& s, Visit&& visit) {
    auto v = [&](const char* prefix, const char* name, auto value) { visit(prefix, name, value, Shown::Value); };
    auto hidden = [&](const char* name, auto value) { visit("", name, value, Shown::No); };
    auto flags = [&](const char* name, const ControlFlags& f) { visit("", name, f.Bits(), Shown::Letters); };
    VisitFighter("Player1", s.Player1, v);
    VisitFighter("Player2", s.Player2, v);
    flags("Player1Flags", s.Player1Flags), flags("Player2Flags", s.Player2Flags);
    v("", "Player1Damage", s.Player1Damage), v("", "Player2Damage", s.Player2Damage);
    v("", "StageScroll", s.StageScroll), v("", "BackdropScroll", s.BackdropScroll);
    v("", "CloudScroll", s.CloudScroll), v("", "CloudTick", s.CloudTick);
    v("", "TimeTens", s.TimeTens), v("", "TimeOnes", s.TimeOnes);
    hidden("PassClock", s.PassClock), hidden("Pass", s.Pass);
    hidden("TimerPlayRunning", s.TimerPlay.Running), hidden("TimerPlayDue", s.TimerPlay.DueMs);
    hidden("DelayOutRunning", s.DelayOut.Running), hidden("DelayOutDue", s.DelayOut.DueMs);
    v("", "FightActive", s.FightActive), v("", "FightRunning", s.FightRunning);
    v("", "Paused", s.Paused), v("", "FrameStarted", s.FrameStarted);
    v("", "Player1Lost", s.Player1Lost);
    v("", "OpponentLevel", s.OpponentLevel), v("", "KickHoldCount", s.KickHoldCount);
    hidden("Player1Device", static_cast<uint8_t>(s.Player1Device));
    hidden("Player2Device", static_cast<uint8_t>(s.Player2Device));
    hidden("RandomSeed", s.Random.Seed), hidden("RandomDraws", s.Random.Draws);
}

// FNV-1a, 64 bits: the fight's checksum, and the hashes online play compares.
constexpr uint64_t FnvOffset = 14695981039346656037ull, FnvPrime = 1099511628211ull;
inline uint64_t Fnv1a(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * FnvPrime;
    return hash;
}

std::vector<uint8_t> Serialise(const FightState& state);
// FNV-1a, 64 bits, over the serialisation.
uint64_t Checksum(const FightState& state);
std::string ChecksumText(uint64_t checksum);  // 16 hexadecimal digits
// The trace name of the first field in which the two states differ; empty when they are equal.
std::string FirstDifference(const FightState& a, const FightState& b);

}  // namespace talvara
