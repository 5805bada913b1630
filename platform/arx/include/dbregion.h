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

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    AcRxObject* clone() const override;

private:
    // For clone(): the entity's data and a deep copy of the body.
    AcDbRegion(const AcDbRegion& src);
    AcDbRegion& operator=(const AcDbRegion&) = delete;

    AcDbModelerBody* m_pBody;
};

#endif
