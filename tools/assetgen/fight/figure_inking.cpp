#include <cmath>
#include <type_traits>

#include "fight/figure_painter.h"

namespace assetgen::fight {
namespace {
// Towards the light (upper left, as the canvas shades), in pixels of the cell: the part's fill is
// moved this far towards it and shrunk as much, so its own shade shows as a band on the far side.
constexpr double RimShift = 0.6;
const Vec2 TowardsLight{-0.57 * RimShift, -0.82 * RimShift};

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
}  // namespace

void FillShaded(Canvas& canvas, const std::vector<Piece>& pieces, Rgb outline, double outlineWidth) {
    for (const Piece& piece : pieces) canvas.Fill(piece.Form, {outline, false}, outlineWidth);
    for (const Piece& piece : pieces)
        canvas.Fill(piece.Form, {MixRgb(ScaleRgb(piece.Look.Colour, 0.52), outline, 0.2), false});
    for (const Piece& piece : pieces) canvas.Fill(Moved(piece.Form, TowardsLight), piece.Look, -RimShift);
}

}  // namespace assetgen::fight
