#include <cmath>

#include "fight/figure_painter.h"

namespace assetgen::fight {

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
