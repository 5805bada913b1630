// Rays, construction lines, texts and block references.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "acutads.h"
#include "dbents.h"
#include "dbray.h"
#include "dbxline.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRay, AcDbCurve, 0, 0, 0, RAY, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbXline, AcDbCurve, 0, 0, 0, XLINE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbText, AcDbEntity, 0, 0, 0, TEXT, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity, 0, 0, 0, INSERT, ACAD)

const AcGeScale3d AcGeScale3d::kIdentity;

namespace {

// Rays and construction lines keep a unit direction; a zero one changes nothing.
void setUnit(AcGeVector3d& dir, const AcGeVector3d& vec) {
    if (!vec.isZeroLength())
        dir = vec.normal();
}

void transformLine(AcGePoint3d& base, AcGeVector3d& dir, const AcGeMatrix3d& xform) {
    base.transformBy(xform);
    AcGeVector3d d = dir;
    d.transformBy(xform);
    setUnit(dir, d);
}

}  // namespace

// --- AcDbRay --------------------------------------------------------------

AcDbRay::AcDbRay() : m_dir(AcGeVector3d::kXAxis) {}
AcDbRay::~AcDbRay() {}

void AcDbRay::setBasePoint(const AcGePoint3d& pt) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_base = pt;
}

void AcDbRay::setUnitDir(const AcGeVector3d& vec) {
    assertWriteEnabled();
    if (isWriteEnabled())
        setUnit(m_dir, vec);
}

void AcDbRay::setSecondPoint(const AcGePoint3d& pt) { setUnitDir(pt - m_base); }

Acad::ErrorStatus AcDbRay::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getStartPoint(AcGePoint3d& point) const {
    point = m_base;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getPointAtParam(double param, AcGePoint3d& point) const {
    if (param < 0.0)
        return Acad::eInvalidInput;
    point = m_base + m_dir * param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getDistAtParam(double param, double& dist) const {
    if (param < 0.0)
        return Acad::eInvalidInput;
    dist = param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getParamAtDist(double dist, double& param) const {
    if (dist < 0.0)
        return Acad::eInvalidInput;
    param = dist;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    transformLine(m_base, m_dir, xform);
    return Acad::eOk;
}

AcRxObject* AcDbRay::clone() const { return new AcDbRay(*this); }

// --- AcDbXline ------------------------------------------------------------

AcDbXline::AcDbXline() : m_dir(AcGeVector3d::kXAxis) {}
AcDbXline::~AcDbXline() {}

void AcDbXline::setBasePoint(const AcGePoint3d& pt) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_base = pt;
}

void AcDbXline::setUnitDir(const AcGeVector3d& vec) {
    assertWriteEnabled();
    if (isWriteEnabled())
        setUnit(m_dir, vec);
}

void AcDbXline::setSecondPoint(const AcGePoint3d& pt) { setUnitDir(pt - m_base); }

Acad::ErrorStatus AcDbXline::getPointAtParam(double param, AcGePoint3d& point) const {
    point = m_base + m_dir * param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    transformLine(m_base, m_dir, xform);
    return Acad::eOk;
}

AcRxObject* AcDbXline::clone() const { return new AcDbXline(*this); }

// --- AcDbText -------------------------------------------------------------

AcDbText::AcDbText() : m_normal(AcGeVector3d::kZAxis), m_height(0.2), m_rotation(0.0) {}

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId, double height,
                   double rotation)
    : m_position(position),
      m_normal(AcGeVector3d::kZAxis),
      m_text(text ? text : L""),
      m_height(height > 0 ? height : 0.2),
      m_rotation(rotation) {}

AcDbText::~AcDbText() {}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position) {
    ACDB_ASSERT_WRITE();
    m_position = position;
    return Acad::eOk;
}

ACHAR* AcDbText::textString() const {
    ACHAR* copy = nullptr;
    acutNewString(m_text.c_str(), copy);
    return copy;
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) {
    ACDB_ASSERT_WRITE();
    if (text == nullptr)
        return Acad::eInvalidInput;
    m_text = text;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height) {
    ACDB_ASSERT_WRITE();
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    m_height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double rotation) {
    ACDB_ASSERT_WRITE();
    m_rotation = rotation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

// The box of the characters at a nominal width of 0.6 of the height each.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    AcGeVector3d along = acdbOcsDirection(m_normal, m_rotation);
    AcGeVector3d up = m_normal.crossProduct(along);
    double width = 0.6 * m_height * static_cast<double>(m_text.size());
    AcDbExtents e;
    e.addPoint(m_position);
    e.addPoint(m_position + along * width);
    e.addPoint(m_position + up * m_height);
    e.addPoint(m_position + along * width + up * m_height);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d along = acdbOcsDirection(m_normal, m_rotation);
    along.transformBy(xform);
    m_position.transformBy(xform);
    m_normal.transformBy(xform).normalize();
    m_height *= xform.scale();
    m_rotation = acdbOcsXAxis(m_normal).angleTo(along, m_normal);
    return Acad::eOk;
}

AcRxObject* AcDbText::clone() const { return new AcDbText(*this); }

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

// --- AcDbAttribute --------------------------------------------------------

ACRX_DXF_DEFINE_MEMBERS(AcDbAttribute, AcDbText, 0, 0, 0, ATTRIB, ACAD)

AcDbAttribute::AcDbAttribute() {}

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag,
                             AcDbObjectId style)
    : AcDbText(position, text, style), m_tag(tag ? tag : L"") {}

AcDbAttribute::~AcDbAttribute() {}

ACHAR* AcDbAttribute::tag() const {
    ACHAR* copy = nullptr;
    acutNewString(m_tag.c_str(), copy);
    return copy;
}

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag) {
    ACDB_ASSERT_WRITE();
    if (tag == nullptr || *tag == 0)
        return Acad::eInvalidInput;
    m_tag = tag;
    return Acad::eOk;
}

AcRxObject* AcDbAttribute::clone() const { return new AcDbAttribute(*this); }
