// How far shapes reach, and the maps that place them.
#include "acis/Acis.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <gp_GTrsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace acis {

namespace {

// A scale this small leaves no solid.
constexpr double kTinyScale = 1e-10;

}  // namespace

std::string BeyondReach(double reach) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "reaches %.3g, beyond the limit of %.3g", reach, kMaxReach);
    return buf;
}

LooseBox LooseBoxOf(const TopoDS_Shape& shape) {
    LooseBox out;
    if (shape.IsNull())
        return out;
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    if (box.IsVoid())
        return out;
    box.Get(out.lo[0], out.lo[1], out.lo[2], out.hi[0], out.hi[1], out.hi[2]);
    out.empty = false;
    return out;
}

double BoxReach(const LooseBox& box, const double (*m)[4]) {
    if (box.empty)
        return 0;
    double reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? box.hi[0] : box.lo[0], corner & 2 ? box.hi[1] : box.lo[1],
                             corner & 4 ? box.hi[2] : box.lo[2]};
        for (int r = 0; r < 3; ++r)
            reach = std::max(
                reach, m ? std::fabs(m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3])
                         : std::fabs(p[r]));
    }
    return reach;
}

double ShapeReach(const TopoDS_Shape& shape, const double (*m)[4]) {
    try {
        return BoxReach(LooseBoxOf(shape), m);
    } catch (const Standard_Failure&) {
        return HUGE_VAL;
    }
}

bool IsSimilarity(const double m[4][4]) {
    // Columns must be orthogonal and of one length: a rigid motion, perhaps
    // mirrored, times a uniform scale.
    double len2[3];
    for (int c = 0; c < 3; ++c)
        len2[c] = m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c];
    const double s2 = len2[0];
    if (!(s2 > kTinyScale * kTinyScale))
        return false;
    const double tol = 1e-9 * s2;
    for (int c = 1; c < 3; ++c)
        if (!(std::fabs(len2[c] - s2) <= tol))
            return false;
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            double dot = m[0][a] * m[0][b] + m[1][a] * m[1][b] + m[2][a] * m[2][b];
            if (!(std::fabs(dot) <= tol))
                return false;
        }
    return true;
}

MapResult MapShape(const double m[4][4], TopoDS_Shape& shape) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m[r][c]))
                return MapResult::Failed;
    if (m[3][0] != 0 || m[3][1] != 0 || m[3][2] != 0 || m[3][3] != 1)
        return MapResult::Failed;
    // How far it would reach first: beyond the limit, nothing else counts.
    if (!shape.IsNull()) {
        double reach;
        try {
            reach = BoxReach(LooseBoxOf(shape), m);
        } catch (const Standard_Failure&) {
            return MapResult::Failed;
        }
        if (!(reach <= kMaxReach))
            return MapResult::OutOfReach;
    }
    // A flat map has no inverse: the body would lose a dimension.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    double norm = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            norm = std::max(norm, std::fabs(m[r][c]));
    if (!(std::fabs(det) > 1e-12 * norm * norm * norm) || norm < kTinyScale)
        return MapResult::Flat;
    if (shape.IsNull())
        return MapResult::Ok;
    try {
        gp_GTrsf g;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                g.SetValue(r + 1, c + 1, m[r][c]);
            g.SetValue(r + 1, 4, m[r][3]);
        }
        g.SetForm();
        BRepBuilderAPI_GTransform move(shape, g, true);
        if (!move.IsDone() || move.Shape().IsNull())
            return MapResult::Failed;
        // A mirroring map keeps the faces outward: the modeler turns them.
        shape = move.Shape();
        return MapResult::Ok;
    } catch (const Standard_Failure&) {
        return MapResult::Failed;
    }
}

}  // namespace acis
