// Punches, kicks, the special attack's wind-up and the guard.
#include <algorithm>
#include <cmath>

#include "fight/poses.h"

namespace assetgen::fight {
namespace {
// Moves the body in or back until the foremost fist, thrown out straight, ends at the punch's edge.
void FistTo(Pose& p, const Skeleton& s) {
    const Joints j = Solve(p, s);
    p.Hip.X -= std::max(j.NearWrist.X, j.FarWrist.X) + s.Fist * 2.2 - s.PunchEdge;
}

// The streak of a hand thrown from behind the shoulder to its end: straight or swung round.
void HandSmear(Pose& p, const Skeleton& s, double swing) {
    const Joints j = Solve(p, s);
    const bool near = j.NearWrist.X >= j.FarWrist.X;
    const Vec2 shoulder = near ? j.NearShoulder : j.FarShoulder, wrist = near ? j.NearWrist : j.FarWrist;
    p.SmearStart = shoulder + Vec2{-ArmLength(s) * 0.25, ArmLength(s) * 0.1 + swing * 0.5};
    p.SmearBend = Lerp(shoulder, wrist, 0.55) + Vec2{0, swing};
    p.SmearEnd = wrist;
    p.SmearWidth = s.Fist * 4.2;
}
}  // namespace

Pose PunchCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Stance(s, look);
    const double arm = ArmLength(s);
    if (cell == 0) {  // the wind-up: weight back, shoulders turned away, the striking hand drawn back
        p.Lean -= 10;
        p.Hip = p.Hip + Vec2{-4, 3};
        Feet(p, s, StandX + s.Leg() * 0.24, StandX - s.Leg() * 0.3);
        Guard(p, s, look, -4, 2);
        switch (look.Punch) {
            case PunchStyle::Overhand:
                PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.35, -arm * 0.55});
                break;
            case PunchStyle::Hook:
            case PunchStyle::Backhand:
                PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.45, arm * 0.05});
                break;
            case PunchStyle::Palm:
            case PunchStyle::Push:
                PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.05, arm * 0.5});
                PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.1, arm * 0.45});
                break;
            case PunchStyle::Jab:  // the lead fist cocked back to the cheek
                PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.12, -arm * 0.2});
                break;
            default:
                PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.35, arm * 0.2});
                break;
        }
        return p;
    }
    p.Sway = 0.5;
    double spread = 1;
    // The other hand is tucked in at the ribs unless the punch uses it.
    bool tuck = true;
    switch (look.Punch) {
        case PunchStyle::Straight:  // a straight cross at head height
            p.Lean = 16;
            p.NearArm = {92, 90};
            break;
        case PunchStyle::Lunge:  // a long step in, the whole body behind the fist
            p.Lean = 24;
            p.Hip.Y += s.Leg() * 0.08;
            p.NearArm = {96, 94};
            spread = 1.35;
            break;
        case PunchStyle::Palm:  // an open-hand thrust to the chest
            p.Lean = 10;
            p.NearArm = {84, 86};
            p.OpenHands = true;
            break;
        case PunchStyle::Overhand:  // a heavy fist brought down from above
            p.Lean = 26;
            p.NearArm = {118, 80};
            break;
        case PunchStyle::Hook:  // elbow high and bent, the fist coming round
            p.Lean = 20;
            p.NearArm = {102, 72};
            break;
        case PunchStyle::Jab:  // the lead fist snapped straight out, the rear kept at the chin
            p.Lean = 12;
            p.FarArm = {94, 92};
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.36, -arm * 0.12});
            tuck = false;
            break;
        case PunchStyle::Push:  // both palms driven into the chest together
            p.Lean = 14;
            p.NearArm = {86, 88};
            p.FarArm = {82, 86};
            p.OpenHands = true;
            tuck = false;
            break;
        case PunchStyle::Backhand:  // a sweeping slap of the back of the hand, upright, the other on the hip
            p.Lean = 4;
            p.HeadTilt = -10;
            p.NearArm = {108, 96};
            p.OpenHands = true;
            PlaceHand(p, s, false, p.Hip + Vec2{s.PelvisRx * 0.9, -s.Torso * 0.12});
            tuck = false;
            break;
    }
    if (tuck) PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.2, arm * 0.12});
    FistTo(p, s);
    // Feet close under the body, so that the body behind the straight arm stays in its cell.
    Feet(p, s, p.Hip.X + s.Leg() * 0.3 * spread, p.Hip.X - s.Leg() * 0.2 * spread);
    const bool swung = look.Punch == PunchStyle::Hook || look.Punch == PunchStyle::Backhand ||
                       look.Punch == PunchStyle::Overhand;
    HandSmear(p, s, look.Punch == PunchStyle::Overhand ? -arm * 0.4 : swung ? arm * 0.3 : arm * 0.16);
    return p;
}

Pose KickCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Stance(s, look);
    p.Hip.X = StandX - 4;
    p.OpenHands = false;
    double lean = cell == 0 ? 0 : -10 - 6 * cell, kneeUp = 105, foot = 110;
    switch (look.Kick) {
        case KickStyle::Side:  // the leg driven out level, the body leaning away
            break;
        case KickStyle::Front:  // upright, the knee lifted and the sole pushed into the belly
            lean = cell == 0 ? 4 : -4 - 2 * cell;
            kneeUp = 115;
            foot = 165;
            break;
        case KickStyle::High:  // a high kick to the head, the body thrown far back
            lean = cell == 0 ? -4 : -14 - 10 * cell;
            kneeUp = 125;
            foot = 140;
            break;
        case KickStyle::Low:  // a sweeping kick at the shins, the body low over it
            lean = cell == 0 ? 6 : 10 + 2 * cell;
            kneeUp = 80;
            foot = 100;
            break;
        case KickStyle::Axe:  // the straight leg swung up high and the heel brought down on the head
            lean = cell == 0 ? -6 : -16 - 4 * cell;
            kneeUp = 150;
            foot = 60;
            break;
    }
    p.Lean = lean;
    switch (cell) {
        case 0:  // the weight goes back and the knee starts up
            p.NearLeg = {kneeUp * 0.7, 0};
            p.NearFoot = 60;
            break;
        case 1:  // chambered: the knee high, the foot tucked under it, ready to snap out
            p.NearLeg = {kneeUp + 10, kneeUp - 95};
            p.NearFoot = 70;
            break;
        default: {
            // The leg nearly straight: with the hip kept over the standing foot, the blow's
            // distance decides how steeply it rises (or, for a sweep, falls) to meet the body.
            const bool sweep = look.Kick == KickStyle::Low;
            p.Hip.X = StandX - (sweep ? 8 : 16);
            p.NearFoot = foot;
            const Vec2 hip = HipOf(p, true);
            const double ankleX = s.KickEdge - s.Foot * 0.6, reach = s.Leg() * 0.95;
            const double rise = std::sqrt(std::max(0.0, reach * reach - (ankleX - hip.X) * (ankleX - hip.X)));
            const Vec2 ankle{ankleX, sweep ? std::min(s.AnkleFloor() - 8, hip.Y + rise) : hip.Y - rise};
            p.Lean = std::max(p.Lean, -12.0);
            PlaceFoot(p, s, true, ankle);
            // The foot's path from the chambered knee out to the blow.
            const Joints out = Solve(p, s);
            p.SmearStart = out.NearHip + Vec2{s.Thigh * 0.3, s.Thigh * 0.7};
            p.SmearBend = Lerp(p.SmearStart, out.NearAnkle, 0.5) + Vec2{-4, s.Shin * 0.35};
            p.SmearEnd = Lerp(out.NearAnkle, out.NearToe, 0.4);
            p.SmearWidth = s.AnkleRadius * 4.5;
            break;
        }
    }
    PlaceFoot(p, s, false, {p.Hip.X + 6, s.AnkleFloor()});
    Guard(p, s, look, -6, 0);
    p.Sway = 0.3 * cell;
    return p;
}

Pose CrouchKickCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Crouched(s, look);
    if (cell == 0) return p;
    p.Lean = 28;
    p.Hip.Y += 6;
    const double kneeX = p.Hip.X;
    if (cell == 1) {
        p.NearLeg = {70, 70};
        p.NearFoot = 110;
    } else {
        p.Hip.X = s.KickEdge - s.Leg() - s.Foot * 0.8;
        p.NearLeg = {AngleOf(Vec2{s.Leg(), s.AnkleFloor() - p.Hip.Y - 2}), 0};
        p.NearLeg.Lower = p.NearLeg.Upper;
        p.NearFoot = 120;
    }
    PlaceFoot(p, s, false, {kneeX + s.Leg() * 0.1, s.AnkleFloor()});
    PlaceHand(p, s, false, {p.Hip.X + s.Leg() * 0.28, Floor - s.Fist * 1.6});
    PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{ArmLength(s) * 0.5, -ArmLength(s) * 0.1});
    return p;
}

Pose CrouchPunchCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Crouched(s, look);
    if (cell == 0) {
        PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-6, 14});
        return p;
    }
    p.Lean = 26;
    p.NearArm = {88, 88};
    const Vec2 shoulder = ShoulderOf(p, s, true);
    const double over = shoulder.X + ArmLength(s) + s.Fist * 2 - s.PunchEdge;
    p.Hip.X -= over;
    Feet(p, s, StandX + s.Leg() * 0.34 - over, StandX - s.Leg() * 0.22 - over);
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{ArmLength(s) * 0.3, ArmLength(s) * 0.1});
    return p;
}

Pose SpecialCell(const Skeleton& s, const FighterLook& look, int cell) {
    // Hands drawn back to the hip gather the energy, then push it forward.
    Pose p = Mix(Stance(s, look), Crouched(s, look), 0.35);
    Feet(p, s, StandX + s.Leg() * 0.38, StandX - s.Leg() * 0.3);
    const double arm = ArmLength(s);
    p.OpenHands = cell >= 1;
    if (cell == 0) {
        p.Lean = 4;
        Guard(p, s, look, -6, 6);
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

Pose GuardCell(const Skeleton& s, const FighterLook& look, int) {
    Pose p = Mix(Stance(s, look), Crouched(s, look), 0.25);
    p.Lean = -2;
    p.HeadTilt = 10;
    p.OpenHands = false;
    const double arm = ArmLength(s);
    Vec2 lead{0.42, -0.42}, rear{0.48, -0.3};
    switch (look.Stance) {
        case StanceStyle::Boxer:  // forearms up as a wall before the face
            break;
        case StanceStyle::Low:  // forearms crossed in an X before the chest
            lead = {0.34, -0.05};
            rear = {0.58, -0.32};
            break;
        case StanceStyle::Upright:  // both fists tight at the temples
            lead = {0.3, -0.5};
            rear = {0.36, -0.46};
            break;
        case StanceStyle::Brawler:  // curled up behind the arms, head down
            p = Mix(Stance(s, look), Crouched(s, look), 0.45);
            p.Lean = 22;
            p.HeadTilt = 20;
            lead = {0.4, -0.2};
            rear = {0.46, -0.02};
            break;
        case StanceStyle::Caster:  // a palm thrust out to ward the blow off
        case StanceStyle::Regal:
            lead = {0.8, -0.3};
            rear = {0.36, -0.1};
            p.OpenHands = true;
            break;
        case StanceStyle::Stalker:  // crouched behind a forearm held across the face
            p = Mix(Stance(s, look), Crouched(s, look), 0.4);
            p.Lean = 14;
            p.HeadTilt = 16;
            lead = {0.36, -0.36};
            rear = {0.3, 0.06};
            break;
        case StanceStyle::Looming:  // forearms crossed high, shrugging the blow off
            lead = {0.3, -0.36};
            rear = {0.5, -0.44};
            break;
        case StanceStyle::Dancer:  // swaying back out of reach, hands up and open
            p.Lean = -12;
            p.HeadTilt = -4;
            lead = {0.5, -0.3};
            rear = {0.3, -0.4};
            p.OpenHands = true;
            break;
    }
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + lead * arm);
    PlaceHand(p, s, true, ShoulderOf(p, s, true) + rear * arm);
    return p;
}

}  // namespace assetgen::fight
