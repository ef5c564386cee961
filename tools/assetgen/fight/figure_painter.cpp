#include "fight/figure_painter.h"

#include <algorithm>
#include <cmath>

namespace assetgen::fight {
namespace {
// Limbs on the far side are in the body's shadow; dark enough that a pair of legs in one colour,
// or legs in front of a cape, still read as two.
constexpr double FarShade = 0.6;

// Points of the trunk by distance up from the hip and forward of its axis.
Vec2 OnTrunk(const Joints& j, double up, double forward) {
    return j.Hip + Direction(j.TrunkAngle) * up + Direction(j.TrunkAngle - 90) * forward;
}

// A hand at the end of the forearm. A fist is a squared block with the thumb along its top and the
// knuckles and fingers marked, so it reads as a hand and not a ball; an open hand is a palm standing
// across the forearm with its fingers spread upwards and the thumb apart.
void PaintHand(const FigureContext& f, Vec2 wrist, Vec2 along, Rgb colour) {
    const Frame& fr = f.Place;
    const double size = f.Bones.Fist;
    Vec2 side{-along.Y, along.X};
    if (side.Y > 0) side = side * -1.0;  // towards the top of the hand
    const Rgb crease = ScaleRgb(colour, 0.5);
    if (f.Body.OpenHands) {
        const Vec2 palm = wrist + along * (size * 0.7);
        Vec2 up = along * 0.35 + side * 0.94;
        up = up * (1.0 / std::max(1e-6, Length(up)));
        std::vector<Piece> hand = {{fr.Oval(palm, size * 0.62, size * 0.85, -AngleOf(side)), Lit(colour)}};
        for (int finger = 0; finger < 4; ++finger) {
            const double at = (finger - 1.5) * 0.36;
            const Vec2 root = palm + along * (size * at) + side * (size * 0.4);
            hand.push_back({fr.Cap(root, root + up * (size * (1.15 - 0.12 * std::abs(at) * 3)) + along * (size * at * 0.5),
                                   size * 0.2, size * 0.17),
                            Lit(colour)});
        }
        hand.push_back({fr.Cap(palm - along * (size * 0.45), palm - along * (size * 1.05) - side * (size * 0.35),
                               size * 0.24, size * 0.2),
                        Lit(colour)});
        FillRimmed(f.Target, hand, f.Look.Outline, f.OutlineWidth * 0.8);
        return;
    }
    const Vec2 c = wrist + along * (size * 0.85);
    auto at = [&](double a, double b) { return c + along * (size * a) + side * (size * b); };
    // The knuckles ride as a row of bumps along the fist's front, parted by the fingers' creases.
    std::vector<Piece> fist = {
        {fr.Poly({at(-0.85, 0.7), at(0.9, 0.85), at(0.95, -0.85), at(-0.85, -0.72)}, size * 0.45), Lit(colour, 0.2)},
        {fr.Cap(at(-0.55, 0.72), at(0.45, 0.95), size * 0.28, size * 0.26), Lit(colour, 0.2)}};
    for (double b : {-0.6, -0.18, 0.24, 0.64})
        fist.push_back({fr.Oval(at(0.88, b), size * 0.26, size * 0.24, 0), Lit(colour, 0.2)});
    FillRimmed(f.Target, fist, f.Look.Outline, f.OutlineWidth * 0.8);
    f.Target.Fill(fr.Cap(at(0.4, 0.55), at(0.4, -0.75), 0.45, 0.45), {crease, false});
    for (double b : {-0.39, 0.03, 0.44})
        f.Target.Fill(fr.Cap(at(0.45, b), at(1.05, b), 0.4, 0.4), {crease, false});
}

// Cloth creases: a dark fold across the inside of the elbow and one along the sleeve, as the
// portraits draw their cloth.
void PaintSleeveFolds(const FigureContext& f, Vec2 shoulder, Vec2 elbow, Vec2 wrist, double shade) {
    const FighterLook& l = f.Look;
    const bool shortSleeve = l.Clothes == Garb::Gi || l.Clothes == Garb::Armour;
    if (!l.Sleeves && !shortSleeve) return;
    const Frame& fr = f.Place;
    const double r = f.Bones.ElbowRadius;
    const Rgb fold = MixRgb(ScaleRgb(l.Costume, 0.5 * shade), l.Outline, 0.3);
    const Vec2 along = (elbow - shoulder) * (1.0 / std::max(1e-6, Length(elbow - shoulder)));
    const Vec2 side{-along.Y, along.X};
    f.Target.Fill(fr.Cap(Lerp(shoulder, elbow, 0.35) + side * (r * 0.25), Lerp(shoulder, elbow, 0.8) + side * (r * 0.1),
                         0.45, 0.4),
                  {fold, false});
    if (l.Sleeves) {
        f.Target.Fill(fr.Cap(elbow - side * (r * 0.6), Lerp(elbow, wrist, 0.2) + side * (r * 0.3), 0.5, 0.4),
                      {fold, false});
        // The cuff, in the costume's trim where the portrait's cloth has one.
        if (l.Clothes == Garb::Robe || l.Clothes == Garb::Mantle || l.Clothes == Garb::Vest) {
            const Vec2 fore = (wrist - elbow) * (1.0 / std::max(1e-6, Length(wrist - elbow)));
            const Vec2 cuff = wrist - fore * 2.2, across{-fore.Y, fore.X};
            const double w = f.Bones.WristRadius * 1.2;
            FillPart(f.Target, {{fr.Cap(cuff - across * w, cuff + across * w, 1.3, 1.3), Lit(ScaleRgb(l.Trim, shade))}},
                     l.Outline, 0.7);
        }
    }
}

void PaintArm(const FigureContext& f, bool nearSide) {
    const FighterLook& l = f.Look;
    const Skeleton& s = f.Bones;
    const Frame& fr = f.Place;
    const double k = nearSide ? 1.0 : FarShade;
    const Vec2 shoulder = nearSide ? f.At.NearShoulder : f.At.FarShoulder;
    const Vec2 elbow = nearSide ? f.At.NearElbow : f.At.FarElbow;
    const Vec2 wrist = nearSide ? f.At.NearWrist : f.At.FarWrist;
    const bool shortSleeve = l.Clothes == Garb::Gi || l.Clothes == Garb::Armour;
    const Rgb upper = ScaleRgb(l.Sleeves || shortSleeve ? l.Costume : l.Skin, k);
    const Rgb lower = ScaleRgb(l.Sleeves ? l.Costume : l.Skin, k);
    const Rgb hand = ScaleRgb(l.Gloves ? l.Hands : l.Skin, k);
    const double bulk = l.Sleeves ? 1.12 : 1.0;
    std::vector<Piece> arm;
    arm.push_back({fr.Cap(shoulder, elbow, s.UpperArmRadius * bulk, s.ElbowRadius * bulk), Lit(upper)});
    arm.push_back({fr.Cap(elbow, wrist, s.ElbowRadius * bulk, s.WristRadius * bulk), Lit(lower)});
    const Vec2 along = (wrist - elbow) * (1.0 / std::max(1e-6, Length(wrist - elbow)));
    // A wrap or cuff at the wrist in the costume's glove colour, where the hand itself is bare.
    if (!l.Gloves && !(l.Hands == l.Skin) && !(l.Hands == l.Costume && l.Sleeves))
        arm.push_back(
            {fr.Cap(wrist - along * (s.Forearm * 0.22), wrist, s.WristRadius * 1.15, s.WristRadius * 1.1),
             Lit(ScaleRgb(l.Hands, k))});
    FillShaded(f.Target, arm, l.Outline, f.OutlineWidth);
    PaintSleeveFolds(f, shoulder, elbow, wrist, k);
    PaintHand(f, wrist, along, hand);
    if (nearSide && (l.Clothes == Garb::Armour || l.Clothes == Garb::Mantle)) {
        // The portraits' round pauldron, riveted along its lower rim.
        const Vec2 pad = Lerp(shoulder, elbow, 0.18);
        const Vec2 down = (elbow - shoulder) * (1.0 / std::max(1e-6, Length(elbow - shoulder)));
        const Vec2 across{-down.Y, down.X};
        FillShaded(f.Target,
                   {{fr.Oval(pad, s.UpperArmRadius * 1.55, s.UpperArmRadius * 1.2, -AngleOf(elbow - shoulder)),
                     Lit(l.Trim, 0.35)}},
                   l.Outline, f.OutlineWidth);
        for (double a : {-0.6, 0.0, 0.6})
            f.Target.Fill(fr.Oval(pad + down * (s.UpperArmRadius * 0.7) + across * (s.UpperArmRadius * a), 0.75,
                                  0.75, 0),
                          {MixRgb(l.Trim, {255, 255, 255}, 0.55), false});
    }
}

void PaintLeg(const FigureContext& f, bool nearSide) {
    const FighterLook& l = f.Look;
    const Skeleton& s = f.Bones;
    const Frame& fr = f.Place;
    const double k = nearSide ? 1.0 : FarShade;
    const Vec2 hip = nearSide ? f.At.NearHip : f.At.FarHip;
    const Vec2 knee = nearSide ? f.At.NearKnee : f.At.FarKnee;
    const Vec2 ankle = nearSide ? f.At.NearAnkle : f.At.FarAnkle;
    const Vec2 toe = nearSide ? f.At.NearToe : f.At.FarToe;
    const double baggy = l.Clothes == Garb::Gi ? 1.18 : 1.0;
    const Rgb legs = ScaleRgb(l.Legs, k), feet = ScaleRgb(l.Barefoot ? l.Skin : l.Feet, k);
    std::vector<Piece> leg;
    leg.push_back({fr.Cap(hip, knee, s.ThighRadius * baggy, s.KneeRadius * baggy), Lit(legs)});
    leg.push_back(
        {fr.Cap(knee, ankle, s.KneeRadius * baggy, s.AnkleRadius * (baggy > 1 ? 1.35 : 1.0)), Lit(legs)});
    if (!l.Barefoot)
        leg.push_back({fr.Cap(Lerp(knee, ankle, 0.5), ankle, s.KneeRadius * 0.98, s.AnkleRadius * 1.2),
                       Lit(feet, 0.25)});
    else if (baggy > 1)
        leg.push_back({fr.Cap(Lerp(knee, ankle, 0.82), ankle, s.AnkleRadius * 1.2, s.AnkleRadius * 0.95),
                       Lit(ScaleRgb(l.Skin, k))});
    leg.push_back({fr.Cap(ankle, toe, s.AnkleRadius * 1.05, s.AnkleRadius * 0.7), Lit(feet, 0.2)});
    FillShaded(f.Target, leg, l.Outline, f.OutlineWidth);

    const Vec2 thigh = (knee - hip) * (1.0 / std::max(1e-6, Length(knee - hip)));
    const Vec2 side{-thigh.Y, thigh.X};
    const Rgb fold = MixRgb(ScaleRgb(l.Legs, 0.5 * k), l.Outline, 0.3);
    // A crease down the thigh and one behind the knee, deeper in loose trousers.
    f.Target.Fill(fr.Cap(Lerp(hip, knee, 0.3) + side * (s.ThighRadius * 0.2), Lerp(hip, knee, 0.85), 0.5, 0.4),
                  {fold, false});
    if (baggy > 1)
        f.Target.Fill(fr.Cap(Lerp(knee, ankle, 0.15), Lerp(knee, ankle, 0.55) - side * (s.KneeRadius * 0.3), 0.5,
                             0.4),
                      {fold, false});
    const Vec2 shin = (ankle - knee) * (1.0 / std::max(1e-6, Length(ankle - knee)));
    const Vec2 across{-shin.Y, shin.X};
    if (!l.Barefoot) {
        // The boot's turned-down top and its dark sole.
        const Vec2 top = Lerp(knee, ankle, 0.52);
        const double w = s.KneeRadius * 1.0;
        FillPart(f.Target,
                 {{fr.Cap(top - across * w, top + across * w, 1.5, 1.5), Lit(MixRgb(feet, {255, 240, 220}, 0.22))}},
                 l.Outline, 0.8);
        const Vec2 foot = (toe - ankle) * (1.0 / std::max(1e-6, Length(toe - ankle)));
        Vec2 sole{-foot.Y, foot.X};
        if (sole.Y < 0) sole = sole * -1.0;
        f.Target.Fill(fr.Cap(ankle + sole * (s.AnkleRadius * 0.8) - foot * 1.5, toe + sole * (s.AnkleRadius * 0.45),
                             0.7, 0.6),
                      {ScaleRgb(feet, 0.35), false});
    } else if (baggy > 1) {
        // The hem of the trousers where the bare shin comes out.
        const Vec2 hem = Lerp(knee, ankle, 0.8);
        const double w = s.AnkleRadius * 1.3;
        f.Target.Fill(fr.Cap(hem - across * w, hem + across * w, 0.6, 0.6), {fold, false});
    }
}

// The cape hangs from the shoulders partly along the trunk and partly as it falls, swung back by
// the motion (the pose's sway), and comes to rest on the floor rather than through it.
void PaintCape(const FigureContext& f) {
    const Joints& j = f.At;
    const Skeleton& s = f.Bones;
    const double sway = f.Body.Sway;
    const Vec2 top = OnTrunk(j, s.Torso * 0.92, -s.ChestRadius * 0.6);
    const Vec2 topFront = OnTrunk(j, s.Torso * 0.95, s.ChestRadius * 0.1);
    const Vec2 trunkDown = Direction(j.TrunkAngle + 180);
    Vec2 fall = Vec2{0, 1} * 0.65 + trunkDown * 0.35;
    fall = fall * (1.0 / std::max(1e-6, Length(fall)));
    const double back = (6 + 16 * sway) * s.StanceWidth * 3.14159265358979 / 180;
    const Vec2 hang = {fall.X * std::cos(back) - fall.Y * std::sin(back),
                       fall.X * std::sin(back) + fall.Y * std::cos(back)};
    const Vec2 across = {-hang.Y, hang.X};  // towards the back of the figure when it stands
    const double drop = s.Leg() * 0.8 + s.Torso * 0.75;
    auto rest = [](Vec2 p) { return Vec2{p.X, std::min(p.Y, Floor - 1.5)}; };
    const Vec2 hem = top + hang * drop + across * ((6 + 8 * sway) * s.StanceWidth);
    const Vec2 hemFront = topFront + hang * (drop * 0.93);
    const std::vector<Vec2> cape = {top,
                                    rest(top + hang * (drop * 0.45) + across * ((8 + 10 * sway) * s.StanceWidth)),
                                    rest(hem),
                                    rest(Lerp(hem, hemFront, 0.35) - hang * 4),
                                    rest(Lerp(hem, hemFront, 0.65) + hang * 2),
                                    rest(hemFront),
                                    topFront};
    FillShaded(f.Target, {{f.Place.Poly(cape, 9), Lit(ScaleRgb(f.Look.Costume, 0.85))}}, f.Look.Outline,
               f.OutlineWidth);
}

// A burst where a blow lands: a hot star with a pale core.
void PaintImpact(const FigureContext& f) {
    const double r = f.Body.Impact;
    const Vec2 c = f.Body.ImpactAt;
    auto star = [&](double outer, double inner, double turn) {
        std::vector<Vec2> points;
        for (int i = 0; i < 16; ++i) {
            const double a = (i * 22.5 + turn) * 3.14159265358979 / 180;
            const double k = i % 2 == 0 ? (i % 4 == 0 ? outer : outer * 0.78) : inner;
            points.push_back(c + Vec2{std::sin(a) * k, -std::cos(a) * k});
        }
        return f.Place.Poly(points, 2);
    };
    FillPart(f.Target, {{star(r, r * 0.42, 8), {SparkRim, false}}}, {150, 40, 20}, 1.2);
    FillPart(f.Target, {{star(r * 0.62, r * 0.3, 19), {SparkCore, false}}}, {255, 214, 90}, 0.8);
}
// Cloth below the waist over the thighs: robe skirts and coat tails.
void PaintSkirt(const FigureContext& f) {
    const FighterLook& l = f.Look;
    const Joints& j = f.At;
    const Skeleton& s = f.Bones;
    const double length = l.Clothes == Garb::Robe ? 0.55 : 0.4;
    const Vec2 thighs = Lerp(Lerp(j.NearHip, j.NearKnee, length), Lerp(j.FarHip, j.FarKnee, length), 0.5);
    const Vec2 back = OnTrunk(j, 6, -s.WaistRadius * 1.05), front = OnTrunk(j, 6, s.WaistRadius * 1.05);
    const Vec2 down = (thighs - j.Hip) * (1.0 / std::max(1.0, Length(thighs - j.Hip)));
    const Vec2 side = {-down.Y, down.X};
    const double half = s.PelvisRx * 1.15;
    const std::vector<Vec2> skirt = {back, front, thighs - side * half + down * 3,
                                     thighs + side * half + down * 3};
    FillShaded(f.Target, {{f.Place.Poly(skirt, 6), Lit(l.Costume)}}, l.Outline, f.OutlineWidth);
    // A fold down the middle of the skirt.
    f.Target.Fill(f.Place.Cap(Lerp(back, front, 0.55) + down * 4, thighs + down * 1, 0.5, 0.45),
                  {MixRgb(ScaleRgb(l.Costume, 0.5), l.Outline, 0.3), false});
    FillPart(f.Target,
             {{f.Place.Cap(thighs - side * half + down * 3, thighs + side * half + down * 3, 1.8, 1.8),
               Lit(l.Trim)}},
             l.Outline, 0.8);
}

void PaintTrunk(const FigureContext& f) {
    const FighterLook& l = f.Look;
    const Joints& j = f.At;
    const Skeleton& s = f.Bones;
    const Frame& fr = f.Place;
    const double angle = -j.TrunkAngle;
    const Vec2 waist = OnTrunk(j, 9, 0), chest = OnTrunk(j, s.Torso - s.ChestRadius * 0.55, -1);
        std::vector<Piece> trunk;
    trunk.push_back({fr.Oval(j.Hip, s.PelvisRy, s.PelvisRx, angle + 90), Lit(l.Legs)});
    trunk.push_back({fr.Cap(waist, chest, s.WaistRadius, s.ChestRadius), Lit(l.Costume)});
    FillShaded(f.Target, trunk, l.Outline, f.OutlineWidth);

    const double c = s.ChestRadius, t = s.Torso;
    switch (l.Clothes) {
        case Garb::Gi:
            FillPart(f.Target,
                     {{fr.Poly({OnTrunk(j, t + 1, 0.15 * c), OnTrunk(j, t - 3, 0.95 * c),
                                OnTrunk(j, t * 0.55, 0.8 * c)},
                               3),
                       Lit(l.Skin)}},
                     l.Trim, 1.5);
            break;
        case Garb::Vest:
            FillPart(f.Target,
                     {{fr.Poly({OnTrunk(j, t + 1, 0.1 * c), OnTrunk(j, t - 2, 0.98 * c),
                                OnTrunk(j, 12, 0.95 * c), OnTrunk(j, 14, 0.45 * c)},
                               4),
                       Lit(l.Skin)}},
                     l.Trim, 1.6);
            break;
        case Garb::Robe:
            FillPart(f.Target,
                     {{fr.Poly({OnTrunk(j, t + 1, 0.2 * c), OnTrunk(j, t - 4, 0.9 * c),
                                OnTrunk(j, t * 0.62, 0.75 * c)},
                               3),
                       Lit(l.Skin)}},
                     l.Trim, 1.4);
            // The portraits' wrap-over: a trim collar and its edge running down across the chest.
            FillPart(f.Target,
                     {{fr.Cap(OnTrunk(j, t + 1, -0.35 * c), OnTrunk(j, t - 1, 0.75 * c), 2.4, 2.2), Lit(l.Trim)},
                      {fr.Cap(OnTrunk(j, t - 2, 0.85 * c), OnTrunk(j, 14, 0.2 * c), 1.5, 1.5), Lit(l.Trim)}},
                     l.Outline, 0.9);
            break;
        case Garb::Armour:
            FillPart(f.Target,
                     {{fr.Oval(OnTrunk(j, t * 0.62, c * 0.25), c * 0.78, t * 0.3, angle), Lit(l.Trim, 0.45)}},
                     l.Outline, 1.2);
            FillPart(
                f.Target,
                {{fr.Oval(OnTrunk(j, t * 0.62, c * 0.3), c * 0.55, t * 0.2, angle), Lit(l.Costume, 0.3)}},
                ScaleRgb(l.Costume, 0.6), 0.8);
            // The gorget round the neck, as the portraits wear it.
            FillShaded(f.Target,
                       {{fr.Oval(OnTrunk(j, t + 1, 0.15 * c), c * 0.72, 4.2, angle), Lit(l.Trim, 0.4)}},
                       l.Outline, 1.2);
            break;
        case Garb::Mantle:
            FillPart(f.Target,
                     {{fr.Poly({OnTrunk(j, t + 2, -0.2 * c), OnTrunk(j, t + 2, 0.7 * c),
                                OnTrunk(j, t * 0.45, 0.35 * c)},
                               3),
                       Lit(l.Trim, 0.4)}},
                     l.Outline, 1.2);
            // The red jewel that clasps the mantle.
            FillPart(f.Target, {{fr.Oval(OnTrunk(j, t - 3, 0.45 * c), 2.3, 2.3, 0), Lit({200, 24, 50}, 0.6)}},
                     l.Outline, 0.8);
            break;
    }
    // Belt or sash at the waist, knotted in front.
    const double beltWidth = l.Clothes == Garb::Robe || l.Clothes == Garb::Armour ? 4.2 : 3.0;
    const Rgb belt = l.Clothes == Garb::Vest ? Rgb{92, 64, 44} : l.Trim;
    std::vector<Piece> sash = {{fr.Cap(OnTrunk(j, 12, -s.WaistRadius * 1.02),
                                       OnTrunk(j, 12, s.WaistRadius * 1.02), beltWidth, beltWidth),
                                Lit(belt, 0.3)}};
    if (l.Clothes == Garb::Gi || l.Clothes == Garb::Robe) {
        const Vec2 knot = OnTrunk(j, 12, s.WaistRadius * 0.9);
        const double swing = 6 * f.Body.Sway;
        sash.push_back({fr.Cap(knot, knot + Vec2{-4 - swing, 17}, 2.4, 2.0), Lit(belt)});
        sash.push_back({fr.Cap(knot, knot + Vec2{3 - swing, 15}, 2.4, 2.0), Lit(belt)});
    }
    FillPart(f.Target, sash, l.Outline, 1.2);
}
}  // namespace

Paint Lit(Rgb c, double gloss) {
    return {c, true, gloss, true};
}

void PaintFigure(Canvas& canvas, const FighterLook& look, const Skeleton& bones, const Pose& pose,
                 const Frame& frame) {
    const Joints at = Solve(pose, bones);
    // Every edge is inked near black, so the figure stands off light and dark stages alike.
    FighterLook inked = look;
    inked.Outline = MixRgb(look.Outline, {6, 4, 8}, 0.15);
    const FigureContext f{canvas, inked, bones, pose, at, frame, 1.7};
    if (pose.SmearWidth > 0) PaintSmear(f);
    if (look.Clothes == Garb::Mantle) PaintCape(f);
    PaintHairBehind(f);
    PaintArm(f, false);
    PaintLeg(f, false);
    PaintTrunk(f);
    PaintLeg(f, true);
    if (look.Clothes == Garb::Robe || look.Clothes == Garb::Vest) PaintSkirt(f);
    PaintHead(f);
    PaintArm(f, true);
    if (pose.Energy > 0) PaintEnergy(f);
    if (pose.Impact > 0) PaintImpact(f);
}

}  // namespace assetgen::fight
