#include "fighters/fighter_steps.h"

namespace talvara {
namespace {
// -100 and 700 lie outside every window that tests a projectile, so they mean "no projectile".
constexpr int16_t Player1NoProjectile = -100;
constexpr int16_t Player2NoProjectile = 700;
constexpr int ProjectileY = 270;

void Remove(Fighter& owner, int16_t nowhere) {
    owner.ProjectileInFlight = false;
    owner.ProjectileX = nowhere;
}

// Mid-jump, guarding (the guard then stops it) or holding Down lets a projectile pass.
bool Dodges(const Fighter& target, const ControlFlags& targetFlags) {
    auto midJump = [](int16_t cell) { return cell >= 3 && cell <= 6; };
    return target.State == Block || midJump(target.JumpCell) || midJump(target.JumpForwardCell) ||
           targetFlags.Down;
}
}  // namespace

void Player1ProjectileStep(FighterSide& s) {
    Fighter& own = s.Self;
    Fighter& target = s.Opponent;
    if (!own.ProjectileInFlight) return;
    s.Draw(Sheet::Sp1, {0, 0, 100, 30}, own.ProjectileX, ProjectileY);
    own.ProjectileX += 8;
    if (target.X + 10 < own.ProjectileX && own.ProjectileX < target.X + 70 &&
        !Dodges(target, s.OpponentFlags)) {
        s.Play("grab.wav");
        Remove(own, Player1NoProjectile);
        target.State = KnockDown;
        s.OpponentDamage += 30;
    }
    if (own.ProjectileX > target.X && target.State == Block) {
        s.Play("block.wav");
        Remove(own, Player1NoProjectile);
    }
    if (own.ProjectileX > 510) Remove(own, Player1NoProjectile);
}

// Player 2's own hit, block and edge tests come first; then the clash with player 1's projectile.
void Player2ProjectileStep(FighterSide& s) {
    Fighter& own = s.Self;
    Fighter& target = s.Opponent;
    if (!own.ProjectileInFlight) return;
    s.Draw(Sheet::Sp1, {0, 30, 100, 60}, own.ProjectileX, ProjectileY);
    own.ProjectileX -= 10;
    if (target.X + 10 < own.ProjectileX && own.ProjectileX < target.X + 50 &&
        !Dodges(target, s.OpponentFlags)) {
        s.Play("grab.wav");
        s.OpponentDamage += 30 + s.Fight.OpponentLevel;
        target.State = KnockDown;
        Remove(own, Player2NoProjectile);
    }
    if (own.ProjectileX < target.X + 60 && target.State == Block) {
        s.Play("block.wav");
        Remove(own, Player2NoProjectile);
    }
    if (own.ProjectileX < 10) Remove(own, Player2NoProjectile);
    if (own.ProjectileX < target.ProjectileX + 100) {
        s.Play("gridstop.wav");
        Remove(target, Player1NoProjectile);
        Remove(own, Player2NoProjectile);
    }
}

}  // namespace talvara
