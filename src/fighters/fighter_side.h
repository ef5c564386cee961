#pragma once
#include <string>

#include "fighters/fight_state.h"
#include "fighters/presenter.h"

namespace talvara {

// What one fighter's steps work on: its own variables, controls and pictures, its opponent, and
// the fight's shared values. Player 1 faces right and draws row 0 of every sheet, player 2 row 1.
struct FighterSide {
    int Player;
    Fighter& Self;
    Fighter& Opponent;
    const ControlFlags& Flags;
    const ControlFlags& OpponentFlags;
    int16_t& OpponentDamage;
    FightState& Fight;
    Presenter& Io;

    // Forward is towards the opponent: Right for player 1, Left for player 2.
    bool Forward() const { return Player == 1 ? Flags.Right : Flags.Left; }
    bool Back() const { return Player == 1 ? Flags.Left : Flags.Right; }
    bool HoldsOnlyForward() const {
        return HoldsOnly(Player == 1 ? &ControlFlags::Right : &ControlFlags::Left);
    }
    bool HoldsOnlyBack() const { return HoldsOnly(Player == 1 ? &ControlFlags::Left : &ControlFlags::Right); }

    void Draw(Sheet sheet, platform::Rect src, int x, int y) const {
        Io.DrawSheet(Player, sheet, src, x, y);
    }
    // Effects go to the slot of the fighter whose step plays them.
    void Play(const std::string& file) const { Io.PlayEffect(Player, file); }

private:
    bool HoldsOnly(bool ControlFlags::*flag) const {
        ControlFlags only;
        only.*flag = true;
        return Flags == only;
    }
};

FighterSide Player1Side(FightState& fight, Presenter& io);
FighterSide Player2Side(FightState& fight, Presenter& io);

// The distance between the left edges of the two cells; player 1 always stands on the left.
inline int16_t Reach(const FightState& fight) {
    return fight.Player2.X - fight.Player1.X;
}

constexpr int16_t GroundY = 210;

}  // namespace talvara
