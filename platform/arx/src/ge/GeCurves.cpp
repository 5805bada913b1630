// Bounded line segments and circular arcs.
#include <cmath>

#include "gearc3d.h"
#include "gelnsg3d.h"
#include "gemat3d.h"

AcGeLineSeg3d::AcGeLineSeg3d() : m_start(), m_end(1.0, 0.0, 0.0) {}
AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& p1, const AcGePoint3d& p2)
    : m_start(p1), m_end(p2) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    m_start = p1;
    m_end = p2;
    return *this;
}

AcGePoint3d AcGeLineSeg3d::midPoint() const { return evalPoint(0.5); }
AcGeVector3d AcGeLineSeg3d::direction() const { return (m_end - m_start).normal(); }
double AcGeLineSeg3d::length() const { return m_start.distanceTo(m_end); }
AcGePoint3d AcGeLineSeg3d::evalPoint(double t) const { return m_start + (m_end - m_start) * t; }

bool AcGeLineSeg3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const {
    AcGeVector3d d = m_end - m_start;
    double len2 = d.lengthSqrd();
    double t = len2 > 0 ? (p - m_start).dotProduct(d) / len2 : 0.0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    return evalPoint(t).isEqualTo(p, tol);
}

AcGeLineSeg3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& xfm) {
    m_start.transformBy(xfm);
    m_end.transformBy(xfm);
    return *this;
}

AcGeCircArc3d::AcGeCircArc3d()
    : m_center(),
      m_normal(AcGeVector3d::kZAxis),
      m_refVec(AcGeVector3d::kXAxis),
      m_radius(1.0),
      m_startAng(0.0),
      m_endAng(AcGe::kTwoPi) {}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius)
    : AcGeCircArc3d() {
    set(cent, nrm, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm,
                             const AcGeVector3d& refVec, double radius, double startAngle,
                             double endAngle)
    : AcGeCircArc3d() {
    set(cent, nrm, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
    : AcGeCircArc3d() {
    set(p1, p2, p3);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
    m_center = cent;
    m_normal = nrm.normal();
    m_refVec = m_normal.perpVector();
    m_radius = radius;
    m_startAng = 0.0;
    m_endAng = AcGe::kTwoPi;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm,
                                  const AcGeVector3d& refVec, double radius, double startAngle,
                                  double endAngle) {
    m_center = cent;
    m_normal = nrm.normal();
    // Keep the reference vector in the plane of the arc.
    AcGeVector3d r = refVec - m_normal * refVec.dotProduct(m_normal);
    m_refVec = r.isZeroLength() ? m_normal.perpVector() : r.normal();
    m_radius = radius;
    return setAngles(startAngle, endAngle);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2,
                                  const AcGePoint3d& p3) {
    AcGe::ErrorCondition err;
    return set(p1, p2, p3, err);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2,
                                  const AcGePoint3d& p3, AcGe::ErrorCondition& error) {
    AcGeVector3d a = p1 - p3, b = p2 - p3;
    AcGeVector3d axb = a.crossProduct(b);
    double d = 2.0 * axb.lengthSqrd();
    if (p1.isEqualTo(p2)) {
        error = AcGe::kEqualArg1Arg2;
        return *this;
    }
    if (p1.isEqualTo(p3)) {
        error = AcGe::kEqualArg1Arg3;
        return *this;
    }
    if (p2.isEqualTo(p3)) {
        error = AcGe::kEqualArg2Arg3;
        return *this;
    }
    if (d <= 1e-30) {
        error = AcGe::kLinearlyDependentArg1Arg2Arg3;
        return *this;
    }
    error = AcGe::kOk;
    AcGeVector3d c = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / d;
    m_center = p3 + c;
    m_radius = c.length();
    // The arc runs from p1 through p2 to p3, counterclockwise about the normal.
    m_normal = (p2 - p1).crossProduct(p3 - p2).normal();
    m_refVec = (p1 - m_center).normal();
    AcGeVector3d y = m_normal.crossProduct(m_refVec);
    AcGeVector3d e = p3 - m_center;
    double end = std::atan2(e.dotProduct(y), e.dotProduct(m_refVec));
    if (end <= 0)
        end += AcGe::kTwoPi;
    m_startAng = 0.0;
    m_endAng = end;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
    m_startAng = startAngle;
    m_endAng = endAngle;
    while (m_endAng < m_startAng)
        m_endAng += AcGe::kTwoPi;
    return *this;
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
    AcGeVector3d y = m_normal.crossProduct(m_refVec);
    return m_center + m_refVec * (m_radius * std::cos(param)) + y * (m_radius * std::sin(param));
}

bool AcGeCircArc3d::isClosed(const AcGeTol& tol) const {
    return startPoint().isEqualTo(endPoint(), tol);
}
double AcGeCircArc3d::length() const { return m_radius * (m_endAng - m_startAng); }

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& xfm) {
    AcGePoint3d s = evalPoint(m_startAng);
    m_center.transformBy(xfm);
    AcGeVector3d r = m_refVec * m_radius;
    r.transformBy(xfm);
    m_radius = r.length();
    m_refVec = r.normal();
    AcGeVector3d n = m_normal;
    n.transformBy(xfm);
    if (xfm.det() < 0) {
        // A mirror reverses the sense of rotation; keep the arc's points.
        n = -n;
    }
    m_normal = n.normal();
    (void)s;
    return *this;
}
