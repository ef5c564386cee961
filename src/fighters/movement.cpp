#include "fighters/movement.h"

namespace talvara {
namespace {
// Back edges: both numbers are left edges of a 140-pixel cell, so player 2's cell ends at 630.
constexpr int16_t Player1Edge = 20;
constexpr int16_t Player2Edge = 490;
constexpr int16_t StageScrollMax = 160;
}  // namespace

namespace {
// What differs between the sides where their moves are the same rule: the direction of forward,
// the back edge, and how the stage scrolls when a fighter at its edge pushes the other back.
struct SideRules {
    int16_t Forward;      // +1: player 1 faces right; -1: player 2 faces left
    int16_t BackEdge;     // a fighter stands no further back than this
    bool (*CanScroll)(int16_t scroll);
};
constexpr SideRules Sides[2] = {
    {+1, Player1Edge, [](int16_t scroll) { return scroll > 0; }},
    {-1, Player2Edge, [](int16_t scroll) { return scroll < StageScrollMax; }},
};
const SideRules& Own(const FighterSide& s) {
    return Sides[s.Player - 1];
}
const SideRules& Other(const FighterSide& s) {
    return Sides[2 - s.Player];
}
bool AwayFromBackEdge(const Fighter& f, const SideRules& side) {
    return side.Forward * (f.X - side.BackEdge) > 0;
}

// Towards the opponent by `step` while more than 10 pixels apart.
void Approach(FighterSide& s, int16_t step) {
    if (Own(s).Forward * (s.Opponent.X - s.Self.X) > 10) s.Self.X += Own(s).Forward * step;
}
}  // namespace

void WalkForwardMove(FighterSide& s) {
    Approach(s, 2);
}

// Back by 2; at the back edge the stage scrolls instead and pushes the opponent back, while the
// opponent is off its own edge.
void WalkBackMove(FighterSide& s) {
    const SideRules& own = Own(s);
    const SideRules& other = Other(s);
    int16_t& scroll = s.Fight.StageScroll;
    if (AwayFromBackEdge(s.Self, own)) {
        s.Self.X -= own.Forward * 2;
    } else if (AwayFromBackEdge(s.Opponent, other) && own.CanScroll(scroll)) {
        scroll -= own.Forward * 2;
        s.Opponent.X -= other.Forward * 2;
    }
}

void JumpForwardMove(FighterSide& s) {
    if (s.Self.JumpForwardCell == 9) return;
    Approach(s, 4);
}

void JumpBackMove(FighterSide& s) {
    Fighter& p1 = s.Fight.Player1;
    Fighter& p2 = s.Fight.Player2;
    int16_t& scroll = s.Fight.StageScroll;
    if (s.Player == 1) {
        if (p1.X > Player1Edge) {
            p1.X -= 4;
        } else {
            p1.X = Player1Edge;
            if (p2.X < Player2Edge && scroll > 0) {
                scroll -= 4;
                p2.X += 4;
            }
        }
        if (p1.JumpBackCell == 0) p1.X += 4;
    } else {
        if (p2.X < Player2Edge) {
            p2.X += 4;
        } else {
            p2.X = Player2Edge;
            if (p1.X > Player1Edge && scroll < StageScrollMax) {
                scroll += 4;  // may pass 160; the frame loop brings it back at the next frame's head
                p1.X -= 4;
                if (p1.X < Player1Edge) p1.X = Player1Edge;
            }
        }
        if (p2.JumpBackCell == 0) p2.X -= 4;
    }
}

void SetJumpKickHeight(Fighter& f) {
    switch (f.JumpKickCell) {
        case 1:
            f.Y = 180;
            break;
        case 2:
            f.Y = 140;
            break;
        case 3:
            f.Y = 160;
            break;
        case 4:
            f.Y = 180;
            break;
        case 5:
            f.Y = GroundY;
            break;
        default:
            break;
    }
}

void SetKnockDownHeight(Fighter& f) {
    switch (f.KnockDownCell) {
        case 1:
            f.Y = 175;
            break;
        case 2:
            f.Y = 195;
            break;
        case 3:
            f.Y = GroundY;
            break;
        default:
            break;
    }
}

void ClampBeforeFall(FighterSide& s) {
    Fighter& f = s.Self;
    if (s.Player == 1) {
        if (f.X < 0) f.X = 1;
    } else {
        if (f.X > 495) f.X = 495;
    }
}

void KnockDownSlide(FighterSide& s) {
    Fighter& f = s.Self;
    if (s.Player == 1) {
        if (f.X > 10) f.X -= 3;
    } else {
        if (f.X < 500) f.X += 3;
    }
}

void ReactionPush(FighterSide& s) {
    PushOnePixel(s.Self, s.Player);
}

// A fighter held in its corner and hit again and again would otherwise be pushed on until its cell
// left the screen, and the next draw of a step without a clamp would end the fight. The push stops
// where the cell still fits: player 1 at 0, player 2 at 500.
void PushOnePixel(Fighter& f, int player) {
    if (player == 1) {
        if (f.X > 0) f.X -= 1;
    } else {
        if (f.X < 640 - 140) f.X += 1;
    }
}

void ClampLoser(FighterSide& s) {
    Fighter& f = s.Self;
    if (s.Player == 1) {
        if (f.X > 460) f.X = 460;
        if (f.X < 0) f.X = 1;
    } else {
        if (f.X > 450) f.X = 450;
    }
}

void LoserSlide(FighterSide& s) {
    Fighter& f = s.Self;
    if (s.Player == 1) {
        if (f.X > 3) f.X -= 2;
    } else {
        if (f.X < 450) f.X += 2;
    }
}

}  // namespace talvara
