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
double JumpHeight(const Skeleton& s) {
    const Pose stand = Stance(s);
    const double headTop = stand.Hip.Y - s.Torso - s.Neck - s.HeadRy * 1.9;
    return std::min(140.0, headTop + 130 - 8);
}
}  // namespace

Pose StandCell(const Skeleton& s, const FighterLook&, int cell) {
    // Breathing: the body sinks and rises a little over the four cells.
    static const double bob[4] = {0, 1.2, 2.2, 1.2};
    Pose p = Stance(s, bob[cell % 4]);
    p.Lean += bob[cell % 4] * 0.4;
    p.Sway = 0.2 * std::sin(cell * Pi / 2);
    return p;
}

Pose WalkCell(const Skeleton& s, const FighterLook&, int cell) {
    const double phase = 2 * Pi * cell / 10;
    Pose p;
    p.Hip = {StandX + 2, s.AnkleFloor() - s.Leg() * 0.9 + 2.5 * std::abs(std::sin(phase)) - 1};
    p.Lean = 10;
    const double stride = s.Leg() * 0.24;
    auto foot = [&](bool nearSide, double ph) {
        const double lift = 9 * std::max(0.0, std::cos(ph));
        PlaceFoot(p, s, nearSide, {StandX + 4 + stride * std::sin(ph), s.AnkleFloor() - lift});
        (nearSide ? p.NearFoot : p.FarFoot) = 90 - 15 * std::max(0.0, std::cos(ph));
    };
    foot(false, phase);
    foot(true, phase + Pi);
    Guard(p, s, 3 * std::sin(phase + Pi), 0);
    p.Sway = 0.3 + 0.2 * std::sin(phase);
    return p;
}

Pose CrouchCell(const Skeleton& s, const FighterLook&, int cell) {
    return cell == 0 ? Mix(Stance(s), Crouched(s), 0.5) : Crouched(s);
}

Pose JumpCell(const Skeleton& s, const FighterLook&, int cell) {
    static const double rise[10] = {0, 0.42, 0.74, 0.93, 1, 1, 0.93, 0.74, 0.42, 0};
    if (cell == 0 || cell == 9) {
        Pose p = Mix(Stance(s), Crouched(s), 0.7);
        Guard(p, s, -4, 6);
        return p;
    }
    Pose p = Stance(s);
    p.Hip.Y -= JumpHeight(s) * rise[cell];
    p.Lean = 12;
    if (cell == 1 || cell == 8) {
        p.FarLeg = {8, 4};
        p.NearLeg = {-6, -4};
        p.FarFoot = p.NearFoot = 20;
    } else {
        Tuck(p, cell >= 3 && cell <= 6 ? 1.0 : 0.7);
    }
    Guard(p, s, 0, -4);
    p.Sway = cell < 5 ? -0.6 : 0.8;
    return p;
}

Pose JumpKickCell(const Skeleton& s, const FighterLook&, int cell) {
    if (cell == 0 || cell == 5) {
        Pose p = Mix(Stance(s), Crouched(s), 0.65);
        return p;
    }
    Pose p = Stance(s);
    p.Lean = cell == 1 ? 10 : -12;
    Tuck(p, 1.0);
    switch (cell) {
        case 1:
            Guard(p, s);
            break;
        case 2:  // chambered: the kicking knee high
            p.NearLeg = {125, 20};
            Guard(p, s, -4, -4);
            break;
        case 3: {  // the kick fully out
            p.Hip.X = std::min(p.Hip.X, 132 - s.Leg() - s.Foot * 0.6);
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
            Guard(p, s, 0, 4);
            break;
    }
    return p;
}

}  // namespace assetgen::fight
