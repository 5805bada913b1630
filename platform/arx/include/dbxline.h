#ifndef AC_DBXLINE_H
#define AC_DBXLINE_H

#include "dbcurve.h"

// A construction line, infinite both ways. Parameter: the signed distance
// from the base point.
class AcDbXline : public AcDbCurve {
    ACRX_DECLARE_MEMBERS(AcDbXline);

public:
    AcDbXline();
    ~AcDbXline() override;

    AcGePoint3d basePoint() const { return m_base; }
    void setBasePoint(const AcGePoint3d& pt);
    AcGeVector3d unitDir() const { return m_dir; }
    void setUnitDir(const AcGeVector3d& vec);
    AcGePoint3d secondPoint() const { return m_base + m_dir; }
    void setSecondPoint(const AcGePoint3d& pt);

    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;

    // Unbounded: eInvalidExtents.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    AcGePoint3d m_base;
    AcGeVector3d m_dir;
};

#endif
