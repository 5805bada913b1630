// Bodies: a modeler body that need not be a closed solid.
#ifndef AC_DBBODY_H
#define AC_DBBODY_H

#include "dbmain.h"

struct AcDbModelerBody;

class AcDbBody : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbBody);

    AcDbBody();
    ~AcDbBody() override;

    // ACIS transfer: acisIn makes one new entity per body of a SAT or SAB
    // file (outside any database; the caller owns them), acisOut writes the
    // bodies of the given entities as one SAT file.
    static Acad::ErrorStatus acisIn(const ACHAR* fileName, AcDbVoidPtrArray& entities);
    static Acad::ErrorStatus acisOut(const ACHAR* fileName, const AcDbVoidPtrArray& entities);

    virtual Adesk::Boolean isNull() const;

    // The modeler body stays owned by the body; setBody() takes a copy.
    virtual void* body() const;
    virtual Acad::ErrorStatus setBody(const void* modelerBody);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // In no database: a body of several faces gives one AcDbRegion per planar
    // face and one AcDbBody per other face; a body of one face gives the
    // curves of its edges (as a region does), a body without faces those of
    // its free edges. eInvalidInput for a null body.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcRxObject* clone() const override;

private:
    // For clone(): the entity's data and a deep copy of the body.
    AcDbBody(const AcDbBody& src);
    AcDbBody& operator=(const AcDbBody&) = delete;

    AcDbModelerBody* m_pBody;
};

#endif
