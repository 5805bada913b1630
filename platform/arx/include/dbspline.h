#ifndef AC_DBSPLINE_H
#define AC_DBSPLINE_H

#include "dbcurve.h"
#include "gedblar.h"
#include "gept3dar.h"
#include "gevec3d.h"

// A NURBS curve: degree, control points, knots (control points + degree + 1
// of them) and, when rational, one weight per control point. A spline made
// from fit points interpolates them (chord-length parameters, as the host's
// SPLINE command does) and keeps them as its fit data until its NURBS data
// is set directly. A spline without NURBS data is null.
class AcDbSpline : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbSpline);

public:
    AcDbSpline();
    AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
               const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
               const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
    // Order 4 only (cubic); at least two fit points, no two in a row equal.
    // Other input leaves the spline null. A fit tolerance above 0 is kept
    // but the spline still passes through every point.
    AcDbSpline(const AcGePoint3dArray& fitPoints, int order = 4, double fitTolerance = 0.0);
    // With the end tangents; a zero tangent leaves that end free.
    AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
               const AcGeVector3d& endTangent, int order = 4, double fitTolerance = 0.0);
    ~AcDbSpline() override;

    Adesk::Boolean isNull() const;

    // Fit data: eNotApplicable for a spline that has none.
    Adesk::Boolean hasFitData() const {
        return m_fitPoints.isEmpty() ? Adesk::kFalse : Adesk::kTrue;
    }
    int numFitPoints() const { return m_fitPoints.length(); }
    Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
    double fitTolerance() const { return m_fitTol; }
    Acad::ErrorStatus getFitTangents(AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
    Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                 Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                 AcGeVector3d& endTangent) const;
    // Recomputes the curve through the points (degree 3 only); eInvalidInput
    // leaves the spline as it was.
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                 const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
    Acad::ErrorStatus purgeFitData();

    Acad::ErrorStatus getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                   Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints,
                                   AcGeDoubleArray& knots, AcGeDoubleArray& weights,
                                   double& controlPtTol, double& knotTol) const;
    // eInvalidInput when the counts do not fit together or the knots fall.
    Acad::ErrorStatus setNurbsData(int degree, Adesk::Boolean rational, Adesk::Boolean closed,
                                   Adesk::Boolean periodic, const AcGePoint3dArray& controlPoints,
                                   const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
                                   double controlPtTol = 0.0, double knotTol = 0.0);

    int degree() const { return m_degree; }
    Adesk::Boolean isRational() const { return m_rational; }
    int numControlPoints() const { return m_controlPoints.length(); }
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    int numKnots() const { return m_knots.length(); }
    // 1.0 for every control point of a non-rational spline; -1 outside.
    double weightAt(int index) const;

    Adesk::Boolean isClosed() const override { return m_closed; }
    Adesk::Boolean isPeriodic() const override { return m_periodic; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    // The parameter of the nearest point of the curve; eInvalidInput when
    // that point is farther than the global point tolerance.
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;

    // The hull of the control points.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    int m_degree;
    Adesk::Boolean m_rational;
    Adesk::Boolean m_closed;
    Adesk::Boolean m_periodic;
    AcGePoint3dArray m_controlPoints;
    AcGeDoubleArray m_knots;
    AcGeDoubleArray m_weights;
    double m_controlPtTol;
    double m_knotTol;
    AcGePoint3dArray m_fitPoints;
    double m_fitTol = 0.0;
    AcGeVector3d m_startTangent;
    AcGeVector3d m_endTangent;
};

#endif
