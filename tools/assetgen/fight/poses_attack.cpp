// Punches, kicks, the special attack's wind-up and the guard.
#include <algorithm>
#include <cmath>

#include "fight/poses.h"

namespace assetgen::fight {
namespace {
double ArmLength(const Skeleton& s) {
    return s.UpperArm + s.Forearm;
}

// The far edge a kicking foot may reach, so that it stays inside the cell.
constexpr double FarEdge = 133;
}  // namespace

Pose PunchCell(const Skeleton& s, const FighterLook&, int cell) {
    Pose p = Stance(s);
    if (cell == 0) {
        p.Lean = 4;
        Guard(p, s);
        PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-4, 16});
        return p;
    }
    p.Lean = 16;
    p.Hip.X += 4;
    const Vec2 shoulder = ShoulderOf(p, s, true);
    p.NearArm = {92, 90};
    if (shoulder.X + ArmLength(s) + s.Fist * 2 > FarEdge)
        p.Hip.X -= shoulder.X + ArmLength(s) + s.Fist * 2 - FarEdge;
    Feet(p, s, p.Hip.X + s.Leg() * 0.38, p.Hip.X - s.Leg() * 0.34);
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{ArmLength(s) * 0.25, ArmLength(s) * 0.05});
    p.Sway = 0.5;
    return p;
}

Pose KickCell(const Skeleton& s, const FighterLook&, int cell) {
    Pose p = Stance(s);
    p.Hip.X = StandX - 4;
    p.FarLeg = {4, 0};
    PlaceFoot(p, s, false, {p.Hip.X + 6, s.AnkleFloor()});
    p.Lean = cell == 0 ? 0 : -10 - 6 * cell;
    switch (cell) {
        case 0:
            p.NearLeg = {105, 5};
            p.NearFoot = 60;
            break;
        case 1:
            p.NearLeg = {95, 55};
            p.NearFoot = 100;
            break;
        default:
            p.Hip.X = std::min(p.Hip.X, FarEdge - s.Leg() - s.Foot * 0.7);
            PlaceFoot(p, s, false, {p.Hip.X + 6, s.AnkleFloor()});
            p.NearLeg = {96, 94};
            p.NearFoot = 110;
            break;
    }
    Guard(p, s, -6, 0);
    p.Sway = 0.3 * cell;
    return p;
}

Pose CrouchKickCell(const Skeleton& s, const FighterLook&, int cell) {
    Pose p = Crouched(s);
    if (cell == 0) return p;
    p.Lean = 28;
    p.Hip.Y += 6;
    const double kneeX = p.Hip.X;
    if (cell == 1) {
        p.NearLeg = {70, 70};
        p.NearFoot = 110;
    } else {
        p.Hip.X = std::min(p.Hip.X, FarEdge - s.Leg() - s.Foot * 0.8);
        p.NearLeg = {AngleOf(Vec2{s.Leg(), s.AnkleFloor() - p.Hip.Y - 2}), 0};
        p.NearLeg.Lower = p.NearLeg.Upper;
        p.NearFoot = 120;
    }
    PlaceFoot(p, s, false, {kneeX + s.Leg() * 0.1, s.AnkleFloor()});
    PlaceHand(p, s, false, {p.Hip.X + s.Leg() * 0.28, Floor - s.Fist * 1.6});
    PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{ArmLength(s) * 0.5, -ArmLength(s) * 0.1});
    return p;
}

Pose CrouchPunchCell(const Skeleton& s, const FighterLook&, int cell) {
    Pose p = Crouched(s);
    if (cell == 0) {
        PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-6, 14});
        return p;
    }
    p.Lean = 26;
    p.NearArm = {88, 88};
    const Vec2 shoulder = ShoulderOf(p, s, true);
    const double over = shoulder.X + ArmLength(s) + s.Fist * 2 - FarEdge;
    if (over > 0) {
        p.Hip.X -= over;
        Feet(p, s, StandX + s.Leg() * 0.34 - over, StandX - s.Leg() * 0.22 - over);
    }
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{ArmLength(s) * 0.3, ArmLength(s) * 0.1});
    return p;
}

Pose SpecialCell(const Skeleton& s, const FighterLook&, int cell) {
    // Hands drawn back to the hip gather the energy, then push it forward.
    Pose p = Mix(Stance(s), Crouched(s), 0.35);
    Feet(p, s, StandX + s.Leg() * 0.38, StandX - s.Leg() * 0.3);
    const double arm = ArmLength(s);
    p.OpenHands = cell >= 1;
    if (cell == 0) {
        p.Lean = 4;
        Guard(p, s, -6, 6);
        return p;
    }
    if (cell <= 7) {
        p.Lean = -4;
        const Vec2 cup = p.Hip + Vec2{-s.PelvisRx * 0.4, -s.Torso * 0.38 - std::min(cell, 3) * 0.8};
        PlaceHand(p, s, true, cup + Vec2{0, -5});
        PlaceHand(p, s, false, cup + Vec2{2, 5});
        p.Energy = std::min(1.0, 0.12 + 0.14 * (cell - 1));
        p.Sway = -0.3;
        return p;
    }
    p.Lean = cell == 8 ? 8 : 16;
    p.Hip.X += cell == 8 ? 2 : 6;
    Feet(p, s, p.Hip.X + s.Leg() * 0.4, p.Hip.X - s.Leg() * 0.36);
    const double out = cell == 8 ? 0.6 : 0.92;
    PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * out, -3});
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * out - 4, 6});
    p.Energy = 1;
    p.Sway = 0.7;
    return p;
}

Pose GuardCell(const Skeleton& s, const FighterLook&, int) {
    Pose p = Mix(Stance(s), Crouched(s), 0.25);
    p.Lean = -2;
    p.HeadTilt = 10;
    const double arm = ArmLength(s);
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.42, -arm * 0.42});
    PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.48, -arm * 0.3});
    return p;
}

}  // namespace assetgen::fight
