#pragma once
#include "common/fighter_looks.h"
#include "common/sdf_canvas.h"

#include <vector>

namespace assetgen::fight {

// Where the soles rest in a 140 x 190 cell; the body's middle stands near x = 47 so that the
// floor shadow, drawn 13 pixels right of the cell, lies under it.
constexpr double Floor = 187;
constexpr double StandX = 46;

// Bone lengths and thicknesses in pixels for one fighter's build.
struct Skeleton {
    double Thigh, Shin, AnkleHeight, Foot;
    double Torso, Neck, HeadRx, HeadRy;
    double UpperArm, Forearm, Fist;
    double ThighRadius, KneeRadius, AnkleRadius;
    double UpperArmRadius, ElbowRadius, WristRadius;
    double WaistRadius, ChestRadius, PelvisRx, PelvisRy;
    // Where the tip of a punch and of a kick lands in the cell, so that a blow reaches the opponent's
    // body at every distance at which it hits and sinks in no further; set once the stance is placed.
    double PunchEdge = 131, KickEdge = 131;
    // How wide the fighter stands and guards, against its style's own shape: a broad stance is
    // drawn narrower so that the body fits between the cell's back edge and its front.
    double StanceWidth = 1;
    double Leg() const { return Thigh + Shin; }
    double AnkleFloor() const { return Floor - AnkleHeight; }
};
Skeleton SkeletonOf(const Build& build);

// Absolute angles of a limb's two bones (Direction() degrees: 0 down, 90 forward, 180 up).
struct Limb {
    double Upper = 0, Lower = 0;
};

// A pose of the figure facing right. Arms and legs on the far side are drawn behind the body.
struct Pose {
    Vec2 Hip;
    double Lean = 0;      // trunk from upright, positive leaning forward
    // How far the shoulders and hips turn about the spine: -1 the near side drawn back (coiled
    // away from the opponent), 1 the near side driven forward (opened into a blow).
    double Twist = 0;
    double HeadTilt = 0;  // head against the trunk, positive nodding forward
    Limb FarArm, NearArm, FarLeg, NearLeg;
    double FarFoot = 90, NearFoot = 90;  // direction of each foot
    bool OpenHands = false;
    double Energy = 0;  // 0 none, 1 a full ball between the hands
    double Sway = 0;    // how far hair and cloth trail behind, -1 to 1
    bool EyesShut = false;
    double Impact = 0;  // radius of the flash where a blow lands, 0 for none
    Vec2 ImpactAt;
    // A motion streak behind a striking hand or foot: the path its tip travelled, oldest point
    // first, widening to `SmearWidth` at the newest; 0 for none.
    std::vector<Vec2> SmearPath;
    double SmearWidth = 0;
};

struct Joints {
    Vec2 Hip, Neck, Head;
    double TrunkAngle, HeadAngle;  // Direction() degrees of the trunk (hip to neck) and the head's up
    Vec2 FarShoulder, FarElbow, FarWrist, NearShoulder, NearElbow, NearWrist;
    Vec2 FarHip, FarKnee, FarAnkle, FarToe, NearHip, NearKnee, NearAnkle, NearToe;
};
Joints Solve(const Pose& pose, const Skeleton& skeleton);

// The angles that put a two-bone limb's end at `target`; `bendForward` chooses which side the
// middle joint goes (knees forward, elbows back).
Limb Reach(Vec2 root, Vec2 target, double upper, double lower, bool bendForward);

// Convenience for poses: shoulder and hip points of a pose before the limbs are placed.
Vec2 ShoulderOf(const Pose& pose, const Skeleton& skeleton, bool nearSide);
Vec2 HipOf(const Pose& pose, bool nearSide);
void PlaceFoot(Pose& pose, const Skeleton& skeleton, bool nearSide, Vec2 ankle);
void PlaceHand(Pose& pose, const Skeleton& skeleton, bool nearSide, Vec2 wrist);

}  // namespace assetgen::fight
