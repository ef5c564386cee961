#pragma once
#include <cstdint>
#include <string>

#include "platform/surface.h"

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

// The six held controls of one fighter. Player 1's forward is Right, player 2's is Left.
struct ControlFlags {
    bool Left = false, Right = false, Up = false, Down = false, Punch = false, Kick = false;
    void Clear() { *this = ControlFlags{}; }
    bool operator==(const ControlFlags&) const = default;
    // "L R U D P K" letters of the held flags, for the trace.
    std::string Letters() const;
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

// One fighter's pictures, loaded from its folder for the fight.
struct FighterSheets {
    const platform::Surface *PStand = nullptr, *Walk = nullptr, *Stand = nullptr, *KStand = nullptr,
                            *Sit = nullptr, *KSit = nullptr, *Jump = nullptr, *PSit = nullptr,
                            *KJump = nullptr, *Jump2 = nullptr, *Sp = nullptr, *Sp1 = nullptr,
                            *APunch = nullptr, *Punch = nullptr, *Winner = nullptr, *Loss = nullptr,
                            *Block = nullptr, *Name = nullptr, *TLoss = nullptr;
};

// What the fighters do to the outside world: draw into the back buffer and play effects.
// Both throw ErrorReport when the draw or the effect fails.
class FightIo {
public:
    virtual ~FightIo() = default;
    virtual void Draw(const platform::Surface& surface, platform::Rect src, int x, int y) = 0;
    virtual void PlayEffect(int player, const std::string& file) = 0;
    // Uniform in [0, 1), from the program's one generator.
    virtual double Random() = 0;
};

// Everything a pass of the fight reads and writes, besides the fight screen's own flags.
struct FightState {
    Fighter Player1, Player2;
    ControlFlags Player1Flags, Player2Flags;
    int16_t Player1Damage = 1, Player2Damage = 1;
    int16_t StageScroll = 80, BackdropScroll = 40, CloudScroll = 1, CloudTick = 0;
    int16_t OpponentLevel = 0, KickHoldCount = 0;
    bool FightActive = false;
    bool Player1Lost = false;  // the fight screen's flag; set by player 1's Loser and TimeLoss steps
    FighterSheets Sheets1, Sheets2;

    // The start values of a fight (flags and settings-derived values are left alone).
    void ResetFighters();
};

}  // namespace talvara
