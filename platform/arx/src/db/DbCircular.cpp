// Circles, arcs and ellipses.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "dbelipse.h"
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, 0, 0, 0, CIRCLE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbArc, AcDbCurve, 0, 0, 0, ARC, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, 0, 0, 0, ELLIPSE, ACAD)

namespace {

const double kTwoPi = 6.28318530717958647692;

double normalizeAngle(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// The point at angle a on the circle of centre c, radius r, in the plane
// of normal n (x axis by the arbitrary-axis rule).
AcGePoint3d circlePoint(const AcGePoint3d& c, const AcGeVector3d& n, double r, double a) {
    AcGeMatrix3d ocs = acdbOcsToWcs(n, 0.0);
    AcGeVector3d x(ocs.entry[0][0], ocs.entry[1][0], ocs.entry[2][0]);
    AcGeVector3d y(ocs.entry[0][1], ocs.entry[1][1], ocs.entry[2][1]);
    return c + x * (r * std::cos(a)) + y * (r * std::sin(a));
}

void addSampled(AcDbExtents& e, const AcGePoint3d& c, const AcGeVector3d& n, double r, double a0,
                double a1) {
    // Exact enough for selection: the end points and the quadrant points between.
    e.addPoint(circlePoint(c, n, r, a0));
    e.addPoint(circlePoint(c, n, r, a1));
    for (int k = 1; k < 256; ++k)
        e.addPoint(circlePoint(c, n, r, a0 + (a1 - a0) * k / 256.0));
}

bool uniformScale(const AcGeMatrix3d& m) { return m.isUniScaledOrtho(); }

// Moves a circle's frame by a uniform transform: centre, normal, radius,
// and the turn of the plane's x axis (for angles).
void transformFrame(const AcGeMatrix3d& m, AcGePoint3d& c, AcGeVector3d& n, double& r, double& turn,
                    bool& mirrored) {
    AcGeVector3d x = acdbOcsXAxis(n);
    AcGeVector3d x2 = x;
    x2.transformBy(m).normalize();
    AcGeVector3d n2 = n;
    n2.transformBy(m).normalize();
    // The normal follows the transform, as the host's MIRROR keeps it; a
    // mirror then reverses the sense of the angles.
    mirrored = m.det() < 0;
    c.transformBy(m);
    r *= m.scale();
    n = n2;
    // The old x axis, moved, measured in the new plane.
    turn = acdbOcsXAxis(n).angleTo(x2, n);
}

}  // namespace

// --- AcDbCircle -----------------------------------------------------------

AcDbCircle::AcDbCircle() : m_normal(AcGeVector3d::kZAxis), m_radius(1.0), m_thickness(0.0) {}
AcDbCircle::AcDbCircle(const AcGePoint3d& cntr, const AcGeVector3d& nrm, double radius)
    : m_center(cntr), m_normal(nrm.normal()), m_radius(radius), m_thickness(0.0) {}
AcDbCircle::~AcDbCircle() {}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
    ACDB_ASSERT_WRITE();
    m_center = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
    ACDB_ASSERT_WRITE();
    if (!(radius > 0.0))
        return Acad::eInvalidInput;
    m_radius = radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
    ACDB_ASSERT_WRITE();
    m_thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
    param = kTwoPi;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartPoint(AcGePoint3d& point) const {
    point = circlePoint(m_center, m_normal, m_radius, 0.0);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndPoint(AcGePoint3d& point) const { return getStartPoint(point); }

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
    if (param < -1e-12 || param > kTwoPi + 1e-12)
        return Acad::eInvalidInput;
    point = circlePoint(m_center, m_normal, m_radius, param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
    if (param < -1e-12 || param > kTwoPi + 1e-12)
        return Acad::eInvalidInput;
    dist = param * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const {
    if (dist < -1e-12 || dist > kTwoPi * m_radius + 1e-9)
        return Acad::eInvalidInput;
    param = dist / m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
    area = 0.5 * kTwoPi * m_radius * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
    AcDbExtents e;
    addSampled(e, m_center, m_normal, m_radius, 0.0, kTwoPi);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!uniformScale(xform))
        return Acad::eCannotScaleNonUniformly;
    double turn = 0.0;
    bool mirrored = false;
    transformFrame(xform, m_center, m_normal, m_radius, turn, mirrored);
    return Acad::eOk;
}

AcRxObject* AcDbCircle::clone() const { return new AcDbCircle(*this); }

// --- AcDbArc --------------------------------------------------------------

AcDbArc::AcDbArc()
    : m_normal(AcGeVector3d::kZAxis),
      m_radius(1.0),
      m_startAngle(0.0),
      m_endAngle(0.0),
      m_thickness(0.0) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_center(center),
      m_normal(AcGeVector3d::kZAxis),
      m_radius(radius),
      m_startAngle(normalizeAngle(startAngle)),
      m_endAngle(normalizeAngle(endAngle)),
      m_thickness(0.0) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                 double startAngle, double endAngle)
    : m_center(center),
      m_normal(normal.normal()),
      m_radius(radius),
      m_startAngle(normalizeAngle(startAngle)),
      m_endAngle(normalizeAngle(endAngle)),
      m_thickness(0.0) {}

AcDbArc::~AcDbArc() {}

// Counterclockwise from start to end; equal angles make a full turn.
double AcDbArc::sweep() const {
    double s = m_endAngle - m_startAngle;
    if (s <= 0)
        s += kTwoPi;
    return s;
}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
    ACDB_ASSERT_WRITE();
    m_center = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
    ACDB_ASSERT_WRITE();
    if (!(radius > 0.0))
        return Acad::eInvalidInput;
    m_radius = radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
    ACDB_ASSERT_WRITE();
    m_startAngle = normalizeAngle(angle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
    ACDB_ASSERT_WRITE();
    m_endAngle = normalizeAngle(angle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
    ACDB_ASSERT_WRITE();
    m_thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
    param = m_startAngle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
    param = m_startAngle + sweep();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStartPoint(AcGePoint3d& point) const {
    point = circlePoint(m_center, m_normal, m_radius, m_startAngle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndPoint(AcGePoint3d& point) const {
    point = circlePoint(m_center, m_normal, m_radius, m_endAngle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
    if (param < m_startAngle - 1e-12 || param > m_startAngle + sweep() + 1e-12)
        return Acad::eInvalidInput;
    point = circlePoint(m_center, m_normal, m_radius, param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
    if (param < m_startAngle - 1e-12 || param > m_startAngle + sweep() + 1e-12)
        return Acad::eInvalidInput;
    dist = (param - m_startAngle) * m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const {
    if (dist < -1e-12 || dist > sweep() * m_radius + 1e-9)
        return Acad::eInvalidInput;
    param = m_startAngle + dist / m_radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
    AcDbExtents e;
    addSampled(e, m_center, m_normal, m_radius, m_startAngle, m_startAngle + sweep());
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!uniformScale(xform))
        return Acad::eCannotScaleNonUniformly;
    AcGePoint3d s, e;
    getStartPoint(s);
    getEndPoint(e);
    double turn = 0.0;
    bool mirrored = false;
    transformFrame(xform, m_center, m_normal, m_radius, turn, mirrored);
    // Re-measure the moved end points in the new plane; a mirror swaps them.
    s.transformBy(xform);
    e.transformBy(xform);
    AcGeVector3d x = acdbOcsXAxis(m_normal);
    double a0 = x.angleTo(s - m_center, m_normal), a1 = x.angleTo(e - m_center, m_normal);
    m_startAngle = normalizeAngle(mirrored ? a1 : a0);
    m_endAngle = normalizeAngle(mirrored ? a0 : a1);
    return Acad::eOk;
}

AcRxObject* AcDbArc::clone() const { return new AcDbArc(*this); }

// --- AcDbEllipse ----------------------------------------------------------

AcDbEllipse::AcDbEllipse()
    : m_normal(AcGeVector3d::kZAxis),
      m_major(AcGeVector3d::kXAxis),
      m_ratio(1.0),
      m_startAngle(0.0),
      m_endAngle(kTwoPi) {}

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                         const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle)
    : AcDbEllipse() {
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

AcDbEllipse::~AcDbEllipse() {}

AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_major) * m_ratio; }

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio,
                                   double startAngle, double endAngle) {
    ACDB_ASSERT_WRITE();
    if (unitNormal.isZeroLength() || majorAxis.isZeroLength() ||
        !(radiusRatio > 0.0 && radiusRatio <= 1.0) ||
        !unitNormal.isPerpendicularTo(majorAxis, AcGeTol()))
        return Acad::eInvalidInput;
    m_center = center;
    m_normal = unitNormal.normal();
    m_major = majorAxis;
    m_ratio = radiusRatio;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
    ACDB_ASSERT_WRITE();
    m_center = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
    ACDB_ASSERT_WRITE();
    if (!(ratio > 0.0 && ratio <= 1.0))
        return Acad::eInvalidInput;
    m_ratio = ratio;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double startAngle) {
    ACDB_ASSERT_WRITE();
    m_startAngle = startAngle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double endAngle) {
    ACDB_ASSERT_WRITE();
    m_endAngle = endAngle;
    return Acad::eOk;
}

// Both maps keep the number of whole turns, and a whole turn maps to itself
// (2 pi stays 2 pi), so an arc's end is not folded back to its start.
double AcDbEllipse::paramAtAngle(double angle) const {
    const double turns = std::floor(angle / kTwoPi);
    const double base = angle - turns * kTwoPi;
    double t = base == 0.0 ? 0.0 : std::atan2(std::sin(base), m_ratio * std::cos(base));
    if (t < 0)
        t += kTwoPi;
    return t + turns * kTwoPi;
}

double AcDbEllipse::angleAtParam(double param) const {
    const double turns = std::floor(param / kTwoPi);
    const double base = param - turns * kTwoPi;
    double a = base == 0.0 ? 0.0 : std::atan2(m_ratio * std::sin(base), std::cos(base));
    if (a < 0)
        a += kTwoPi;
    return a + turns * kTwoPi;
}

Adesk::Boolean AcDbEllipse::isClosed() const {
    double sweep = m_endAngle - m_startAngle;
    return std::fabs(std::fabs(sweep) - kTwoPi) < 1e-12 || sweep == 0.0 ? Adesk::kTrue
                                                                        : Adesk::kFalse;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
    param = paramAtAngle(m_startAngle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
    double s = paramAtAngle(m_startAngle);
    double e = paramAtAngle(m_endAngle);
    while (e <= s)
        e += kTwoPi;
    param = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
    double s = 0, e = 0;
    getStartParam(s);
    getEndParam(e);
    if (param < s - 1e-12 || param > e + 1e-12)
        return Acad::eInvalidInput;
    point = m_center + m_major * std::cos(param) + minorAxis() * std::sin(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getStartPoint(AcGePoint3d& point) const {
    double s = 0;
    getStartParam(s);
    return getPointAtParam(s, point);
}

Acad::ErrorStatus AcDbEllipse::getEndPoint(AcGePoint3d& point) const {
    double e = 0;
    getEndParam(e);
    return getPointAtParam(e, point);
}

Acad::ErrorStatus AcDbEllipse::getGeomExtents(AcDbExtents& extents) const {
    double s = 0, e = 0;
    getStartParam(s);
    getEndParam(e);
    AcDbExtents ext;
    for (int k = 0; k <= 256; ++k) {
        double t = s + (e - s) * k / 256.0;
        ext.addPoint(m_center + m_major * std::cos(t) + minorAxis() * std::sin(t));
    }
    extents = ext;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!uniformScale(xform))
        return Acad::eCannotScaleNonUniformly;
    m_center.transformBy(xform);
    m_major.transformBy(xform);
    AcGeVector3d n = m_normal;
    n.transformBy(xform).normalize();
    if (xform.det() < 0) {
        // The minor axis turns over: parameter t becomes -t.
        double s = m_startAngle, e = m_endAngle;
        m_startAngle = kTwoPi - e;
        m_endAngle = kTwoPi - s;
    }
    m_normal = n;
    return Acad::eOk;
}

AcRxObject* AcDbEllipse::clone() const { return new AcDbEllipse(*this); }
