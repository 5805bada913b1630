#ifndef AC_DBSPLINE_H
#define AC_DBSPLINE_H

#include "dbcurve.h"
#include "gedblar.h"
#include "gept3dar.h"

// A NURBS curve: degree, control points, knots (control points + degree + 1
// of them) and, when rational, one weight per control point.
class AcDbSpline : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbSpline);

public:
    AcDbSpline();
    AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
               const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
               const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
    ~AcDbSpline() override;

    Acad::ErrorStatus getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                   Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints,
                                   AcGeDoubleArray& knots, AcGeDoubleArray& weights, double& controlPtTol,
                                   double& knotTol) const;
    // eInvalidInput when the counts do not fit together or the knots fall.
    Acad::ErrorStatus setNurbsData(int degree, Adesk::Boolean rational, Adesk::Boolean closed,
                                   Adesk::Boolean periodic, const AcGePoint3dArray& controlPoints,
                                   const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
                                   double controlPtTol = 0.0, double knotTol = 0.0);

    int degree() const { return mDegree; }
    Adesk::Boolean isRational() const { return mRational; }
    int numControlPoints() const { return mControlPoints.length(); }
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    int numKnots() const { return mKnots.length(); }

    Adesk::Boolean isClosed() const override { return mClosed; }
    Adesk::Boolean isPeriodic() const override { return mPeriodic; }
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

    // The hull of the control points.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    int mDegree;
    Adesk::Boolean mRational;
    Adesk::Boolean mClosed;
    Adesk::Boolean mPeriodic;
    AcGePoint3dArray mControlPoints;
    AcGeDoubleArray mKnots;
    AcGeDoubleArray mWeights;
    double mControlPtTol;
    double mKnotTol;
};

#endif
