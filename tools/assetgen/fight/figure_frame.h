#pragma once
#include "common/sdf_canvas.h"

namespace assetgen::fight {

// Places a figure drawn facing right into a cell: shrunk about a pivot when a pose would not fit
// its cell otherwise, unchanged or turned to face left by mirroring about a vertical line, then moved.
struct Frame {
    bool Mirror = false;
    double Axis = 139;  // a mirrored x becomes Axis - x
    Vec2 Offset;
    double Scale = 1;
    Vec2 Pivot;

    Vec2 Map(Vec2 p) const {
        p = Pivot + (p - Pivot) * Scale;
        return {(Mirror ? Axis - p.X : p.X) + Offset.X, p.Y + Offset.Y};
    }
    Capsule Cap(Vec2 a, Vec2 b, double ra, double rb) const {
        return {Map(a), Map(b), ra * Scale, rb * Scale};
    }
    Ellipse Oval(Vec2 c, double rx, double ry, double angle) const {
        return {Map(c), rx * Scale, ry * Scale, Mirror ? -angle : angle};
    }
    Polygon Poly(const std::vector<Vec2>& points, double bevel = 5) const {
        Polygon out{{}, bevel};
        for (Vec2 p : points) out.Points.push_back(Map(p));
        return out;
    }
};

}  // namespace assetgen::fight
