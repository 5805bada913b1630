#ifndef AC_DBRAY_H
#define AC_DBRAY_H

#include "dbcurve.h"

// A half-infinite line. Parameter: the distance from the base point.
class AcDbRay : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbRay);

public:
    AcDbRay();
    ~AcDbRay() override;

    AcGePoint3d basePoint() const { return m_base; }
    void setBasePoint(const AcGePoint3d& pt);
    AcGeVector3d unitDir() const { return m_dir; }
    // Normalised; a zero vector is ignored.
    void setUnitDir(const AcGeVector3d& vec);
    AcGePoint3d secondPoint() const { return m_base + m_dir; }
    void setSecondPoint(const AcGePoint3d& pt);

    Acad::ErrorStatus getStartParam(double& param) const override;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;

    // Unbounded: eInvalidExtents.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_base;
    AcGeVector3d m_dir;
};

#endif
