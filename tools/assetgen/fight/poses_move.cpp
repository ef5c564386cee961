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

// The fighter moves 2 px a pass and shows each walk cell for 2 passes: a foot on the ground
// slides back through the cell by this much a cell, so that it stays put in the world.
constexpr double AdvancePerCell = 4;
constexpr int WalkCells = 10;

// How a body type walks: the share of the cycle a foot stays on the ground, how high it lifts,
// how much the body bobs and rolls, how far the feet sit apart and how the arms swing.
struct Gait {
    double Ground, Lift, Bob, Lean, Roll, Spread, Swing;
};
Gait GaitOf(BodyType type) {
    switch (type) {
        case BodyType::Lithe:  // light and springy: short contact, high steps, a lift on the toes
            return {0.52, 14, 1.6, 4, 1.0, 0, 0.16};
        case BodyType::Heavy:  // a planted plod: long contact, low steps, a deep sway from side to side
            return {0.72, 6, 3.4, 6, 4.0, 6, 0.08};
        case BodyType::Standard:
            break;
    }
    return {0.6, 10, 2.2, 2, 1.5, 3, 0.12};
}

// One foot's place in the walk at phase u (0 to 1): on the ground sliding back at the walk's own
// speed for the gait's share of the cycle, then lifted and carried forward. Returns the offset
// along the stride and the lift.
Vec2 StepOf(double u, const Gait& gait) {
    const double stride = AdvancePerCell * WalkCells * gait.Ground;
    u -= std::floor(u);
    if (u < gait.Ground) return {stride * (0.5 - u / gait.Ground), 0};
    const double t = (u - gait.Ground) / (1 - gait.Ground);
    return {stride * (0.5 * (1 - std::cos(Pi * t)) - 0.5), gait.Lift * std::sin(Pi * t)};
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

namespace {
Pose StridePose(const Skeleton& s, const FighterLook& look, int cell) {
    // Phases are taken half a cell off the peaks of the cycle, so that no two neighbouring cells
    // mirror each other about a peak and the loop runs on without a hitch.
    const double u = (cell + 0.5) / WalkCells;
    const Gait gait = GaitOf(look.Body.Type);
    Pose p = Stance(s, look);
    // The body is lowest as the weight passes from foot to foot, highest over the standing leg.
    p.Hip = {StandX + 2 + gait.Roll * std::sin(2 * Pi * u) * 0.5,
             p.Hip.Y - gait.Bob * std::cos(4 * Pi * u + Pi) - 0.5};
    p.Lean += gait.Lean + gait.Roll * std::sin(4 * Pi * u);
    // The stride's front end stays by the stance's lead foot, so a walk that stops against the
    // opponent comes no closer than the stance.
    const double lead = Solve(p, s).FarAnkle.X;
    const double strideHalf = AdvancePerCell * WalkCells * gait.Ground / 2;
    auto foot = [&](bool nearSide, double phase) {
        const Vec2 step = StepOf(phase, gait);
        const double base = lead - strideHalf + 2 + (nearSide ? -gait.Spread : 0);
        PlaceFoot(p, s, nearSide, {base + step.X, s.AnkleFloor() - step.Y});
        (nearSide ? p.NearFoot : p.FarFoot) = 90 - 2.2 * step.Y;
    };
    foot(false, u);
    foot(true, u + 0.5);
    // The hands swing against the legs around the guard: the far hand forward as the near foot is.
    const double swing = std::sin(2 * Pi * u + Pi / 2) * ArmLength(s) * gait.Swing;
    Guard(p, s, look);
    const Joints j = Solve(p, s);
    PlaceHand(p, s, false, j.FarWrist + Vec2{-swing, std::abs(swing) * 0.25});
    PlaceHand(p, s, true, j.NearWrist + Vec2{swing, std::abs(swing) * 0.25});
    p.Sway = 0.45 + 0.25 * std::sin(4 * Pi * u);
    return p;
}

// How far forward a pose's hands, feet and head reach.
double FrontOfJoints(const Pose& p, const Skeleton& s) {
    const Joints j = Solve(p, s);
    return std::max({j.FarWrist.X + s.Fist * 2, j.NearWrist.X + s.Fist * 2, j.FarToe.X, j.NearToe.X,
                     j.Head.X + s.HeadRx});
}
}  // namespace

Pose WalkCell(const Skeleton& s, const FighterLook& look, int cell) {
    // The whole walk stands back by as much as its furthest cell leans or steps past the stance,
    // so that walking into the opponent comes no closer than standing; the same for every cell,
    // so the planted foot keeps its pace.
    double past = 0;
    for (int c = 0; c < WalkCells; ++c)
        past = std::max(past, FrontOfJoints(StridePose(s, look, c), s) - FrontOfJoints(Stance(s, look), s));
    Pose p = StridePose(s, look, cell);
    const Joints j = Solve(p, s);
    p.Hip.X -= past;
    PlaceFoot(p, s, false, j.FarAnkle - Vec2{past, 0});
    PlaceFoot(p, s, true, j.NearAnkle - Vec2{past, 0});
    PlaceHand(p, s, false, j.FarWrist - Vec2{past, 0});
    PlaceHand(p, s, true, j.NearWrist - Vec2{past, 0});
    return p;
}

Pose CrouchCell(const Skeleton& s, const FighterLook& look, int cell) {
    return cell == 0 ? Mix(Stance(s, look), Crouched(s, look), 0.5) : Crouched(s, look);
}

Pose JumpCell(const Skeleton& s, const FighterLook& look, int cell) {
    static const double rise[10] = {0, 0.42, 0.74, 0.93, 1, 1, 0.93, 0.74, 0.42, 0};
    const double arm = ArmLength(s);
    if (cell == 0 || cell == 9) {
        // Squashed: the knees deep under the body, at the take-off the arms swung down and back
        // to throw them up, at the landing held out to take the weight.
        Pose p = Mix(Stance(s, look), Crouched(s, look), 0.85);
        p.Lean += 6;
        if (cell == 0) {
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{-arm * 0.2, arm * 0.8});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-arm * 0.45, arm * 0.7});
            p.Sway = -0.4;
        } else {
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.7, arm * 0.3});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.45, arm * 0.45});
            p.Sway = 0.6;
        }
        return p;
    }
    Pose p = Stance(s, look);
    p.Hip.Y -= JumpHeight(s, look) * rise[cell];
    p.Lean = 12;
    if (cell == 1 || cell == 8) {
        // Stretched out along the flight: legs straight, toes pointed, arms thrown up.
        p.Lean = 4;
        p.HeadTilt = -8;
        p.FarLeg = {8, 4};
        p.NearLeg = {-6, -4};
        p.FarFoot = p.NearFoot = 20;
        PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{arm * 0.35, -arm * 0.85});
        PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{arm * 0.1, -arm * 0.9});
        p.Sway = cell == 1 ? -0.6 : 0.8;
        return p;
    }
    // Balled up at the top, knees to the chest and the guard up.
    const bool apex = cell >= 3 && cell <= 6;
    Tuck(p, apex ? 1.0 : 0.7);
    p.Lean = apex ? 20 : 12;
    Guard(p, s, look, 0, apex ? 2 : -4);
    p.Sway = cell < 5 ? -0.6 : 0.8;
    return p;
}

Pose JumpKickCell(const Skeleton& s, const FighterLook& look, int cell) {
    if (cell == 0 || cell == 5) return Mix(Stance(s, look), Crouched(s, look), 0.85);
    Pose p = Stance(s, look);
    p.Lean = cell == 1 ? 10 : -12;
    Tuck(p, 1.0);
    switch (cell) {
        case 1:
            Guard(p, s, look);
            break;
        case 2:  // chambered: the kicking knee high, the hips turned away
            p.Twist = -0.8;
            p.NearLeg = {125, 20};
            Guard(p, s, look, -4, -4);
            break;
        case 3: {  // the kick fully out
            p.Hip.X = s.KickEdge - s.Leg() - s.Foot * 0.6;
            p.Twist = 0.8;
            p.NearLeg = {92, 92};
            p.NearFoot = 115;
            p.FarLeg = {100, -10};
            PlaceHand(p, s, false, ShoulderOf(p, s, false) + Vec2{18, -10});
            PlaceHand(p, s, true, ShoulderOf(p, s, true) + Vec2{-24, 16});
            p.Sway = 0.8;
            // The foot's arc as the shin snaps out from the knee.
            p.SmearPath = StrikePath(s, Folded(p, 110), p, FootTip, 0);
            p.SmearWidth = s.AnkleRadius * 6.8;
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
