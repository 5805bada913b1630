// What every polyline path shares: parameter i at vertex i, linear in arc
// length along each segment. PATH supplies segLength(seg).
#pragma once

#include <cmath>

#include "dbmain.h"

template <class PATH>
class AcDbSegPath {
public:
    bool empty() const { return m_numVerts == 0; }
    int numSegs() const { return m_numVerts < 2 ? 0 : (m_closed ? m_numVerts : m_numVerts - 1); }
    double endParam() const { return numSegs(); }

    Acad::ErrorStatus distAt(double param, double& dist) const {
        if (empty() || !inRange(param))
            return Acad::eInvalidInput;
        dist = 0.0;
        if (numSegs() == 0)
            return Acad::eOk;
        int seg = segOf(param);
        for (int i = 0; i < seg; ++i)
            dist += self().segLength(i);
        dist += self().segLength(seg) * (param - seg);
        return Acad::eOk;
    }

    Acad::ErrorStatus paramAtDist(double dist, double& param) const {
        const double tol = AcGeContext::gTol.equalPoint();
        if (empty() || dist < -tol)
            return Acad::eInvalidInput;
        double walked = 0.0;
        for (int i = 0; i < numSegs(); ++i) {
            double len = self().segLength(i);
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

protected:
    AcDbSegPath(int numVerts, bool closed)
        : m_numVerts(numVerts), m_closed(closed && numVerts > 1) {}

    bool inRange(double param) const {
        const double tol = 1e-12 * (1.0 + endParam());
        return param >= -tol && param <= endParam() + tol;
    }
    int segOf(double param) const {
        int seg = static_cast<int>(std::floor(param));
        if (seg < 0)
            seg = 0;
        if (seg >= numSegs())
            seg = numSegs() - 1;
        return seg;
    }

private:
    const PATH& self() const { return static_cast<const PATH&>(*this); }

    int m_numVerts;
    bool m_closed;
};
