// Standing, walking, crouching and jumping.
#include <algorithm>
#include <cmath>

#include "fight/poses.h"

namespace assetgen::fight {
namespace {
constexpr double Pi = 3.14159265358979323846;

// Knees drawn up under the body in the air.
void Tuck(Pose& p, double amount) {
    p.FarLeg = {20 + 80 * amount, -10 - 10 * amount};
    p.NearLeg = {10 + 75 * amount, -25 - 5 * amount};
    p.FarFoot = p.NearFoot = 60;
}

// How high the straight jump lifts the body at its top, kept so that the head stays in the tall cell.
double JumpHeight(const Skeleton& s, const FighterLook& look) {
    const Pose stand = Stance(s, look);
    const double headTop = stand.Hip.Y - s.Torso - s.Neck - s.HeadRy * 1.9;
    return std::min(140.0, headTop + 130 - 8);
}

// One foot's place in the walk at phase u (0 to 1): on the ground sliding back for most of the
// cycle, then lifted and carried forward. Returns the offset along the stride and the lift.
Vec2 StepOf(double u, double stride, double lift) {
    constexpr double Ground = 0.6;
    u -= std::floor(u);
    if (u < Ground) return {stride * (0.5 - u / Ground), 0};
    const double t = (u - Ground) / (1 - Ground);
    return {stride * (0.5 * (1 - std::cos(Pi * t)) - 0.5), lift * std::sin(Pi * t)};
}
}  // namespace

Pose StandCell(const Skeleton& s, const FighterLook& look, int cell) {
    // Breathing: the body sinks and rises a little over the four cells.
    static const double bob[4] = {0, 1.2, 2.2, 1.2};
    Pose p = Stance(s, look, bob[cell % 4]);
    p.Lean += bob[cell % 4] * 0.4;
    p.Sway = 0.2 * std::sin(cell * Pi / 2);
    return p;
}

Pose WalkCell(const Skeleton& s, const FighterLook& look, int cell) {
    // Phases are taken half a cell off the peaks of the cycle, so that no two neighbouring cells
    // mirror each other about a peak and the loop runs on without a hitch.
    const double u = (cell + 0.5) / 10;
    Pose p = Stance(s, look);
    const double stride = s.Leg() * 0.5;
    // The body is lowest as the weight passes from foot to foot, highest over the standing leg.
    p.Hip = {StandX + 2, p.Hip.Y - 2.2 * std::cos(4 * Pi * u + Pi) - 0.5};
    p.Lean += 2 + 1.5 * std::sin(4 * Pi * u);
    auto foot = [&](bool nearSide, double phase) {
        const Vec2 step = StepOf(phase, stride, 10);
        PlaceFoot(p, s, nearSide, {StandX + 4 + step.X, s.AnkleFloor() - step.Y});
        (nearSide ? p.NearFoot : p.FarFoot) = 90 - 2.2 * step.Y;
    };
    foot(false, u);
    foot(true, u + 0.5);
    // The hands swing against the legs around the guard: the far hand forward as the near foot is.
    const double swing = std::sin(2 * Pi * u + Pi / 2) * ArmLength(s) * 0.12;
    Guard(p, s, look);
    const Joints j = Solve(p, s);
    PlaceHand(p, s, false, j.FarWrist + Vec2{-swing, std::abs(swing) * 0.25});
    PlaceHand(p, s, true, j.NearWrist + Vec2{swing, std::abs(swing) * 0.25});
    p.Sway = 0.45 + 0.25 * std::sin(4 * Pi * u);
    return p;
}

Pose CrouchCell(const Skeleton& s, const FighterLook& look, int cell) {
    return cell == 0 ? Mix(Stance(s, look), Crouched(s, look), 0.5) : Crouched(s, look);
}

Pose JumpCell(const Skeleton& s, const FighterLook& look, int cell) {
    static const double rise[10] = {0, 0.42, 0.74, 0.93, 1, 1, 0.93, 0.74, 0.42, 0};
    if (cell == 0 || cell == 9) {
        Pose p = Mix(Stance(s, look), Crouched(s, look), 0.7);
        Guard(p, s, look, -4, 6);
        return p;
    }
    Pose p = Stance(s, look);
    p.Hip.Y -= JumpHeight(s, look) * rise[cell];
    p.Lean = 12;
    if (cell == 1 || cell == 8) {
        p.FarLeg = {8, 4};
        p.NearLeg = {-6, -4};
        p.FarFoot = p.NearFoot = 20;
    } else {
        Tuck(p, cell >= 3 && cell <= 6 ? 1.0 : 0.7);
    }
    Guard(p, s, look, 0, -4);
    p.Sway = cell < 5 ? -0.6 : 0.8;
    return p;
}

Pose JumpKickCell(const Skeleton& s, const FighterLook& look, int cell) {
    if (cell == 0 || cell == 5) return Mix(Stance(s, look), Crouched(s, look), 0.65);
    Pose p = Stance(s, look);
    p.Lean = cell == 1 ? 10 : -12;
    Tuck(p, 1.0);
    switch (cell) {
        case 1:
            Guard(p, s, look);
            break;
        case 2:  // chambered: the kicking knee high
            p.NearLeg = {125, 20};
            Guard(p, s, look, -4, -4);
            break;
        case 3: {  // the kick fully out
            p.Hip.X = std::min(p.Hip.X, 130 - s.Leg() - s.Foot * 0.6);
            p.NearLeg = {92, 92};
            p.NearFoot = 115;
            p.FarLeg = {100, -10};
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{18, -10});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-20, 14});
            p.Sway = 0.8;
            break;
        }
        case 4:
            p.NearLeg = {110, 40};
            p.FarLeg = {30, -20};
            Guard(p, s, look, 0, 4);
            break;
    }
    return p;
}

}  // namespace assetgen::fight
