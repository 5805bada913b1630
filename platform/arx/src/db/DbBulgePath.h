// The geometry of a 2D polyline with bulges in its own coordinate system
// (normal and elevation): segment i runs from vertex i to vertex i + 1, an
// arc where the bulge (tan of a quarter of the included angle, positive
// counterclockwise) is not zero. Parameter i at vertex i, linear in arc
// length along each segment.
#pragma once

#include <cmath>

#include "DbSegPath.h"
#include "dbmain.h"
#include "gepnt2d.h"
#include "gevec2d.h"

// The object-to-world transform of the arbitrary-axis rule.
inline AcGeMatrix3d acdbOcsToWcs(const AcGeVector3d& normal, double elevation) {
    AcGeVector3d n = normal.normal();
    AcGeVector3d ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64)
                          ? AcGeVector3d::kYAxis.crossProduct(n)
                          : AcGeVector3d::kZAxis.crossProduct(n);
    ax.normalize();
    AcGeVector3d ay = n.crossProduct(ax).normal();
    AcGeMatrix3d m;
    m.setCoordSystem(AcGePoint3d::kOrigin + n * elevation, ax, ay, n);
    return m;
}

// The x axis of the object coordinate system of a normal.
inline AcGeVector3d acdbOcsXAxis(const AcGeVector3d& normal) {
    AcGeMatrix3d ocs = acdbOcsToWcs(normal, 0.0);
    return AcGeVector3d(ocs.entry[0][0], ocs.entry[1][0], ocs.entry[2][0]);
}

// The direction at an angle from that x axis in the plane of the normal.
inline AcGeVector3d acdbOcsDirection(const AcGeVector3d& normal, double angle) {
    AcGeMatrix3d ocs = acdbOcsToWcs(normal, 0.0);
    AcGeVector3d x(ocs.entry[0][0], ocs.entry[1][0], ocs.entry[2][0]);
    AcGeVector3d y(ocs.entry[0][1], ocs.entry[1][1], ocs.entry[2][1]);
    return x * std::cos(angle) + y * std::sin(angle);
}

// How a planar entity moves: its new normal, and the map from its object
// coordinates at its elevation into those of the new normal (the new
// elevation is the z of the mapped plane).
inline AcGeMatrix3d acdbOcsMove(const AcGeVector3d& normal, double elevation,
                                const AcGeMatrix3d& xform, AcGeVector3d& newNormal) {
    AcGeMatrix3d toWorld = acdbOcsToWcs(normal, elevation);
    newNormal = normal;
    newNormal.transformBy(xform).normalize();
    return acdbOcsToWcs(newNormal, 0.0).inverse() * xform * toWorld;
}

struct AcDbBulgeVertex {
    AcGePoint2d pt;
    double bulge;
};

class AcDbBulgePath : public AcDbSegPath<AcDbBulgePath> {
public:
    AcDbBulgePath(const AcArray<AcDbBulgeVertex>& verts, bool closed, const AcGeMatrix3d& toWorld)
        : AcDbSegPath(verts.length(), closed), m_verts(verts), m_toWorld(toWorld) {}

    bool isArc(int seg) const { return std::fabs(m_verts[seg].bulge) > 1e-12 && chord(seg) > 0; }

    double segLength(int seg) const {
        double c = chord(seg);
        if (!isArc(seg))
            return c;
        double theta = 4.0 * std::atan(m_verts[seg].bulge);
        return radius(seg) * std::fabs(theta);
    }

    AcGePoint2d center(int seg) const {
        AcGePoint2d p1 = v(seg), p2 = v(seg + 1);
        AcGeVector2d d = p2 - p1;
        double c = d.length();
        double theta = 4.0 * std::atan(m_verts[seg].bulge);
        double h = (c / 2.0) / std::tan(theta / 2.0);
        AcGeVector2d left(-d.y / c, d.x / c);
        return AcGePoint2d((p1.x + p2.x) / 2 + left.x * h, (p1.y + p2.y) / 2 + left.y * h);
    }

    double radius(int seg) const {
        double theta = 4.0 * std::atan(m_verts[seg].bulge);
        return chord(seg) / (2.0 * std::sin(std::fabs(theta) / 2.0));
    }

    // In the polyline's own plane.
    AcGePoint2d pointOnSeg(int seg, double t) const {
        AcGePoint2d p1 = v(seg), p2 = v(seg + 1);
        if (!isArc(seg))
            return p1 + (p2 - p1) * t;
        AcGePoint2d c = center(seg);
        double theta = 4.0 * std::atan(m_verts[seg].bulge) * t;
        AcGeVector2d r = p1 - c;
        return AcGePoint2d(c.x + r.x * std::cos(theta) - r.y * std::sin(theta),
                           c.y + r.x * std::sin(theta) + r.y * std::cos(theta));
    }

    AcGePoint3d toWorld(const AcGePoint2d& p) const {
        return m_toWorld * AcGePoint3d(p.x, p.y, 0.0);
    }

    Acad::ErrorStatus pointAt(double param, AcGePoint3d& pt) const {
        if (empty() || !inRange(param))
            return Acad::eInvalidInput;
        if (numSegs() == 0) {
            pt = toWorld(m_verts[0].pt);
            return Acad::eOk;
        }
        int seg = segOf(param);
        pt = toWorld(pointOnSeg(seg, param - seg));
        return Acad::eOk;
    }

    // The extents of the vertices and of the arcs, sampled.
    Acad::ErrorStatus getExtents(AcDbExtents& extents) const {
        if (empty())
            return Acad::eNullExtents;
        AcDbExtents ext;
        for (int i = 0; i < m_verts.length(); ++i)
            ext.addPoint(toWorld(m_verts[i].pt));
        for (int s = 0; s < numSegs(); ++s)
            if (isArc(s))
                for (int k = 1; k < 64; ++k)
                    ext.addPoint(toWorld(pointOnSeg(s, k / 64.0)));
        extents = ext;
        return Acad::eOk;
    }

private:
    AcGePoint2d v(int i) const { return m_verts[i % m_verts.length()].pt; }
    double chord(int seg) const { return v(seg).distanceTo(v(seg + 1)); }

    AcArray<AcDbBulgeVertex> m_verts;
    AcGeMatrix3d m_toWorld;
};
