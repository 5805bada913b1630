#ifndef AC_DBELIPSE_H
#define AC_DBELIPSE_H

#include "dbcurve.h"

// An ellipse or elliptical arc. Parameter t gives center + cos(t) * major
// + sin(t) * minor; angles are measured geometrically from the major axis.
class AcDbEllipse : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbEllipse);

public:
    AcDbEllipse();
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                const AcGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                double endAngle = 6.28318530717958647692);
    ~AcDbEllipse() override;

    AcGePoint3d center() const { return m_center; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const;
    double radiusRatio() const { return m_ratio; }
    Acad::ErrorStatus setRadiusRatio(double ratio);
    double startAngle() const { return m_startAngle; }
    Acad::ErrorStatus setStartAngle(double startAngle);
    double endAngle() const { return m_endAngle; }
    Acad::ErrorStatus setEndAngle(double endAngle);
    // eInvalidInput unless the major axis is perpendicular to the normal
    // and the ratio lies in (0, 1].
    Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                          const AcGeVector3d& majorAxis, double radiusRatio,
                          double startAngle = 0.0, double endAngle = 6.28318530717958647692);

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
    AcGePoint3d m_center;
    AcGeVector3d m_normal;
    AcGeVector3d m_major;
    double m_ratio;
    double m_startAngle;
    double m_endAngle;
};

#endif
