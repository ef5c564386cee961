#pragma once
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
// Lying on the back, head to the left, with the head kept at least `margin` inside the cell.
Pose Lying(const Skeleton& s, double margin, double kneeBend, double rightLimit);

}  // namespace assetgen::fight
