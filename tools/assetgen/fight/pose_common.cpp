#include <algorithm>

#include "fight/poses.h"

namespace assetgen::fight {

void Feet(Pose& pose, const Skeleton& s, double farX, double nearX) {
    PlaceFoot(pose, s, false, {farX, s.AnkleFloor()});
    PlaceFoot(pose, s, true, {nearX, s.AnkleFloor()});
}

void Guard(Pose& pose, const Skeleton& s, double dx, double dy) {
    const double arm = s.UpperArm + s.Forearm;
    // Lead fist forward at chin height, rear fist by the chest, leaving the face in view.
    PlaceHand(pose, s, false, ShoulderOf(pose, s, false) + Vec2{arm * 0.62 + dx, -arm * 0.12 + dy});
    PlaceHand(pose, s, true, ShoulderOf(pose, s, true) + Vec2{arm * 0.5 + dx * 0.5, arm * 0.04 + dy});
}

Pose Stance(const Skeleton& s, double bob) {
    Pose p;
    p.Hip = {StandX, s.AnkleFloor() - s.Leg() * 0.9 + bob};
    p.Lean = 8;
    Feet(p, s, StandX + s.Leg() * 0.3, StandX - s.Leg() * 0.26);
    p.NearFoot = 80;
    Guard(p, s, 0, bob * 0.5);
    return p;
}

Pose Crouched(const Skeleton& s) {
    Pose p;
    p.Hip = {StandX - 2, s.AnkleFloor() - s.Leg() * 0.42};
    p.Lean = 24;
    p.HeadTilt = -12;
    Feet(p, s, StandX + s.Leg() * 0.34, StandX - s.Leg() * 0.22);
    p.NearFoot = 70;
    Guard(p, s);
    return p;
}

Pose Mix(const Pose& a, const Pose& b, double t) {
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    auto limb = [&](const Limb& u, const Limb& v) {
        return Limb{mix(u.Upper, v.Upper), mix(u.Lower, v.Lower)};
    };
    Pose p = t < 0.5 ? a : b;
    p.Hip = Lerp(a.Hip, b.Hip, t);
    p.Lean = mix(a.Lean, b.Lean);
    p.HeadTilt = mix(a.HeadTilt, b.HeadTilt);
    p.FarArm = limb(a.FarArm, b.FarArm);
    p.NearArm = limb(a.NearArm, b.NearArm);
    p.FarLeg = limb(a.FarLeg, b.FarLeg);
    p.NearLeg = limb(a.NearLeg, b.NearLeg);
    p.FarFoot = mix(a.FarFoot, b.FarFoot);
    p.NearFoot = mix(a.NearFoot, b.NearFoot);
    p.Energy = mix(a.Energy, b.Energy);
    p.Sway = mix(a.Sway, b.Sway);
    return p;
}

Pose Lying(const Skeleton& s, double margin, double kneeBend, double rightLimit) {
    Pose p;
    const double headReach = s.Torso + s.Neck + s.HeadRy * 0.8 + s.HeadRx;
    p.Hip = {margin + headReach, Floor - s.PelvisRy * 0.95};
    p.Lean = -88;
    p.HeadTilt = 8;
    const double ankleX = std::min(p.Hip.X + s.Leg() * (1 - kneeBend), rightLimit - s.AnkleRadius - 3);
    Feet(p, s, ankleX - 5, ankleX);
    p.FarFoot = p.NearFoot = 170;
    p.FarArm = {75, 92};
    p.NearArm = {65, 85};
    p.Sway = 0.6;
    return p;
}

}  // namespace assetgen::fight
