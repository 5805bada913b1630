// 3D solids: an entity that owns one modeler body.
#ifndef AC_DBSOL3D_H
#define AC_DBSOL3D_H

#include "dbmain.h"

struct AcDbModelerBody;

class AcDb3dSolid : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDb3dSolid);

    AcDb3dSolid();
    ~AcDb3dSolid() override;

    // Each primitive replaces the body. The box, frustum and torus are centred
    // at the origin, the frustum along Z (bottom at -height/2).
    virtual Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
    virtual Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius,
                                            double topXRadius);
    virtual Acad::ErrorStatus createSphere(double radius);
    virtual Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);
    virtual Acad::ErrorStatus createWedge(double xLen, double yLen, double zLen);

    virtual Adesk::Boolean isNull() const;

    // Combines the operand's body into this one. On success the operand is
    // left without a body (whatever the operation), and this solid is null
    // when nothing remains, as after an intersection of solids apart. Both
    // must be open for write; on failure neither changes. Where curved faces
    // meet, an answer that the modeller contradicts by another operation on
    // the pair is a failure (eGeneralModelingFailure), not a result.
    virtual Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDb3dSolid* solid);

    // Merges faces that lie on one surface, and the edges left between them;
    // curved faces that cannot be merged without changing the body's volume
    // are left as they are.
    virtual Acad::ErrorStatus cleanBody();

    // The modeler body stays owned by the solid; setBody() takes a copy.
    virtual void* body() const;
    virtual Acad::ErrorStatus setBody(const void* modelerBody);

    // Writes the body's facets (finer as FACETRES grows) as an STL file.
    // The body must lie wholly in the positive octant.
    virtual Acad::ErrorStatus stlOut(const ACHAR* fileName, Adesk::Boolean asciiFormat,
                                     double maxSurfaceDeviation = 0.0) const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // In no database: one AcDbRegion per planar face and one AcDbBody per
    // other face, in the body's face order; eInvalidInput for a null solid.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    // For clone(): the entity's data and a deep copy of the body.
    AcDb3dSolid(const AcDb3dSolid& src);
    AcDb3dSolid& operator=(const AcDb3dSolid&) = delete;

    AcDbModelerBody* m_pBody;
};

#endif
