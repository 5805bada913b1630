// The parameterisation of a polyline through points: parameter i at vertex
// i, linear along each straight segment.
#pragma once

#include <cmath>

#include "DbSegPath.h"

class AcDbPolyPath : public AcDbSegPath<AcDbPolyPath> {
public:
    AcDbPolyPath(const AcArray<AcGePoint3d>& pts, bool closed)
        : AcDbSegPath(pts.length(), closed), m_pts(pts) {}

    AcGePoint3d vertex(int i) const { return m_pts[i % m_pts.length()]; }

    Acad::ErrorStatus pointAt(double param, AcGePoint3d& pt) const {
        if (empty() || !inRange(param))
            return Acad::eInvalidInput;
        if (numSegs() == 0) {
            pt = m_pts[0];
            return Acad::eOk;
        }
        int seg = segOf(param);
        double t = param - seg;
        pt = vertex(seg) + (vertex(seg + 1) - vertex(seg)) * t;
        return Acad::eOk;
    }

    Acad::ErrorStatus paramAtPoint(const AcGePoint3d& p, double& param) const {
        for (int i = 0; i < numSegs(); ++i) {
            AcGeVector3d d = vertex(i + 1) - vertex(i);
            double len2 = d.lengthSqrd();
            double t = len2 > 0
                           ? std::fmin(1.0, std::fmax(0.0, (p - vertex(i)).dotProduct(d) / len2))
                           : 0.0;
            if ((vertex(i) + d * t).isEqualTo(p)) {
                param = i + t;
                return Acad::eOk;
            }
        }
        if (numSegs() == 0 && !empty() && m_pts[0].isEqualTo(p)) {
            param = 0.0;
            return Acad::eOk;
        }
        return Acad::eInvalidInput;
    }

    Acad::ErrorStatus derivAt(double param, AcGeVector3d& v) const {
        if (empty() || !inRange(param))
            return Acad::eInvalidInput;
        if (numSegs() == 0) {
            v = AcGeVector3d();
            return Acad::eOk;
        }
        int seg = segOf(param);
        v = vertex(seg + 1) - vertex(seg);
        return Acad::eOk;
    }

    double segLength(int i) const { return vertex(i).distanceTo(vertex(i + 1)); }

private:
    AcArray<AcGePoint3d> m_pts;
};
