#include "fighters/movement.h"

namespace talvara {
namespace {
// Back edges: both numbers are left edges of a 140-pixel cell, so player 2's cell ends at 630.
constexpr int16_t Player1Edge = 20;
constexpr int16_t Player2Edge = 490;
constexpr int16_t StageScrollMax = 160;
}  // namespace

void WalkForwardMove(FighterSide& s) {
    Fighter& p1 = s.Fight.Player1;
    Fighter& p2 = s.Fight.Player2;
    if (s.Player == 1) {
        if (p1.X < p2.X - 10) p1.X += 2;
    } else {
        if (p2.X > p1.X + 10) p2.X -= 2;
    }
}

void WalkBackMove(FighterSide& s) {
    Fighter& p1 = s.Fight.Player1;
    Fighter& p2 = s.Fight.Player2;
    int16_t& scroll = s.Fight.StageScroll;
    if (s.Player == 1) {
        if (p1.X > Player1Edge) {
            p1.X -= 2;
        } else if (p2.X < Player2Edge && scroll > 0) {
            scroll -= 2;
            p2.X += 2;
        }
    } else {
        if (p2.X < Player2Edge) {
            p2.X += 2;
        } else if (p1.X > Player1Edge && scroll < StageScrollMax) {
            scroll += 2;
            p1.X -= 2;
        }
    }
}

void JumpForwardMove(FighterSide& s) {
    Fighter& p1 = s.Fight.Player1;
    Fighter& p2 = s.Fight.Player2;
    if (s.Self.JumpForwardCell == 9) return;
    if (s.Player == 1) {
        if (p1.X < p2.X - 10) p1.X += 4;
    } else {
        if (p2.X > p1.X + 10) p2.X -= 4;
    }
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
