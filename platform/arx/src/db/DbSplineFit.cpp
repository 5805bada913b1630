// Splines through fit points, and the queries that need the curve's geometry
// as a whole (projection, length, derivatives), done by Open CASCADE.
#include <cmath>
#include <vector>

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfBoolean.hxx>
#include <TColgp_Array1OfVec.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include "DbInternal.h"
#include "dbspline.h"

namespace {

// The spline's data as an Open CASCADE curve; null when the data do not make one.
Handle(Geom_BSplineCurve) ToOcct(int degree, bool rational, const AcGePoint3dArray& cps,
                                 const AcGeDoubleArray& knots, const AcGeDoubleArray& weights) {
    const int n = cps.length();
    if (degree < 1 || n < degree + 1 || knots.length() != n + degree + 1)
        return Handle(Geom_BSplineCurve)();
    // Flat knots to distinct values with multiplicities.
    std::vector<double> values;
    std::vector<int> mults;
    for (int i = 0; i < knots.length(); ++i) {
        if (!values.empty() && knots[i] - values.back() <= 1e-12 * (1.0 + std::fabs(knots[i])))
            ++mults.back();
        else {
            values.push_back(knots[i]);
            mults.push_back(1);
        }
    }
    if (values.size() < 2)
        return Handle(Geom_BSplineCurve)();
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal w(1, n);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, gp_Pnt(cps[i].x, cps[i].y, cps[i].z));
        w.SetValue(i + 1, rational ? weights[i] : 1.0);
    }
    TColStd_Array1OfReal kv(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger km(1, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        kv.SetValue(static_cast<int>(i) + 1, values[i]);
        km.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    try {
        if (rational)
            return new Geom_BSplineCurve(poles, w, kv, km, degree);
        return new Geom_BSplineCurve(poles, kv, km, degree);
    } catch (const Standard_Failure&) {
        return Handle(Geom_BSplineCurve)();
    }
}

// Cubic interpolation with chord-length parameters. False for input that
// makes no curve (fewer than two points, two equal points in a row).
bool Interpolate(const AcGePoint3dArray& fit, const AcGeVector3d& startTan,
                 const AcGeVector3d& endTan, Handle(Geom_BSplineCurve) & curve) {
    const int n = fit.length();
    if (n < 2)
        return false;
    Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && fit[i].isEqualTo(fit[i - 1]))
            return false;
        pts->SetValue(i + 1, gp_Pnt(fit[i].x, fit[i].y, fit[i].z));
    }
    try {
        GeomAPI_Interpolate interp(pts, Standard_False, Precision::Confusion());
        if (!startTan.isZeroLength() && !endTan.isZeroLength())
            interp.Load(gp_Vec(startTan.x, startTan.y, startTan.z),
                        gp_Vec(endTan.x, endTan.y, endTan.z));
        else if (!startTan.isZeroLength() || !endTan.isZeroLength()) {
            // One end given: the other stays free.
            TColgp_Array1OfVec tangents(1, n);
            Handle(TColStd_HArray1OfBoolean) flags = new TColStd_HArray1OfBoolean(1, n);
            flags->Init(Standard_False);
            for (int i = 1; i <= n; ++i)
                tangents.SetValue(i, gp_Vec(0, 0, 0));
            if (!startTan.isZeroLength()) {
                tangents.SetValue(1, gp_Vec(startTan.x, startTan.y, startTan.z));
                flags->SetValue(1, Standard_True);
            }
            if (!endTan.isZeroLength()) {
                tangents.SetValue(n, gp_Vec(endTan.x, endTan.y, endTan.z));
                flags->SetValue(n, Standard_True);
            }
            interp.Load(tangents, flags);
        }
        interp.Perform();
        if (!interp.IsDone())
            return false;
        curve = interp.Curve();
    } catch (const Standard_Failure&) {
        return false;
    }
    return !curve.IsNull();
}

// A parameter on the curve's domain, give or take rounding at the ends.
bool InDomain(const Geom_BSplineCurve& c, double param) {
    const double t0 = c.FirstParameter(), t1 = c.LastParameter();
    const double tol = 1e-12 * (1.0 + std::fabs(t1 - t0));
    return !(param < t0 - tol || param > t1 + tol);
}

}  // namespace

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance)
    : AcDbSpline() {
    if (order == 4)
        setFitData(fitPoints, 3, fitTolerance, AcGeVector3d(), AcGeVector3d());
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                       const AcGeVector3d& endTangent, int order, double fitTolerance)
    : AcDbSpline() {
    if (order == 4)
        setFitData(fitPoints, 3, fitTolerance, startTangent, endTangent);
}

Adesk::Boolean AcDbSpline::isNull() const {
    return m_controlPoints.isEmpty() ? Adesk::kTrue : Adesk::kFalse;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
    if (m_fitPoints.isEmpty())
        return Acad::eNotApplicable;
    if (index < 0 || index >= m_fitPoints.length())
        return Acad::eInvalidIndex;
    point = m_fitPoints[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitTangents(AcGeVector3d& startTangent,
                                             AcGeVector3d& endTangent) const {
    if (m_fitPoints.isEmpty())
        return Acad::eNotApplicable;
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree,
                                         double& fitTolerance, Adesk::Boolean& tangentsExist,
                                         AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
    if (m_fitPoints.isEmpty())
        return Acad::eNotApplicable;
    fitPoints = m_fitPoints;
    degree = m_degree;
    fitTolerance = m_fitTol;
    tangentsExist = (!m_startTangent.isZeroLength() || !m_endTangent.isZeroLength())
                        ? Adesk::kTrue
                        : Adesk::kFalse;
    startTangent = m_startTangent;
    endTangent = m_endTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree,
                                         double fitTolerance, const AcGeVector3d& startTangent,
                                         const AcGeVector3d& endTangent) {
    ACDB_ASSERT_WRITE();
    Handle(Geom_BSplineCurve) c;
    if (degree != 3 || !(fitTolerance >= 0.0) ||
        !Interpolate(fitPoints, startTangent, endTangent, c))
        return Acad::eInvalidInput;
    m_degree = c->Degree();
    m_rational = Adesk::kFalse;
    m_periodic = Adesk::kFalse;
    m_controlPoints.setLogicalLength(0);
    for (int i = 1; i <= c->NbPoles(); ++i) {
        gp_Pnt p = c->Pole(i);
        m_controlPoints.append(AcGePoint3d(p.X(), p.Y(), p.Z()));
    }
    m_knots.setLogicalLength(0);
    for (int i = 1; i <= c->NbKnots(); ++i)
        for (int m = 0; m < c->Multiplicity(i); ++m)
            m_knots.append(c->Knot(i));
    m_weights.setLogicalLength(0);
    m_closed = fitPoints.first().isEqualTo(fitPoints.last()) ? Adesk::kTrue : Adesk::kFalse;
    m_controlPtTol = 0.0;
    m_knotTol = 0.0;
    m_fitPoints = fitPoints;
    m_fitTol = fitTolerance;
    m_startTangent = startTangent;
    m_endTangent = endTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::purgeFitData() {
    ACDB_ASSERT_WRITE();
    m_fitPoints.setLogicalLength(0);
    m_fitTol = 0.0;
    m_startTangent = m_endTangent = AcGeVector3d();
    return Acad::eOk;
}

double AcDbSpline::weightAt(int index) const {
    if (index < 0 || index >= m_controlPoints.length())
        return -1.0;
    return m_rational ? m_weights[index] : 1.0;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    Handle(Geom_BSplineCurve) c = ToOcct(m_degree, m_rational, m_controlPoints, m_knots, m_weights);
    if (c.IsNull())
        return Acad::eDegenerateGeometry;
    try {
        GeomAPI_ProjectPointOnCurve proj(gp_Pnt(point.x, point.y, point.z), c);
        if (proj.NbPoints() == 0 ||
            proj.LowerDistance() > AcGeContext::gTol.equalPoint() * 10 + 1e-9)
            return Acad::eInvalidInput;
        param = proj.LowerDistanceParameter();
    } catch (const Standard_Failure&) {
        return Acad::eInvalidInput;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
    Handle(Geom_BSplineCurve) c = ToOcct(m_degree, m_rational, m_controlPoints, m_knots, m_weights);
    if (c.IsNull())
        return Acad::eDegenerateGeometry;
    if (!InDomain(*c, param))
        return Acad::eInvalidInput;
    gp_Vec d = c->DN(param, 1);
    firstDeriv.set(d.X(), d.Y(), d.Z());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getDistAtParam(double param, double& dist) const {
    Handle(Geom_BSplineCurve) c = ToOcct(m_degree, m_rational, m_controlPoints, m_knots, m_weights);
    if (c.IsNull())
        return Acad::eDegenerateGeometry;
    if (!InDomain(*c, param))
        return Acad::eInvalidInput;
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    try {
        GeomAdaptor_Curve a(c);
        dist = GCPnts_AbscissaPoint::Length(a, t0, std::fmin(t1, std::fmax(t0, param)), 1e-9);
    } catch (const Standard_Failure&) {
        return Acad::eInvalidInput;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtDist(double dist, double& param) const {
    Handle(Geom_BSplineCurve) c = ToOcct(m_degree, m_rational, m_controlPoints, m_knots, m_weights);
    if (c.IsNull())
        return Acad::eDegenerateGeometry;
    try {
        GeomAdaptor_Curve a(c);
        const double total = GCPnts_AbscissaPoint::Length(a, 1e-9);
        if (dist < -1e-9 || dist > total + 1e-9)
            return Acad::eInvalidInput;
        GCPnts_AbscissaPoint ap(1e-9, a, std::fmin(total, std::fmax(0.0, dist)),
                                c->FirstParameter());
        if (!ap.IsDone())
            return Acad::eInvalidInput;
        param = ap.Parameter();
    } catch (const Standard_Failure&) {
        return Acad::eInvalidInput;
    }
    return Acad::eOk;
}
