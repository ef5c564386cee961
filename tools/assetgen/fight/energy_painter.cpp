#include <algorithm>
#include <cmath>

#include "fight/figure_painter.h"

namespace assetgen::fight {
namespace {
constexpr double Pi = 3.14159265358979;
// The streak's hot middle, paler than its body; a colour of its own so that the art's measures can
// tell the streak's whole shape from the figure.
constexpr Rgb SmearCore{246, 250, 255};

// A circular arc through three points, or the straight line when they are (nearly) in a row.
struct Arc {
    Vec2 Centre;
    double Radius = 0, From = 0, Sweep = 0;  // angles in radians, counter to the screen's clock
    bool Straight = true;
    Vec2 A, B;
    Vec2 At(double t) const {
        if (Straight) return Lerp(A, B, t);
        const double a = From + Sweep * t;
        return Centre + Vec2{std::cos(a), std::sin(a)} * Radius;
    }
    // Across the arc at t, towards its inside (or to one side of a straight line).
    Vec2 Inward(double t) const {
        if (Straight) {
            const Vec2 d = (B - A) * (1.0 / std::max(1e-6, Length(B - A)));
            return {d.Y, -d.X};
        }
        return (Centre - At(t)) * (1.0 / Radius);
    }
};

Arc ArcThrough(Vec2 a, Vec2 m, Vec2 b) {
    Arc arc;
    arc.A = a;
    arc.B = b;
    const double d = 2 * (a.X * (m.Y - b.Y) + m.X * (b.Y - a.Y) + b.X * (a.Y - m.Y));
    const double chord = Length(b - a);
    if (std::abs(d) < 1e-6 || chord < 1) return arc;
    auto sq = [](Vec2 p) { return p.X * p.X + p.Y * p.Y; };
    const Vec2 c{(sq(a) * (m.Y - b.Y) + sq(m) * (b.Y - a.Y) + sq(b) * (a.Y - m.Y)) / d,
                 (sq(a) * (b.X - m.X) + sq(m) * (a.X - b.X) + sq(b) * (m.X - a.X)) / d};
    const double r = Length(a - c);
    if (r > chord * 8) return arc;  // so flat that a line draws it as well
    auto angle = [&](Vec2 p) { return std::atan2(p.Y - c.Y, p.X - c.X); };
    const double from = angle(a), mid = std::remainder(angle(m) - from, 2 * Pi);
    double sweep = std::remainder(angle(b) - from, 2 * Pi);
    // The arc runs from a to b by way of m.
    if ((mid > 0) != (sweep > 0) || std::abs(mid) > std::abs(sweep)) sweep += sweep > 0 ? -2 * Pi : 2 * Pi;
    arc.Straight = false;
    arc.Centre = c;
    arc.Radius = r;
    arc.From = from;
    arc.Sweep = sweep;
    return arc;
}

// The point halfway along a polyline.
Vec2 Halfway(const std::vector<Vec2>& path) {
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += Length(path[i] - path[i - 1]);
    double left = total / 2;
    for (size_t i = 1; i < path.size(); ++i) {
        const double step = Length(path[i] - path[i - 1]);
        if (step >= left) return Lerp(path[i - 1], path[i], left / std::max(1e-6, step));
        left -= step;
    }
    return path.back();
}
}  // namespace

// The streak a fast hand or foot leaves behind it: a crescent along the arc its tip swept, from a
// hair-thin start to full width just behind the fist or foot, which covers its rounded head. Its
// outer edge is the tip's own path and it lies inside the swing, where the limb has just been. It
// is flat and pale with a white-hot middle and a rim that steps down to blue, so that it reads as
// motion, not as a part of the body, on a pale sky and a dark stage alike.
void PaintSmear(const FigureContext& f) {
    const Pose& p = f.Body;
    const std::vector<Vec2>& path = p.SmearPath;
    if (path.size() < 2) return;
    const Vec2 tip = path.back();
    Arc arc = ArcThrough(path.front(), Halfway(path), tip);
    // A limb swinging through more than a third of a turn would curl the streak into a hook: only
    // the last part of the swing is drawn.
    constexpr double MostSweep = 110 * Pi / 180;
    if (!arc.Straight && std::abs(arc.Sweep) > MostSweep) {
        const double cut = arc.Sweep - std::copysign(MostSweep, arc.Sweep);
        arc.From += cut;
        arc.Sweep -= cut;
    }
    const double width = p.SmearWidth;
    // Nothing of it lies ahead of the blow's tip: the opponent meets the fist or foot, not the
    // streak. Points past the tip's line are eased back rather than cut, so the front stays a curve.
    const double ease = std::max(2.0, width * 0.3);
    auto behind = [&](Vec2 at) {
        const double over = at.X - (tip.X - 2 - ease);
        return over <= 0 ? at : Vec2{tip.X - 2 - ease * std::exp(-over / ease), at.Y};
    };
    const double length = arc.Straight ? Length(arc.B - arc.A) : std::abs(arc.Sweep) * arc.Radius;
    const double head = std::min(width * 0.5, length * 0.3);  // the rounded end's length along the arc
    // Thickness along the arc, 0 at the start: it grows with the swing, then rounds off under the
    // fist or foot.
    auto thickness = [&](double t) {
        const double along = t * length, toEnd = length - along;
        double w = width * t;
        if (toEnd < head) w *= std::sqrt(std::max(0.0, 1 - std::pow(1 - toEnd / head, 2)));
        return w;
    };
    // A band between the arc pulled in by `inner` and by `outer` shares of the thickness, from t0 on.
    auto band = [&](double inner, double outer, double grow, double t0) {
        constexpr int Steps = 28;
        std::vector<Vec2> one, other;
        for (int i = 0; i <= Steps; ++i) {
            const double t = t0 + (1 - t0) * i / Steps;
            // The path is eased back first and the band laid off it, so that it keeps its width
            // where a rising kick's arc bulged out ahead of the foot.
            const Vec2 at = behind(arc.At(t)), in = arc.Inward(t);
            const double w = thickness(t);
            // The rim thins with the streak, so that its start stays a point.
            const double g = grow * std::min(1.0, w / (width * 0.3));
            one.push_back(behind(at + in * (w * inner - g)));
            other.push_back(behind(at + in * (w * outer + g)));
        }
        one.insert(one.end(), other.rbegin(), other.rend());
        return f.Place.Poly(one, 1);
    };
    f.Target.Fill(band(0, 1, 1.4, 0), {SmearEdge, false});
    f.Target.Fill(band(0, 1, 0.7, 0), {MixRgb(SmearEdge, SmearColour, 0.5), false});
    f.Target.Fill(band(0, 1, 0, 0), {SmearColour, false});
    f.Target.Fill(band(0.3, 0.62, 0, 0.35), {SmearCore, false});
}

void PaintEnergy(const FigureContext& f) {
    const FighterLook& l = f.Look;
    const Frame& fr = f.Place;
    const Joints& j = f.At;
    const double e = f.Body.Energy;
    const Vec2 hands = Lerp(j.NearWrist, j.FarWrist, 0.5);
    const Vec2 along = hands - Lerp(j.NearElbow, j.FarElbow, 0.5);
    const Vec2 centre = hands + along * ((f.Bones.Fist * 1.6) / std::max(1.0, Length(along)));
    const double r = 3 + 8 * e;
    // Streaks drawn in towards the hands while the energy gathers.
    if (e < 1) {
        for (int i = 0; i < 6; ++i) {
            const double a = i * 60 + e * 170;
            const Vec2 from = centre + Direction(a) * (r * 2.6 + 6),
                       to = centre + Direction(a + 18) * (r * 1.5 + 2);
            f.Target.Fill(fr.Cap(from, to, 0.6, 1.4), {l.Energy, false}, 0, 0.9);
        }
    }
    f.Target.Glow(fr.Map(centre), r * 2.6, l.Energy, 0.6 + 0.3 * e);
    f.Target.Fill(fr.Oval(centre, r * 1.25, r * 1.25, 0), {l.Energy, false}, 0, 0.75);
    f.Target.Fill(fr.Oval(centre, r, r, 0), {l.EnergyCore, true, 0.6});
    f.Target.Fill(fr.Oval(centre + Vec2{-r * 0.25, -r * 0.25}, r * 0.4, r * 0.4, 0), {{255, 255, 255}, false},
                  0, 0.8);
}

}  // namespace assetgen::fight
