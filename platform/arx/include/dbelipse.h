#ifndef AC_DBELIPSE_H
#define AC_DBELIPSE_H

#include "dbcurve.h"

// An ellipse or elliptical arc. Parameter t gives center + cos(t) * major
// + sin(t) * minor; angles are measured geometrically from the major axis.
class AcDbEllipse : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbEllipse);

public:
    AcDbEllipse();
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);
    ~AcDbEllipse() override;

    AcGePoint3d center() const { return mCenter; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    AcGeVector3d normal() const { return mNormal; }
    AcGeVector3d majorAxis() const { return mMajor; }
    AcGeVector3d minorAxis() const;
    double radiusRatio() const { return mRatio; }
    Acad::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const { return mStartAngle; }
    Acad::ErrorStatus setStartAngle(double startAngle);
    double endAngle() const { return mEndAngle; }
    Acad::ErrorStatus setEndAngle(double endAngle);
    // eInvalidInput unless the major axis is perpendicular to the normal
    // and the ratio lies in (0, 1].
    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                          const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                          double endAngle = 6.28318530717958647692);

    double paramAtAngle(double angle) const;
    double angleAtParam(double param) const;

    Adesk::Boolean isClosed() const override;
    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getEndParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d mCenter;
    AcGeVector3d mNormal;
    AcGeVector3d mMajor;
    double mRatio;
    double mStartAngle;
    double mEndAngle;
};

#endif
