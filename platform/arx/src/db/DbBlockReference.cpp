// Block references: a block's entities placed by position, scale, rotation
// and normal.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "acutads.h"
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, 0, 0, 0, INSERT, ACAD)

const AcGeScale3d AcGeScale3d::kIdentity;

// --- AcDbBlockReference ---------------------------------------------------

AcDbBlockReference::AcDbBlockReference() : m_normal(AcGeVector3d::kZAxis), m_rotation(0.0) {}

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec)
    : m_block(blockTableRec),
      m_position(position),
      m_normal(AcGeVector3d::kZAxis),
      m_rotation(0.0) {}

AcDbBlockReference::~AcDbBlockReference() {}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id) {
    ACDB_ASSERT_WRITE();
    AcDbObject* p = acdbPeekObject(id);
    if (p == nullptr || !p->isKindOf(AcDbBlockTableRecord::desc()))
        return Acad::eInvalidInput;
    m_block = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
    ACDB_ASSERT_WRITE();
    m_position = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
    ACDB_ASSERT_WRITE();
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
        return Acad::eInvalidInput;
    m_scale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double newVal) {
    ACDB_ASSERT_WRITE();
    m_rotation = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& newVal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, newVal);
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    AcGePoint3d origin;
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(acdbPeekObject(m_block));
    if (pBlock)
        origin = pBlock->origin();
    AcGeMatrix3d scale;
    scale.entry[0][0] = m_scale.sx;
    scale.entry[1][1] = m_scale.sy;
    scale.entry[2][2] = m_scale.sz;
    AcGeMatrix3d plane = acdbOcsToWcs(m_normal, 0.0);
    return AcGeMatrix3d::translation(m_position.asVector()) * plane *
           AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(acdbPeekObject(m_block));
    if (pBlock == nullptr)
        return Acad::eNullExtents;
    AcGeMatrix3d m = blockTransform();
    AcDbExtents all;
    bool any = false;
    const AcDbObjectIdArray& ids = AcDbObjectAccess::entities(pBlock);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* e = AcDbEntity::cast(acdbPeekObject(ids[i]));
        AcDbExtents one;
        if (e && !e->isErased() && e->getGeomExtents(one) == Acad::eOk) {
            one.transformBy(m);
            all.addExt(one);
            any = true;
        }
    }
    if (!any)
        return Acad::eNullExtents;
    extents = all;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d along = acdbOcsDirection(m_normal, m_rotation);
    along.transformBy(xform);
    m_position.transformBy(xform);
    m_normal.transformBy(xform).normalize();
    double s = xform.scale();
    m_scale = AcGeScale3d(m_scale.sx * s, m_scale.sy * s, m_scale.sz * s);
    if (xform.det() < 0)
        m_scale.sx = -m_scale.sx;
    m_rotation = acdbOcsXAxis(m_normal).angleTo(m_scale.sx < 0 ? -along : along, m_normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const {
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(acdbPeekObject(m_block));
    if (pBlock == nullptr)
        return Acad::eNullObjectPointer;
    AcGeMatrix3d m = blockTransform();
    const AcDbObjectIdArray& ids = AcDbObjectAccess::entities(pBlock);
    AcDbVoidPtrArray pieces;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbEntity* e = AcDbEntity::cast(acdbPeekObject(ids[i]));
        if (e == nullptr || e->isErased())
            continue;
        AcDbEntity* copy = nullptr;
        if (e->getTransformedCopy(m, copy) != Acad::eOk) {
            for (int k = 0; k < pieces.length(); ++k)
                delete static_cast<AcDbEntity*>(pieces[k]);
            return Acad::eCannotScaleNonUniformly;
        }
        pieces.append(copy);
    }
    entitySet.append(pieces);
    return Acad::eOk;
}

AcRxObject* AcDbBlockReference::clone() const { return new AcDbBlockReference(*this); }
