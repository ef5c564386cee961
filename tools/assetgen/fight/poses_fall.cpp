// Being hit, knocked down, winning, losing.
#include <algorithm>

#include "fight/poses.h"

namespace assetgen::fight {
namespace {

// Where a blow meets a standing fighter: in front of the upper chest. Both reaction cells burst
// there, so that the spark stays put when a stagger turns from one cell to the other.
Vec2 ContactPoint(const Skeleton& s, const FighterLook& look) {
    const Joints j = Solve(Stance(s, look), s);
    return Lerp(j.Neck, j.Hip, 0.25) + Vec2{s.ChestRadius + 8, 0};
}

// Sitting on the floor, trunk leaning back by `lean` degrees, legs out in front.
Pose Sitting(const Skeleton& s, double hipX, double lean) {
    Pose p;
    p.Hip = {hipX, Floor - s.PelvisRy * 0.9};
    p.Lean = lean;
    Feet(p, s, hipX + s.Leg() * 0.8, hipX + s.Leg() * 0.72);
    p.FarFoot = p.NearFoot = 150;
    return p;
}
}  // namespace

Pose HitCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Stance(s, look);
    if (cell == 0) {  // head snapped back by a punch, the hips pushed forward as the trunk recoils
        p.Hip.X += 2;
        p.Hip.Y += 3;  // the knees give a little under the blow
        p.Twist = -0.8;
        p.Lean = -25;
        p.HeadTilt = -44;
        Feet(p, s, StandX + s.Leg() * 0.22, StandX - s.Leg() * 0.34);
        const double arm = ArmLength(s);
        PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.55, arm * 0.35});
        PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.35, arm * 0.6});
        p.EyesShut = true;
        p.Sway = 0.9;
        p.ImpactAt = ContactPoint(s, look);
        p.Impact = s.HeadRx * 1.15;
    } else {  // doubled over by a blow to the body, folded at the hips and sunk on bent knees
        p.Hip.X -= 14;
        p.Hip.Y += 12;
        p.Lean = 48;
        p.HeadTilt = 22;
        Feet(p, s, StandX + s.Leg() * 0.2, StandX - s.Leg() * 0.32);
        const Vec2 belly = p.Hip + Vec2{s.WaistRadius * 1.1, -s.Torso * 0.3};
        PlaceHand(p, s, false, belly + Vec2{2, -2});
        PlaceHand(p, s, true, belly + Vec2{4, 4});
        p.EyesShut = true;
        p.Sway = -0.4;
        p.ImpactAt = ContactPoint(s, look);
        p.Impact = s.HeadRx * 1.15;
    }
    return p;
}

Pose KnockDownCell(const Skeleton& s, const FighterLook& look, int cell) {
    const double arm = ArmLength(s);
    switch (cell) {
        case 0: {  // thrown back
            Pose p = Stance(s, look);
            p.Hip.X -= 4;
            p.Lean = -30;
            p.HeadTilt = -20;
            Feet(p, s, StandX + s.Leg() * 0.35, StandX - s.Leg() * 0.05);
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.7, -arm * 0.2});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.5, arm * 0.5});
            p.EyesShut = true;
            p.Sway = 1;
            return p;
        }
        case 1: {  // whipped off the feet: the hips lead the flight, head and limbs trail behind
            Pose p;
            p.Hip = {StandX + 12, 112};
            p.Lean = -46;
            p.HeadTilt = -26;
            p.FarLeg = {72, 44};
            p.NearLeg = {52, 22};
            p.FarFoot = p.NearFoot = 130;
            p.FarArm = {156, 140};
            p.NearArm = {132, 114};
            p.OpenHands = true;
            p.EyesShut = true;
            p.Sway = 1;
            // The burst goes with the flight, never into cell 0, which the get-up shows again
            // for a pass as it ends.
            p.ImpactAt = ContactPoint(s, look) + Vec2{2, -6};
            p.Impact = s.HeadRx * 1.2;
            return p;
        }
        case 2: {  // dropping back first: the arched trunk leads down, arms and legs left up high
            Pose p;
            p.Hip = {StandX + 24, 136};
            p.Lean = -74;
            p.HeadTilt = -18;
            p.FarLeg = {142, 118};
            p.NearLeg = {124, 100};
            p.FarFoot = p.NearFoot = 150;
            p.FarArm = {196, 214};
            p.NearArm = {172, 196};
            p.OpenHands = true;
            p.EyesShut = true;
            p.Sway = -1;
            return p;
        }
        case 3: {  // the slam: flattened on the floor, arms thrown wide, the legs still bouncing
            Pose p = Lying(s, 6, 0.3, 136);
            p.Lean = -92;
            p.HeadTilt = 2;
            p.FarArm = {104, 118};
            p.NearArm = {62, 96};
            p.FarFoot = 120;
            p.OpenHands = true;
            p.EyesShut = true;
            p.Sway = 1;
            return p;
        }
        case 4: {  // rolled over onto a knee, pushing off the floor with the rear hand
            Pose p;
            p.Hip = {StandX - 6, s.AnkleFloor() - s.Thigh * 0.82};
            p.Lean = 62;
            p.HeadTilt = -36;
            PlaceFoot(p, s, false, {p.Hip.X + s.Leg() * 0.46, s.AnkleFloor()});
            p.NearLeg = {35, -82};
            p.NearFoot = -120;
            PlaceHand(p, s, true, {ShoulderOf(p, s, true).X + 8, Floor - s.Fist - s.WristRadius});
            const Joints j = Solve(p, s);
            PlaceHand(p, s, false, j.FarKnee + Vec2{-2, -6});
            p.Sway = -0.6;
            return p;
        }
        default: {  // rising: a hand pressed on the front knee, the rear foot driving up
            Pose p;
            p.Hip = {StandX, s.AnkleFloor() - s.Leg() * 0.7};
            p.Lean = 34;
            p.HeadTilt = -22;
            PlaceFoot(p, s, false, {StandX + s.Leg() * 0.36, s.AnkleFloor()});
            HeelUp(p, s, true, StandX - s.Leg() * 0.3, 8);
            const Joints j = Solve(p, s);
            PlaceHand(p, s, false, j.FarKnee + Vec2{-1, -5});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.42, arm * 0.12});
            p.OpenHands = look.Stance == StanceStyle::Low || look.Stance == StanceStyle::Caster;
            p.Sway = -0.4;
            return p;
        }
    }
}

Pose WinnerCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Stance(s, look, cell == 1 ? 1.5 : 0);
    p.Lean = 0;
    Feet(p, s, StandX + s.Leg() * 0.22, StandX - s.Leg() * 0.2);
    const double arm = ArmLength(s), lift = cell == 1 ? 6 : 0;
    p.HeadTilt = -8;
    p.OpenHands = false;
    const Vec2 far = ShoulderOf(p, s, false), near = ShoulderOf(p, s, true);
    const Vec2 chest = Lerp(far, near, 0.5) + Vec2{s.ChestRadius * 0.9, s.ChestRadius * 0.5};
    switch (look.Win) {
        case Victory::FistUp:
            PlaceHand(p, s, true, near + Vec2{arm * 0.15, -arm * 0.9 - lift});
            PlaceHand(p, s, false, far + Vec2{arm * 0.05, arm * 0.55});
            break;
        case Victory::BothArms:
            PlaceHand(p, s, true, near + Vec2{-arm * 0.3, -arm * 0.85 - lift});
            PlaceHand(p, s, false, far + Vec2{arm * 0.35, -arm * 0.8 - lift});
            p.OpenHands = look.Stance == StanceStyle::Caster || look.Stance == StanceStyle::Regal;
            break;
        case Victory::Point:
            PlaceHand(p, s, true, near + Vec2{arm * 0.95, -arm * 0.15 - lift * 0.5});
            PlaceHand(p, s, false, far + Vec2{-arm * 0.05, arm * 0.45});
            p.HeadTilt = 0;
            p.OpenHands = true;
            break;
        case Victory::ArmsCrossed:  // unimpressed: arms folded, chin up
            PlaceHand(p, s, false, chest + Vec2{-s.ChestRadius * 0.9, -2 - lift * 0.3});
            PlaceHand(p, s, true, chest + Vec2{0, -4 - lift * 0.3});
            p.HeadTilt = -14 + lift;
            break;
        case Victory::Bow:  // fist in palm, then a bow to the beaten opponent
            PlaceHand(p, s, false, chest + Vec2{2, -6});
            PlaceHand(p, s, true, chest + Vec2{-1, -4});
            if (cell == 1) {
                p.Lean = 24;
                p.HeadTilt = 14;
                const Vec2 bowed = Lerp(ShoulderOf(p, s, false), ShoulderOf(p, s, true), 0.5) +
                                   Vec2{s.ChestRadius * 1.2, s.ChestRadius * 0.6};
                PlaceHand(p, s, false, bowed + Vec2{2, -6});
                PlaceHand(p, s, true, bowed + Vec2{-1, -4});
            }
            break;
        case Victory::Flex:  // both arms up, bent at the elbow
            PlaceHand(p, s, true, near + Vec2{-arm * 0.02, -arm * 0.6 - lift});
            PlaceHand(p, s, false, far + Vec2{arm * 0.36, -arm * 0.58 - lift});
            p.Lean = 4;
            break;
        case Victory::Crane:  // on one leg, the other knee drawn up, arms spread like wings
            p.NearLeg = {118 + lift, 8};
            p.NearFoot = 55;
            PlaceHand(p, s, true, near + Vec2{-arm * 0.5, -arm * 0.55 - lift});
            PlaceHand(p, s, false, far + Vec2{arm * 0.55, -arm * 0.5 - lift});
            p.OpenHands = true;
            p.HeadTilt = -4;
            break;
        case Victory::HandsOnHips:  // laughing down at the loser, head thrown back
            PlaceHand(p, s, false, p.Hip + Vec2{s.PelvisRx * 1.15, -s.Torso * 0.1});
            PlaceHand(p, s, true, p.Hip + Vec2{-s.PelvisRx * 1.1, -s.Torso * 0.1});
            p.Lean = -6;
            p.HeadTilt = cell == 1 ? -24 : -14;
            break;
        case Victory::Roar:  // thrown back with fists down and out, the head up to the sky
            PlaceHand(p, s, true, near + Vec2{-arm * 0.45, arm * 0.6});
            PlaceHand(p, s, false, far + Vec2{arm * 0.5, arm * 0.55});
            p.Lean = -8 - lift;
            p.HeadTilt = -26;
            break;
    }
    p.Sway = cell == 0 ? 0.4 : 0.8;
    return p;
}

Pose KnockedOutCell(const Skeleton& s, const FighterLook& look, int cell) {
    const double arm = ArmLength(s);
    Pose p;
    switch (cell) {
        case 0:  // reeling
            p = Stance(s, look);
            p.Lean = -10;
            p.HeadTilt = -25;
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.2, arm * 0.85});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.2, arm * 0.85});
            break;
        case 1:  // knees giving way
            p = Mix(Stance(s, look), Crouched(s, look), 0.6);
            p.Lean = 6;
            p.HeadTilt = 20;
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.15, arm * 0.9});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.05, arm * 0.92});
            break;
        case 2:  // on the knees
            p.Hip = {StandX + 6, s.AnkleFloor() - s.Thigh * 0.95};
            p.Lean = 4;
            p.HeadTilt = 28;
            p.FarLeg = {20, -85};
            p.NearLeg = {10, -88};
            p.FarFoot = p.NearFoot = -100;
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.1, arm * 0.95});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{0, arm * 0.95});
            break;
        case 3:  // sitting back
            p = Sitting(s, StandX + 16, -25);
            p.HeadTilt = -15;
            PlaceHand(p, s, false, {p.Hip.X - 14, Floor - s.Fist});
            PlaceHand(p, s, true, {p.Hip.X - 10, Floor - s.Fist});
            break;
        case 4:  // going down
            p = Sitting(s, StandX + 30, -62);
            p.HeadTilt = -10;
            p.FarArm = {-50, -10};
            p.NearArm = {-30, 20};
            break;
        default:
            p = Lying(s, 8, cell == 5 ? 0.26 : 0.2, 168);
            if (cell == 6) {  // still: the head rolled aside, an arm fallen open
                p.HeadTilt = 25;
                p.NearArm = {35, 60};
            }
            break;
    }
    p.EyesShut = true;
    p.Sway = 0.5;
    return p;
}

Pose TimeLossCell(const Skeleton& s, const FighterLook& look, int) {
    // Out of breath, bent over with the hands on the knees.
    Pose p = Mix(Stance(s, look), Crouched(s, look), 0.3);
    Feet(p, s, StandX + s.Leg() * 0.24, StandX - s.Leg() * 0.2);
    p.Lean = 42;
    p.HeadTilt = 18;
    const Joints j = Solve(p, s);
    PlaceHand(p, s, false, j.FarKnee + Vec2{2, -6});
    PlaceHand(p, s, true, j.NearKnee + Vec2{0, -4});
    p.EyesShut = true;
    p.Sway = -0.5;
    return p;
}

}  // namespace assetgen::fight
