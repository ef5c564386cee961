#pragma once
#include <functional>
#include <vector>

#include "common/fighter_looks.h"
#include "fight/skeleton.h"

namespace assetgen::fight {

// Each gives the pose of one cell of a sheet, facing right, in a 140 x 190 cell (the jump's tall
// cells are the same frame moved 130 pixels down).
using PoseOfCell = Pose (*)(const Skeleton& s, const FighterLook& look, int cell);

Pose StandCell(const Skeleton& s, const FighterLook& look, int cell);
Pose WalkCell(const Skeleton& s, const FighterLook& look, int cell);
Pose CrouchCell(const Skeleton& s, const FighterLook& look, int cell);
Pose JumpCell(const Skeleton& s, const FighterLook& look, int cell);
Pose JumpKickCell(const Skeleton& s, const FighterLook& look, int cell);
Pose SpecialCell(const Skeleton& s, const FighterLook& look, int cell);
Pose PunchCell(const Skeleton& s, const FighterLook& look, int cell);
Pose KickCell(const Skeleton& s, const FighterLook& look, int cell);
Pose CrouchKickCell(const Skeleton& s, const FighterLook& look, int cell);
Pose CrouchPunchCell(const Skeleton& s, const FighterLook& look, int cell);
Pose KnockDownCell(const Skeleton& s, const FighterLook& look, int cell);
Pose HitCell(const Skeleton& s, const FighterLook& look, int cell);
Pose WinnerCell(const Skeleton& s, const FighterLook& look, int cell);
Pose KnockedOutCell(const Skeleton& s, const FighterLook& look, int cell);
Pose GuardCell(const Skeleton& s, const FighterLook& look, int cell);
Pose TimeLossCell(const Skeleton& s, const FighterLook& look, int cell);

// Shared building blocks of the poses. The stance and guard are the fighter's own.
Pose Stance(const Skeleton& s, const FighterLook& look, double bob = 0);
Pose Crouched(const Skeleton& s, const FighterLook& look);
Pose Mix(const Pose& a, const Pose& b, double t);
void Guard(Pose& pose, const Skeleton& s, const FighterLook& look, double dx = 0, double dy = 0);
double ArmLength(const Skeleton& s);
// Puts the feet on the floor at these x positions.
void Feet(Pose& pose, const Skeleton& s, double farX, double nearX);
// Where a striking hand's or foot's tip passes as the body blends from one pose to the next, from
// `start` (0 the first pose) to the second pose, sampled along the arc the bones swing through.
std::vector<Vec2> StrikePath(const Skeleton& s, const Pose& from, const Pose& to,
                             const std::function<Vec2(const Joints&)>& tip, double start);
// The pose with the near leg's shin folded back under the knee by `fold` degrees: where a kick
// snapped out from the knee starts its arc.
Pose Folded(const Pose& pose, double fold);
// The ball of the near foot, where a kick strikes.
Vec2 FootTip(const Joints& j);
// The rear (near) foot pushed off: the heel up and the toes on the floor, `x` the ankle's place.
void HeelUp(Pose& pose, const Skeleton& s, bool nearSide, double x, double lift);
// Lying on the back, head to the left, with the head kept at least `margin` inside the cell.
Pose Lying(const Skeleton& s, double margin, double kneeBend, double rightLimit);

}  // namespace assetgen::fight
