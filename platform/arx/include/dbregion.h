// Regions: a modeler body of planar faces bounded by loops, without volume.
#ifndef AC_DBREGION_H
#define AC_DBREGION_H

#include "dbmain.h"

struct AcDbModelerBody;

class AcDbRegion : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegion);

    AcDbRegion();
    ~AcDbRegion() override;

    virtual Adesk::Boolean isNull() const;

    // The modeler body stays owned by the region; setBody() takes a copy.
    virtual void* body() const;
    virtual Acad::ErrorStatus setBody(const void* modelerBody);

    // eInvalidInput for a null region.
    virtual Acad::ErrorStatus getArea(double& regionArea) const;
    virtual Acad::ErrorStatus getPerimeter(double& perimeter) const;
    // The normal of the region's plane (the first face's, outward).
    virtual Acad::ErrorStatus getNormal(AcGeVector3d& normal) const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // In no database: one curve per edge of the region, loop by loop:
    // AcDbLine, AcDbCircle, AcDbArc, AcDbEllipse, or AcDbSpline for any
    // other edge. eInvalidInput for a null region.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    // For clone(): the entity's data and a deep copy of the body.
    AcDbRegion(const AcDbRegion& src);
    AcDbRegion& operator=(const AcDbRegion&) = delete;

    AcDbModelerBody* m_pBody;
};

#endif
