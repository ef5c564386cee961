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

// The tip of a hand: its knuckles or fingertips.
Vec2 FistTip(const Joints& j, const Skeleton& s, bool near) {
    const Vec2 elbow = near ? j.NearElbow : j.FarElbow, wrist = near ? j.NearWrist : j.FarWrist;
    return wrist + (wrist - elbow) * (s.Fist * 1.2 / std::max(1e-6, Length(wrist - elbow)));
}

// The punch's cocked pose: weight sunk onto the rear leg, shoulders and hips turned away, the
// striking hand drawn back where its style throws from.
Pose PunchWindUp(const Skeleton& s, const FighterLook& look) {
    Pose p = Stance(s, look);
    const double arm = ArmLength(s);
    p.Twist = -1;
    p.Lean -= 8;
    p.HeadTilt += 6;  // the eyes stay on the opponent as the trunk rocks back
    p.Hip = p.Hip + Vec2{-7, 4};
    Feet(p, s, StandX + s.Leg() * 0.26 * s.StanceWidth, StandX - s.Leg() * 0.3 * s.StanceWidth);
    Guard(p, s, look, -6, 2);
    // The lead hand reaches out a little to measure the distance.
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.62, -arm * 0.12});
    switch (look.Punch) {
        case PunchStyle::Overhand:  // the fist raised high behind the head
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.3, -arm * 0.7});
            break;
        case PunchStyle::Hook:
        case PunchStyle::Backhand:  // the arm swung back and out behind the body
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.6, arm * 0.05});
            break;
        case PunchStyle::Palm:
        case PunchStyle::Push:  // both hands drawn back to the hip
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.2, arm * 0.55});
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{-arm * 0.05, arm * 0.5});
            break;
        case PunchStyle::Jab:  // the lead fist pulled back to the cheek
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.1, -arm * 0.3});
            break;
        default:  // the rear fist cocked beside the ear
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.32, -arm * 0.28});
            break;
    }
    // Whatever the style, both hands stay well short of where the blow will land, so that the
    // strike visibly travels, and inside the cell's back edge (the punch's edge lies 99 px into
    // the cell), so that the sheet need not move the whole figure forward to fit it.
    const Joints j = Solve(p, s);
    const double limit = s.PunchEdge - s.Fist * 2.2 - 16, back = s.PunchEdge - 99 + s.Fist * 2.2 + 6;
    auto within = [&](double x) { return std::clamp(x, back, limit); };
    PlaceHand(p, s, false, {within(j.FarWrist.X), j.FarWrist.Y});
    PlaceHand(p, s, true, {within(j.NearWrist.X), j.NearWrist.Y});
    p.Sway = -0.4;
    return p;
}
}  // namespace

Pose PunchCell(const Skeleton& s, const FighterLook& look, int cell) {
    if (cell == 0) return PunchWindUp(s, look);
    Pose p = Stance(s, look);
    const double arm = ArmLength(s);
    p.Sway = 0.8;
    p.Twist = 1;
    p.HeadTilt = 4;
    double spread = 1;
    // The other hand is pulled in to guard the chin unless the punch uses it.
    bool tuck = true;
    switch (look.Punch) {
        case PunchStyle::Straight:  // a straight cross at head height
            p.Lean = 18;
            p.NearArm = {92, 90};
            break;
        case PunchStyle::Lunge:  // a long step in, the whole body behind the fist
            p.Lean = 26;
            p.Hip.Y += s.Leg() * 0.08;
            p.NearArm = {96, 94};
            spread = 1.3;
            break;
        case PunchStyle::Palm:  // an open-hand thrust to the chest
            p.Lean = 14;
            p.NearArm = {84, 86};
            p.OpenHands = true;
            break;
        case PunchStyle::Overhand:  // a heavy fist brought down from above
            p.Lean = 28;
            p.NearArm = {118, 80};
            break;
        case PunchStyle::Hook:  // elbow high and bent, the fist coming round
            p.Lean = 18;
            p.Twist = 0.5;
            p.NearArm = {102, 72};
            break;
        case PunchStyle::Jab:  // the lead fist snapped straight out, the rear kept at the chin
            p.Lean = 14;
            p.Twist = -0.3;
            p.FarArm = {94, 92};
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.36, -arm * 0.12});
            tuck = false;
            break;
        case PunchStyle::Push:  // both palms driven into the chest together
            p.Lean = 16;
            p.NearArm = {86, 88};
            p.FarArm = {82, 86};
            p.OpenHands = true;
            tuck = false;
            break;
        case PunchStyle::Backhand:  // a sweeping slap of the back of the hand, upright, the other on the hip
            p.Lean = 6;
            p.HeadTilt = -10;
            p.NearArm = {108, 96};
            p.OpenHands = true;
            PlaceHand(p, s, false, p.Hip + Vec2{s.PelvisRx * 0.9, -s.Torso * 0.12});
            tuck = false;
            break;
    }
    if (tuck) {  // the guard fist tight under the chin
        const Joints j = Solve(p, s);
        PlaceHand(p, s, false, j.Head + Vec2{s.HeadRx * 0.55, s.HeadRy * 1.15});
    }
    FistTo(p, s);
    // The front knee bends over its foot and the rear leg drives straight with its heel up, so
    // the body's weight goes into the blow.
    PlaceFoot(p, s, false, {p.Hip.X + s.Leg() * 0.34 * spread, s.AnkleFloor()});
    const double rear = std::max(p.Hip.X - s.Leg() * 0.46 * spread, s.Foot * 0.6 + 6);
    HeelUp(p, s, true, rear, 5);
    if (tuck) {
        const Joints j = Solve(p, s);
        PlaceHand(p, s, false, j.Head + Vec2{s.HeadRx * 0.55, s.HeadRy * 1.15});
    }
    // The fist's streak runs from where the wind-up cocked it, along the arc the arm swings.
    // A hook or a backhand comes round from behind the back, where the trunk hides its path: its
    // streak shows the last of the swing, the arm sweeping up and round from the shoulder.
    const bool round = look.Punch == PunchStyle::Hook || look.Punch == PunchStyle::Backhand;
    Pose from = PunchWindUp(s, look);
    if (round) {
        from = p;
        from.NearArm = {p.NearArm.Upper - 70, p.NearArm.Lower - 70};
    }
    const bool near = look.Punch != PunchStyle::Jab;
    p.SmearPath = StrikePath(s, from, p, [&](const Joints& j) { return FistTip(j, s, near); }, round ? 0 : 0.45);
    p.SmearWidth = s.Fist * 5.2;
    return p;
}

Pose KickCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Stance(s, look);
    p.Hip.X = StandX - 4;
    p.OpenHands = false;
    const double arm = ArmLength(s);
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
        case 0:  // the weight rocks onto the front foot, the kicking heel comes up behind
            p.Hip = p.Hip + Vec2{4, 3};
            p.Twist = -0.6;
            p.NearLeg = {kneeUp * 0.45, -40};
            p.NearFoot = -10;
            break;
        case 1:  // chambered: the knee high, the foot tucked hard under it, ready to snap out
            p.Twist = -1;
            p.Hip.Y -= 2;
            p.NearLeg = {kneeUp + 12, kneeUp - 125};
            p.NearFoot = 40;
            break;
        default: {
            // The leg nearly straight: with the hip kept over the standing foot, the blow's
            // distance decides how steeply it rises (or, for a sweep, falls) to meet the body.
            const bool sweep = look.Kick == KickStyle::Low;
            p.Hip.X = StandX - (sweep ? 8 : 16);
            p.Twist = 0.6;
            p.NearFoot = foot;
            const Vec2 hip = HipOf(p, true);
            const double ankleX = s.KickEdge - s.Foot * 0.6, reach = s.Leg() * 0.97;
            const double rise = std::sqrt(std::max(0.0, reach * reach - (ankleX - hip.X) * (ankleX - hip.X)));
            const Vec2 ankle{ankleX, sweep ? std::min(s.AnkleFloor() - 8, hip.Y + rise) : hip.Y - rise};
            p.Lean = std::max(p.Lean, -14.0);
            PlaceFoot(p, s, true, ankle);
            break;
        }
    }
    // The standing foot pivots on its ball as the hip turns over in the blow.
    if (cell == 2)
        HeelUp(p, s, false, p.Hip.X + 6, 3);
    else
        PlaceFoot(p, s, false, {p.Hip.X + 6, s.AnkleFloor()});
    switch (cell) {
        case 0:  // the arms rise to balance the lifted leg
            Guard(p, s, look, -2, -4);
            break;
        case 1:
            Guard(p, s, look, -6, 0);
            break;
        default: {  // the lead fist guards the face, the rear arm flung back to balance the leg
            const Joints j = Solve(p, s);
            PlaceHand(p, s, false, j.Head + Vec2{s.HeadRx * 0.7, s.HeadRy * 1.1});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.55, arm * 0.45});
            // The foot's arc as the shin snaps out from the knee.
            // A sweep's shin starts its swing from under the standing leg, which would hide it.
            p.SmearPath = StrikePath(s, Folded(p, look.Kick == KickStyle::Low ? 60 : 120), p, FootTip, 0);
            p.SmearWidth = s.AnkleRadius * 6.8;
            break;
        }
    }
    p.Sway = cell == 0 ? -0.3 : 0.4 * cell;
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
    if (cell == 2) {  // the sweep's arc along the floor as the shin swings out from the knee
        p.Twist = 0.6;
        p.SmearPath = StrikePath(s, Folded(p, -70), p, FootTip, 0);
        p.SmearWidth = s.AnkleRadius * 6.2;
    } else {
        p.Twist = -0.6;
    }
    return p;
}

Pose CrouchPunchCell(const Skeleton& s, const FighterLook& look, int cell) {
    Pose p = Crouched(s, look);
    if (cell == 0) {  // coiled: the shoulders turned away, the fist drawn back to the hip
        p.Twist = -1;
        p.Lean -= 4;
        PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-10, 16});
        return p;
    }
    p.Lean = 28;
    p.Twist = 1;
    p.NearArm = {88, 88};
    const Vec2 shoulder = ShoulderOf(p, s, true);
    const double over = shoulder.X + ArmLength(s) + s.Fist * 2 - s.PunchEdge;
    p.Hip.X -= over;
    Feet(p, s, StandX + s.Leg() * 0.34 - over, StandX - s.Leg() * 0.22 - over);
    const Joints j = Solve(p, s);
    PlaceHand(p, s, false, j.Head + Vec2{s.HeadRx * 0.6, s.HeadRy * 1.1});
    p.SmearPath = StrikePath(s, CrouchPunchCell(s, look, 0), p,
                             [&](const Joints& at) { return at.NearWrist + (at.NearWrist - at.NearElbow) * 0.2; }, 0.4);
    p.SmearWidth = s.Fist * 4.8;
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
    // The throw: a lunge onto the bent front knee, the rear leg driving straight with its heel up,
    // then the body carried on past the release as the arms lock out.
    const bool release = cell == 8;
    p.Lean = release ? 14 : 24;
    p.Hip.X += release ? 4 : 8;
    p.Hip.Y += release ? 3 : 6;
    PlaceFoot(p, s, false, {p.Hip.X + s.Leg() * 0.46, s.AnkleFloor()});
    HeelUp(p, s, true, p.Hip.X - s.Leg() * (release ? 0.44 : 0.52), release ? 4 : 7);
    const double out = release ? 0.66 : 0.96;
    PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * out, -3});
    PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * out - 4, 6});
    p.Energy = 1;
    p.Sway = release ? 0.7 : 1;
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
