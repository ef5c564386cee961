#include <cmath>
#include <type_traits>

#include "fight/figure_painter.h"

namespace assetgen::fight {
namespace {
// Towards the light (upper left, as the canvas shades), in pixels of the cell: the part's fill is
// moved this far towards it and shrunk as much, so its own shade shows as a band on the far side.
constexpr double ShadeShift = 0.6;
// The back light: a thin pale band along the far side's very edge, inside the ink, so that a dark
// costume still parts from a dark stage behind it.
constexpr double RimShift = 0.6;
const Vec2 TowardsLight{-0.57, -0.82};
constexpr Rgb BackLight{255, 244, 226};

Shape Moved(const Shape& shape, Vec2 by) {
    return std::visit(
        [by](const auto& s) -> Shape {
            using T = std::decay_t<decltype(s)>;
            T out = s;
            if constexpr (std::is_same_v<T, Capsule>) {
                out.A = s.A + by;
                out.B = s.B + by;
            } else if constexpr (std::is_same_v<T, Ellipse>) {
                out.Centre = s.Centre + by;
            } else {
                for (Vec2& p : out.Points) p = p + by;
            }
            return out;
        },
        shape);
}

// The back light's colour on a part of `colour`.
Rgb RimOf(Rgb colour) {
    return MixRgb(colour, BackLight, 0.55);
}

void Ink(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth, bool shadeBand) {
    for (const Piece& piece : pieces) canvas.Fill(piece.Form, {outline, false}, outlineWidth);
    // Held off the lit side's edge, so that the soft pixels there blend ink with shade, not rim.
    for (const Piece& piece : pieces)
        canvas.Fill(Moved(piece.Form, TowardsLight * -RimShift), {RimOf(piece.Look.Colour), false}, -RimShift);
    double moved = RimShift;
    if (shadeBand) {
        for (const Piece& piece : pieces)
            canvas.Fill(Moved(piece.Form, TowardsLight * moved),
                        {MixRgb(ScaleRgb(piece.Look.Colour, 0.52), outline, 0.2), false}, -moved);
        moved += ShadeShift;
    }
    for (const Piece& piece : pieces) canvas.Fill(Moved(piece.Form, TowardsLight * moved), piece.Look, -moved);
}
}  // namespace

void FillShaded(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth) {
    Ink(canvas, pieces, outline, outlineWidth, true);
}

void FillRimmed(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth) {
    Ink(canvas, pieces, outline, outlineWidth, false);
}

}  // namespace assetgen::fight
