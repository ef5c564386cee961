#include <algorithm>
#include <cmath>

#include "fight/poses.h"

namespace assetgen::fight {

void Feet(Pose& pose, const Skeleton& s, double farX, double nearX) {
    PlaceFoot(pose, s, false, {farX, s.AnkleFloor()});
    PlaceFoot(pose, s, true, {nearX, s.AnkleFloor()});
}

namespace {
// A stance: where the feet stand (in leg lengths from the body's middle), how high the hip is (in
// leg lengths), the trunk's lean and the head's tilt, and where the lead (far) and rear (near)
// hands are held, in arm lengths from their shoulders.
struct StanceShape {
    double FarFoot, NearFoot, HipHeight, Lean, HeadTilt;
    Vec2 Lead, Rear;
    bool OpenHands;
};

StanceShape ShapeOf(StanceStyle style) {
    switch (style) {
        case StanceStyle::Boxer:  // fists up, lead fist at chin height, weight on the balls
            return {0.3, -0.26, 0.9, 8, 0, {0.62, -0.12}, {0.5, 0.04}, false};
        case StanceStyle::Low:  // deep and wide, the lead hand open and reaching, the rear at the ribs
            return {0.42, -0.36, 0.8, 4, -4, {0.6, -0.08}, {0.3, 0.3}, true};
        case StanceStyle::Upright:  // tall and narrow, both fists high by the face
            return {0.22, -0.2, 0.95, 2, -6, {0.5, -0.32}, {0.36, -0.18}, false};
        case StanceStyle::Brawler:  // hunched over, chin tucked, heavy fists held low
            return {0.34, -0.3, 0.86, 18, 12, {0.46, 0.14}, {0.38, 0.26}, false};
        case StanceStyle::Caster:  // upright, one palm held out, the other hand down at the hip
            return {0.22, -0.24, 0.93, 0, -4, {0.6, -0.02}, {0.12, 0.78}, true};
        case StanceStyle::Stalker:  // bent low and forward like a hunter, clawed hands reaching
            return {0.36, -0.3, 0.84, 16, 6, {0.58, 0.22}, {0.46, 0.06}, true};
        case StanceStyle::Looming:  // leaning back to tower over the opponent, fists low and wide
            return {0.26, -0.24, 0.94, -3, -8, {0.34, 0.5}, {0.1, 0.62}, false};
        case StanceStyle::Dancer:  // light and narrow, the lead fist low, the rear up by the chin
            return {0.2, -0.22, 0.91, 6, 0, {0.52, 0.26}, {0.34, -0.16}, false};
        case StanceStyle::Regal:  // chest out, a palm raised to command, the other fist on the hip
            return {0.2, -0.2, 0.95, -4, -8, {0.36, -0.34}, {-0.1, 0.56}, true};
    }
    return {};
}
}  // namespace

double ArmLength(const Skeleton& s) {
    return s.UpperArm + s.Forearm;
}

void Guard(Pose& pose, const Skeleton& s, const FighterLook& look, double dx, double dy) {
    const double arm = ArmLength(s);
    const StanceShape shape = ShapeOf(look.Stance);
    const double k = s.StanceWidth;
    PlaceHand(pose, s, false, ShoulderOf(pose, s, false) + Vec2{shape.Lead.X * k, shape.Lead.Y} * arm + Vec2{dx, dy});
    PlaceHand(pose, s, true, ShoulderOf(pose, s, true) + Vec2{shape.Rear.X * k, shape.Rear.Y} * arm + Vec2{dx * 0.5, dy});
}

Pose Stance(const Skeleton& s, const FighterLook& look, double bob) {
    const StanceShape shape = ShapeOf(look.Stance);
    Pose p;
    p.Hip = {StandX, s.AnkleFloor() - s.Leg() * shape.HipHeight + bob};
    p.Lean = shape.Lean;
    p.HeadTilt = shape.HeadTilt;
    Feet(p, s, StandX + s.Leg() * shape.FarFoot * s.StanceWidth, StandX + s.Leg() * shape.NearFoot * s.StanceWidth);
    p.NearFoot = 80;
    p.OpenHands = shape.OpenHands;
    Guard(p, s, look, 0, bob * 0.5);
    return p;
}

Pose Crouched(const Skeleton& s, const FighterLook& look) {
    // Always well below the fighter's own stance, however low that is.
    const StanceShape shape = ShapeOf(look.Stance);
    Pose p;
    p.Hip = {StandX - 2, s.AnkleFloor() - s.Leg() * std::min(0.42, shape.HipHeight - 0.5)};
    p.Lean = 24 + shape.Lean * 0.4;
    p.HeadTilt = -12;
    Feet(p, s, StandX + s.Leg() * 0.34, StandX - s.Leg() * 0.22);
    p.NearFoot = 70;
    p.OpenHands = shape.OpenHands;
    Guard(p, s, look);
    return p;
}

Pose Mix(const Pose& a, const Pose& b, double t) {
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    // Bones turn the short way round, so a blend swings a limb along the arc it would take.
    auto turn = [t](double u, double v) { return u + std::remainder(v - u, 360.0) * t; };
    auto limb = [&](const Limb& u, const Limb& v) {
        return Limb{turn(u.Upper, v.Upper), turn(u.Lower, v.Lower)};
    };
    Pose p = t < 0.5 ? a : b;
    p.Hip = Lerp(a.Hip, b.Hip, t);
    p.Lean = mix(a.Lean, b.Lean);
    p.Twist = mix(a.Twist, b.Twist);
    p.HeadTilt = mix(a.HeadTilt, b.HeadTilt);
    p.FarArm = limb(a.FarArm, b.FarArm);
    p.NearArm = limb(a.NearArm, b.NearArm);
    p.FarLeg = limb(a.FarLeg, b.FarLeg);
    p.NearLeg = limb(a.NearLeg, b.NearLeg);
    p.FarFoot = mix(a.FarFoot, b.FarFoot);
    p.NearFoot = mix(a.NearFoot, b.NearFoot);
    p.Energy = mix(a.Energy, b.Energy);
    p.Sway = mix(a.Sway, b.Sway);
    p.Impact = mix(a.Impact, b.Impact);
    return p;
}

std::vector<Vec2> StrikePath(const Skeleton& s, const Pose& from, const Pose& to,
                             const std::function<Vec2(const Joints&)>& tip, double start) {
    std::vector<Vec2> path;
    constexpr int Steps = 12;
    for (int i = 0; i <= Steps; ++i) path.push_back(tip(Solve(Mix(from, to, start + (1 - start) * i / Steps), s)));
    return path;
}

Pose Folded(const Pose& pose, double fold) {
    Pose p = pose;
    p.NearLeg.Lower -= fold;
    p.NearFoot -= fold;
    return p;
}

Vec2 FootTip(const Joints& j) {
    return Lerp(j.NearAnkle, j.NearToe, 0.6);
}

void HeelUp(Pose& pose, const Skeleton& s, bool nearSide, double x, double lift) {
    PlaceFoot(pose, s, nearSide, {x, s.AnkleFloor() - lift});
    // The toes reach down to the floor from the raised ankle.
    const double down = std::clamp((s.AnkleHeight + lift) / s.Foot, 0.0, 1.0);
    (nearSide ? pose.NearFoot : pose.FarFoot) = std::acos(down) * 180 / 3.14159265358979;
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
