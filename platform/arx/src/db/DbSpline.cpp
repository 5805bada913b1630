// NURBS splines: control points, knots and weights, evaluated by de Boor.
#include <cmath>

#include "DbInternal.h"
#include "dbspline.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbSpline, AcDbCurve, 0, 0, 0, SPLINE, ACAD)

// --- AcDbSpline -----------------------------------------------------------

AcDbSpline::AcDbSpline()
    : m_degree(1),
      m_rational(Adesk::kFalse),
      m_closed(Adesk::kFalse),
      m_periodic(Adesk::kFalse),
      m_controlPtTol(0),
      m_knotTol(0) {}

AcDbSpline::AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed,
                       Adesk::Boolean periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
                       double controlPtTol, double knotTol)
    : AcDbSpline() {
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol,
                 knotTol);
}

AcDbSpline::~AcDbSpline() {}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, Adesk::Boolean& rational,
                                           Adesk::Boolean& closed, Adesk::Boolean& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol,
                                           double& knotTol) const {
    degree = m_degree;
    rational = m_rational;
    closed = m_closed;
    periodic = m_periodic;
    controlPoints = m_controlPoints;
    knots = m_knots;
    weights = m_weights;
    controlPtTol = m_controlPtTol;
    knotTol = m_knotTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, Adesk::Boolean rational,
                                           Adesk::Boolean closed, Adesk::Boolean periodic,
                                           const AcGePoint3dArray& controlPoints,
                                           const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol,
                                           double knotTol) {
    ACDB_ASSERT_WRITE();
    const int n = controlPoints.length();
    if (degree < 1 || n < degree + 1 || knots.length() != n + degree + 1)
        return Acad::eInvalidInput;
    if (rational && weights.length() != n)
        return Acad::eInvalidInput;
    for (int i = 1; i < knots.length(); ++i)
        if (knots[i] < knots[i - 1])
            return Acad::eInvalidInput;
    for (int i = 0; rational && i < n; ++i)
        if (!(weights[i] > 0.0))
            return Acad::eInvalidInput;
    m_degree = degree;
    m_rational = rational ? Adesk::kTrue : Adesk::kFalse;
    m_closed = closed ? Adesk::kTrue : Adesk::kFalse;
    m_periodic = periodic ? Adesk::kTrue : Adesk::kFalse;
    m_controlPoints = controlPoints;
    m_knots = knots;
    m_weights = rational ? weights : AcGeDoubleArray();
    m_controlPtTol = controlPtTol;
    m_knotTol = knotTol;
    // The curve no longer follows the points it was fitted through.
    m_fitPoints.setLogicalLength(0);
    m_fitTol = 0.0;
    m_startTangent = m_endTangent = AcGeVector3d();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= m_controlPoints.length())
        return Acad::eInvalidIndex;
    point = m_controlPoints[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
    if (m_knots.isEmpty())
        return Acad::eDegenerateGeometry;
    param = m_knots[m_degree];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
    if (m_knots.isEmpty())
        return Acad::eDegenerateGeometry;
    param = m_knots[m_controlPoints.length()];
    return Acad::eOk;
}

// De Boor's algorithm in homogeneous coordinates.
Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
    double t0 = 0, t1 = 0;
    if (getStartParam(t0) != Acad::eOk || getEndParam(t1) != Acad::eOk)
        return Acad::eDegenerateGeometry;
    const double tol = 1e-12 * (1.0 + std::fabs(t1 - t0));
    if (param < t0 - tol || param > t1 + tol)
        return Acad::eInvalidInput;
    param = std::fmin(t1, std::fmax(t0, param));
    const int p = m_degree, n = m_controlPoints.length();
    int k = p;
    while (k < n - 1 && param >= m_knots[k + 1])
        ++k;
    std::vector<double> d(static_cast<size_t>(4 * (p + 1)));
    for (int j = 0; j <= p; ++j) {
        const AcGePoint3d& c = m_controlPoints[j + k - p];
        double w = m_rational ? m_weights[j + k - p] : 1.0;
        d[4 * j] = c.x * w;
        d[4 * j + 1] = c.y * w;
        d[4 * j + 2] = c.z * w;
        d[4 * j + 3] = w;
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            double denom = m_knots[j + 1 + k - r] - m_knots[j + k - p];
            double a = denom > 0 ? (param - m_knots[j + k - p]) / denom : 0.0;
            for (int c = 0; c < 4; ++c)
                d[4 * j + c] = (1.0 - a) * d[4 * (j - 1) + c] + a * d[4 * j + c];
        }
    double w = d[4 * p + 3];
    point.set(d[4 * p] / w, d[4 * p + 1] / w, d[4 * p + 2] / w);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getStartPoint(AcGePoint3d& point) const {
    double t = 0;
    Acad::ErrorStatus es = getStartParam(t);
    return es == Acad::eOk ? getPointAtParam(t, point) : es;
}

Acad::ErrorStatus AcDbSpline::getEndPoint(AcGePoint3d& point) const {
    double t = 0;
    Acad::ErrorStatus es = getEndParam(t);
    return es == Acad::eOk ? getPointAtParam(t, point) : es;
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const {
    if (m_controlPoints.isEmpty())
        return Acad::eNullExtents;
    AcDbExtents e;
    for (int i = 0; i < m_controlPoints.length(); ++i)
        e.addPoint(m_controlPoints[i]);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    for (int i = 0; i < m_controlPoints.length(); ++i)
        m_controlPoints[i].transformBy(xform);
    for (int i = 0; i < m_fitPoints.length(); ++i)
        m_fitPoints[i].transformBy(xform);
    m_startTangent.transformBy(xform);
    m_endTangent.transformBy(xform);
    return Acad::eOk;
}

AcRxObject* AcDbSpline::clone() const { return new AcDbSpline(*this); }
