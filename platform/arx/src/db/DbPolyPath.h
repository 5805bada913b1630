// The parameterisation of a polyline through points: parameter i at vertex
// i, linear along each straight segment.
#pragma once

#include <cmath>

#include "dbmain.h"

class AcDbPolyPath {
public:
    AcDbPolyPath(const AcArray<AcGePoint3d>& pts, bool closed) : mPts(pts), mClosed(closed && pts.length() > 1) {}

    bool empty() const { return mPts.isEmpty(); }
    int numSegs() const
    {
        int n = mPts.length();
        return n < 2 ? 0 : (mClosed ? n : n - 1);
    }
    double endParam() const { return numSegs(); }

    AcGePoint3d vertex(int i) const { return mPts[i % mPts.length()]; }

    Acad::ErrorStatus pointAt(double param, AcGePoint3d& pt) const
    {
        if (empty() || !inRange(param))
            return Acad::eInvalidInput;
        if (numSegs() == 0) {
            pt = mPts[0];
            return Acad::eOk;
        }
        int seg = segOf(param);
        double t = param - seg;
        pt = vertex(seg) + (vertex(seg + 1) - vertex(seg)) * t;
        return Acad::eOk;
    }

    Acad::ErrorStatus distAt(double param, double& dist) const
    {
        if (empty() || !inRange(param))
            return Acad::eInvalidInput;
        dist = 0.0;
        if (numSegs() == 0)
            return Acad::eOk;
        int seg = segOf(param);
        for (int i = 0; i < seg; ++i)
            dist += segLength(i);
        dist += segLength(seg) * (param - seg);
        return Acad::eOk;
    }

    Acad::ErrorStatus paramAtDist(double dist, double& param) const
    {
        const double tol = AcGeContext::gTol.equalPoint();
        if (empty() || dist < -tol)
            return Acad::eInvalidInput;
        double walked = 0.0;
        for (int i = 0; i < numSegs(); ++i) {
            double len = segLength(i);
            if (dist <= walked + len + tol) {
                param = i + (len > 0 ? std::fmin(1.0, std::fmax(0.0, (dist - walked) / len)) : 0.0);
                return Acad::eOk;
            }
            walked += len;
        }
        if (numSegs() == 0 && dist <= tol) {
            param = 0.0;
            return Acad::eOk;
        }
        return Acad::eInvalidInput;
    }

    Acad::ErrorStatus paramAtPoint(const AcGePoint3d& p, double& param) const
    {
        for (int i = 0; i < numSegs(); ++i) {
            AcGeVector3d d = vertex(i + 1) - vertex(i);
            double len2 = d.lengthSqrd();
            double t = len2 > 0 ? std::fmin(1.0, std::fmax(0.0, (p - vertex(i)).dotProduct(d) / len2)) : 0.0;
            if ((vertex(i) + d * t).isEqualTo(p)) {
                param = i + t;
                return Acad::eOk;
            }
        }
        if (numSegs() == 0 && !empty() && mPts[0].isEqualTo(p)) {
            param = 0.0;
            return Acad::eOk;
        }
        return Acad::eInvalidInput;
    }

    Acad::ErrorStatus derivAt(double param, AcGeVector3d& v) const
    {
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
    bool inRange(double param) const
    {
        const double tol = 1e-12 * (1.0 + endParam());
        return param >= -tol && param <= endParam() + tol;
    }
    int segOf(double param) const
    {
        int seg = static_cast<int>(std::floor(param));
        if (seg < 0)
            seg = 0;
        if (seg >= numSegs())
            seg = numSegs() - 1;
        return seg;
    }

    AcArray<AcGePoint3d> mPts;
    bool mClosed;
};
