#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace talvara {

enum FighterState : int16_t {
    Idle = 0,
    Jump = 1,
    JumpKick = 2,
    JumpForward = 3,
    Special = 4,
    JumpBack = 5,
    Punch = 6,
    Kick = 7,
    CrouchKick = 8,
    CrouchPunch = 9,
    KnockDown = 10,
    Stagger = 11,
    Winner = 12,
    Loser = 13,
    Hurt = 14,
    Block = 15,
    TimeLoss = 16,
};

// Who drives a player in a fight (fighters/player_device.h names them).
enum class InputDevice : uint8_t { Keyboard, Joystick, Computer };

// The six held controls of one fighter. Player 1's forward is Right, player 2's is Left.
struct ControlFlags {
    bool Left = false, Right = false, Up = false, Down = false, Punch = false, Kick = false;
    void Clear() { *this = ControlFlags{}; }
    bool operator==(const ControlFlags&) const = default;
    // "L R U D P K" letters of the held flags, for the trace.
    std::string Letters() const;
    // The flags as bits 0 to 5 in the order L R U D P K, as recordings keep them.
    uint8_t Bits() const;
    static ControlFlags FromBits(uint8_t bits);
};

// One fighter's variables; the game names them Player1X, Player2State, ... by the player's prefix.
struct Fighter {
    int16_t X = 0, Y = 210;
    int16_t State = Idle;
    int16_t Tick = 0;
    bool IdlePose = false;
    int16_t IdleCell = 0, WalkForwardCell = 0, WalkBackCell = 9;
    int16_t PunchCell = 0, KickCell = 0, CrouchKickCell = 0, CrouchPunchCell = 0;
    int16_t JumpCell = 0, JumpKickCell = 0, JumpForwardCell = 0, JumpBackCell = 9;
    int16_t KnockDownCell = 0, HurtCell = 0, WinnerCell = 0, LoserCell = 0;
    int16_t SpecialCell = 0, ProjectileX = 0;
    bool ProjectileInFlight = false;
};

// A timer of the fight counted on its own pass clock, so that a fight depends on its inputs alone.
// It keeps the screens' timer rules: a due timer ticks once and keeps its phase, missed ticks go.
struct PassTimer {
    bool Running = false;
    int64_t DueMs = 0;  // on the pass clock
    int32_t IntervalMs = 1000;
    void Start(int64_t nowMs);
    void Stop() { Running = false; }
    // True once when due; moves the due time on past `nowMs`.
    bool TakeTick(int64_t nowMs);
};

// The program's one random generator, uniform in [0, 1). Its state is fully given by the seed and
// the number of draws since, which is what a recording or a checksum needs of it.
struct FightRandom {
    std::mt19937 Engine;
    uint32_t Seed = std::mt19937::default_seed;
    uint64_t Draws = 0;
    double Next();
    void Reseed(uint32_t seed);
    // Puts the generator where it was after `draws` draws from `seed`.
    void Restore(uint32_t seed, uint64_t draws);
};

// Everything a pass of the fight reads or writes. A plain value: saving a fight is a copy and
// restoring it an assignment; pictures and devices belong to the presentation.
struct FightState {
    Fighter Player1, Player2;
    ControlFlags Player1Flags, Player2Flags;
    int16_t Player1Damage = 1, Player2Damage = 1;
    int16_t StageScroll = 80, BackdropScroll = 40, CloudScroll = 1, CloudTick = 0;
    int16_t TimeTens = 6, TimeOnes = 1;
    // The pass clock in sixtieths of a millisecond: one pass is exactly 1000 of them.
    int64_t PassClock = 0;
    int32_t Pass = 0;  // passes run in this fight
    PassTimer TimerPlay, DelayOut{false, 0, 5000};
    bool FightActive = false, FightRunning = false, Paused = false, FrameStarted = false;
    bool Player1Lost = false;  // set by player 1's Loser and TimeLoss steps, and by Esc
    int16_t OpponentLevel = 0, KickHoldCount = 0;
    InputDevice Player1Device = InputDevice::Keyboard, Player2Device = InputDevice::Computer;
    FightRandom Random;

    int64_t PassClockMs() const { return PassClock / 60; }
    // The start values of a fight (flags and settings-derived values are left alone).
    void ResetFighters();
};

}  // namespace talvara
