/*
 * Turns a fighter's build into bone lengths and thicknesses in pixels, and turns a pose into joint
 * positions. SkeletonOf scales fixed base sizes by height, bulk and body type. PlaceFoot and
 * PlaceHand aim a limb at a point through Reach, a two-bone solve, and store the resulting angles
 * in the Pose. Solve then walks those angles outward from the shoulders and hips. Both directions
 * take their root points from ShoulderOf and HipOf, so a pose's Hip, Lean and Twist must be set
 * before its limbs are placed.
 */
#include "fight/skeleton.h"

#include <algorithm>
#include <cmath>

namespace assetgen::fight {
namespace {
constexpr double Pi = 3.14159265358979323846;
}  // namespace

namespace {
// How a body type stretches the average figure: legs, trunk, limb thickness, chest, head, neck.
struct TypeScale {
    double Legs, Trunk, Limbs, Chest, Head, Neck;
};
// Standard, and any value the switch does not name, falls through to the all-ones scale.
TypeScale ScaleOf(BodyType type) {
    switch (type) {
        case BodyType::Lithe:
            return {1.07, 0.94, 0.86, 0.9, 0.97, 1.1};
        case BodyType::Heavy:
            return {0.9, 1.08, 1.0, 0.92, 0.92, 0.6};
        case BodyType::Standard:
            break;
    }
    return {1, 1, 1, 1, 1, 1};
}
}  // namespace

Skeleton SkeletonOf(const Build& b) {
    const TypeScale t = ScaleOf(b.Type);
    // Radii grow with k, but fist, ankle and wrist use sqrt(k). At k = 4, ThighRadius is 38, four
    // times its size at k = 1, while Fist is 12, only twice.
    const double h = b.Height, k = b.Bulk * b.Height * t.Limbs, legs = h * t.Legs;
    Skeleton s{};
    s.Thigh = 41 * legs;
    s.Shin = 40 * legs;
    s.AnkleHeight = 6 * h;
    s.Foot = 14 * h;
    s.Torso = 50 * h * t.Trunk;
    s.Neck = 8 * h * t.Neck;
    // Heads a little large for the body, as fighting games draw them, so that a face reads at 1x.
    s.HeadRx = 12.9 * h * t.Head;
    s.HeadRy = 15.2 * h * t.Head;
    s.UpperArm = 29 * h;
    s.Forearm = 27 * h;
    s.Fist = 6 * std::sqrt(k);
    s.ThighRadius = 9.5 * k;
    s.KneeRadius = 7 * k;
    s.AnkleRadius = 4.8 * std::sqrt(k);
    s.UpperArmRadius = 6.8 * k;
    s.ElbowRadius = 5.6 * k;
    s.WristRadius = 4.4 * std::sqrt(k);
    s.WaistRadius = 13 * k * b.Hips * (b.Type == BodyType::Heavy ? 1.08 : 1.0);
    s.ChestRadius = 17 * k * b.Shoulders * t.Chest;
    s.PelvisRx = 14.5 * k * b.Hips;
    s.PelvisRy = 11 * h;
    return s;
}

Vec2 ShoulderOf(const Pose& pose, const Skeleton& s, bool nearSide) {
    const Vec2 up = Direction(180 - pose.Lean), forward = Direction(90 - pose.Lean);
    // The shoulder line sits 0.35 chest radii below the neck, along the leaned trunk.
    const Vec2 shoulder = pose.Hip + up * (s.Torso - s.ChestRadius * 0.35);
    // Turning the trunk swings the near shoulder forward and the far one back, and back again.
    const double turn = pose.Twist * s.ChestRadius * 0.5;
    // At Twist 0 the near shoulder sits 0.3 chest radii back and the far one 0.2 forward. At Twist
    // 1 with ChestRadius 20, turn is 10, so the near shoulder moves to +4 and the far one to -2.
    return shoulder + forward * (nearSide ? -s.ChestRadius * 0.3 + turn : s.ChestRadius * 0.2 - turn * 0.6);
}

Vec2 HipOf(const Pose& pose, bool nearSide) {
    const Vec2 forward = Direction(90 - pose.Lean);
    const double turn = pose.Twist * 2.5;
    return pose.Hip + forward * (nearSide ? -3.0 + turn : 3.0 - turn);
}

Limb Reach(Vec2 root, Vec2 target, double upper, double lower, bool bendForward) {
    const Vec2 v = target - root;
    // Keeping d strictly inside the reachable range keeps the triangle solvable. With bones 41 and
    // 40 and a target 100 away, d becomes 80.99 and the limb lies almost straight toward the
    // target.
    const double d = std::clamp(Length(v), std::abs(upper - lower) + 0.01, upper + lower - 0.01);
    const double base = AngleOf(v);
    // The law of cosines gives the angle at the root between the line to the target and the upper
    // bone; the clamp absorbs rounding.
    const double cosA = std::clamp((upper * upper + d * d - lower * lower) / (2 * upper * d), -1.0, 1.0);
    const double bend = std::acos(cosA) * 180 / Pi;
    Limb limb;
    limb.Upper = base + (bendForward ? bend : -bend);
    const Vec2 middle = root + Direction(limb.Upper) * upper;
    // The end is rebuilt from the clamped d, so the lower bone points to the reachable end, not to
    // the raw target.
    const Vec2 end = root + Direction(base) * d;
    limb.Lower = AngleOf(end - middle);
    return limb;
}

void PlaceFoot(Pose& pose, const Skeleton& s, bool nearSide, Vec2 ankle) {
    (nearSide ? pose.NearLeg : pose.FarLeg) = Reach(HipOf(pose, nearSide), ankle, s.Thigh, s.Shin, true);
}

void PlaceHand(Pose& pose, const Skeleton& s, bool nearSide, Vec2 wrist) {
    (nearSide ? pose.NearArm : pose.FarArm) =
        Reach(ShoulderOf(pose, s, nearSide), wrist, s.UpperArm, s.Forearm, false);
}

Joints Solve(const Pose& pose, const Skeleton& s) {
    Joints j{};
    j.Hip = pose.Hip;
    j.TrunkAngle = 180 - pose.Lean;
    j.Neck = pose.Hip + Direction(j.TrunkAngle) * s.Torso;
    j.HeadAngle = j.TrunkAngle - pose.HeadTilt;
    // The head's centre lies past the neck base by the neck length plus 0.8 of the head's vertical
    // radius.
    j.Head = j.Neck + Direction(j.HeadAngle) * (s.Neck + s.HeadRy * 0.8);
    auto arm = [&](bool nearSide, const Limb& limb, Vec2& shoulder, Vec2& elbow, Vec2& wrist) {
        shoulder = ShoulderOf(pose, s, nearSide);
        elbow = shoulder + Direction(limb.Upper) * s.UpperArm;
        wrist = elbow + Direction(limb.Lower) * s.Forearm;
    };
    arm(false, pose.FarArm, j.FarShoulder, j.FarElbow, j.FarWrist);
    arm(true, pose.NearArm, j.NearShoulder, j.NearElbow, j.NearWrist);
    auto leg = [&](bool nearSide, const Limb& limb, double foot, Vec2& hip, Vec2& knee, Vec2& ankle,
                   Vec2& toe) {
        hip = HipOf(pose, nearSide);
        knee = hip + Direction(limb.Upper) * s.Thigh;
        ankle = knee + Direction(limb.Lower) * s.Shin;
        // The foot uses the pose's own absolute angle, so it does not turn with the shin.
        toe = ankle + Direction(foot) * s.Foot;
    };
    leg(false, pose.FarLeg, pose.FarFoot, j.FarHip, j.FarKnee, j.FarAnkle, j.FarToe);
    leg(true, pose.NearLeg, pose.NearFoot, j.NearHip, j.NearKnee, j.NearAnkle, j.NearToe);
    return j;
}

}  // namespace assetgen::fight
