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
void setUnit(AcGeVector3d& dir, const AcGeVector3d& vec)
{
    if (!vec.isZeroLength())
        dir = vec.normal();
}

void transformLine(AcGePoint3d& base, AcGeVector3d& dir, const AcGeMatrix3d& xform)
{
    base.transformBy(xform);
    AcGeVector3d d = dir;
    d.transformBy(xform);
    setUnit(dir, d);
}

}  // namespace

// --- AcDbRay --------------------------------------------------------------

AcDbRay::AcDbRay() : mDir(AcGeVector3d::kXAxis) {}
AcDbRay::~AcDbRay() {}

void AcDbRay::setBasePoint(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    if (isWriteEnabled())
        mBase = pt;
}

void AcDbRay::setUnitDir(const AcGeVector3d& vec)
{
    assertWriteEnabled();
    if (isWriteEnabled())
        setUnit(mDir, vec);
}

void AcDbRay::setSecondPoint(const AcGePoint3d& pt) { setUnitDir(pt - mBase); }

Acad::ErrorStatus AcDbRay::getStartParam(double& param) const
{
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getStartPoint(AcGePoint3d& point) const
{
    point = mBase;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getPointAtParam(double param, AcGePoint3d& point) const
{
    if (param < 0.0)
        return Acad::eInvalidInput;
    point = mBase + mDir * param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getDistAtParam(double param, double& dist) const
{
    if (param < 0.0)
        return Acad::eInvalidInput;
    dist = param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getParamAtDist(double dist, double& param) const
{
    if (dist < 0.0)
        return Acad::eInvalidInput;
    param = dist;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& xform)
{
    ACDB_ASSERT_WRITE();
    transformLine(mBase, mDir, xform);
    return Acad::eOk;
}

AcRxObject* AcDbRay::clone() const { return new AcDbRay(*this); }

// --- AcDbXline ------------------------------------------------------------

AcDbXline::AcDbXline() : mDir(AcGeVector3d::kXAxis) {}
AcDbXline::~AcDbXline() {}

void AcDbXline::setBasePoint(const AcGePoint3d& pt)
{
    assertWriteEnabled();
    if (isWriteEnabled())
        mBase = pt;
}

void AcDbXline::setUnitDir(const AcGeVector3d& vec)
{
    assertWriteEnabled();
    if (isWriteEnabled())
        setUnit(mDir, vec);
}

void AcDbXline::setSecondPoint(const AcGePoint3d& pt) { setUnitDir(pt - mBase); }

Acad::ErrorStatus AcDbXline::getPointAtParam(double param, AcGePoint3d& point) const
{
    point = mBase + mDir * param;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbXline::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& xform)
{
    ACDB_ASSERT_WRITE();
    transformLine(mBase, mDir, xform);
    return Acad::eOk;
}

AcRxObject* AcDbXline::clone() const { return new AcDbXline(*this); }

// --- AcDbText -------------------------------------------------------------

AcDbText::AcDbText() : mNormal(AcGeVector3d::kZAxis), mHeight(0.2), mRotation(0.0) {}

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId, double height, double rotation)
    : mPosition(position), mNormal(AcGeVector3d::kZAxis), mText(text ? text : L""),
      mHeight(height > 0 ? height : 0.2), mRotation(rotation) {}

AcDbText::~AcDbText() {}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& position)
{
    ACDB_ASSERT_WRITE();
    mPosition = position;
    return Acad::eOk;
}

ACHAR* AcDbText::textString() const
{
    ACHAR* copy = nullptr;
    acutNewString(mText.c_str(), copy);
    return copy;
}

Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text)
{
    ACDB_ASSERT_WRITE();
    if (text == nullptr)
        return Acad::eInvalidInput;
    mText = text;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setHeight(double height)
{
    ACDB_ASSERT_WRITE();
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    mHeight = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setRotation(double rotation)
{
    ACDB_ASSERT_WRITE();
    mRotation = rotation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& normal)
{
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(mNormal, normal);
}

// The box of the characters at a nominal width of 0.6 of the height each.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const
{
    AcGeVector3d along = acdbOcsDirection(mNormal, mRotation);
    AcGeVector3d up = mNormal.crossProduct(along);
    double width = 0.6 * mHeight * static_cast<double>(mText.size());
    AcDbExtents e;
    e.addPoint(mPosition);
    e.addPoint(mPosition + along * width);
    e.addPoint(mPosition + up * mHeight);
    e.addPoint(mPosition + along * width + up * mHeight);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform)
{
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d along = acdbOcsDirection(mNormal, mRotation);
    along.transformBy(xform);
    mPosition.transformBy(xform);
    mNormal.transformBy(xform).normalize();
    mHeight *= xform.scale();
    mRotation = acdbOcsXAxis(mNormal).angleTo(along, mNormal);
    return Acad::eOk;
}

AcRxObject* AcDbText::clone() const { return new AcDbText(*this); }

// --- AcDbBlockReference ---------------------------------------------------

AcDbBlockReference::AcDbBlockReference() : mNormal(AcGeVector3d::kZAxis), mRotation(0.0) {}

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec)
    : mBlock(blockTableRec), mPosition(position), mNormal(AcGeVector3d::kZAxis), mRotation(0.0) {}

AcDbBlockReference::~AcDbBlockReference() {}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId id)
{
    ACDB_ASSERT_WRITE();
    AcDbObject* p = acdbPeekObject(id);
    if (p == nullptr || !p->isKindOf(AcDbBlockTableRecord::desc()))
        return Acad::eInvalidInput;
    mBlock = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position)
{
    ACDB_ASSERT_WRITE();
    mPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale)
{
    ACDB_ASSERT_WRITE();
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
        return Acad::eInvalidInput;
    mScale = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double newVal)
{
    ACDB_ASSERT_WRITE();
    mRotation = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& newVal)
{
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(mNormal, newVal);
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const
{
    AcGePoint3d origin;
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(acdbPeekObject(mBlock));
    if (pBlock)
        origin = pBlock->origin();
    AcGeMatrix3d scale;
    scale.entry[0][0] = mScale.sx;
    scale.entry[1][1] = mScale.sy;
    scale.entry[2][2] = mScale.sz;
    AcGeMatrix3d plane = acdbOcsToWcs(mNormal, 0.0);
    return AcGeMatrix3d::translation(mPosition.asVector()) * plane *
           AcGeMatrix3d::rotation(mRotation, AcGeVector3d::kZAxis) * scale *
           AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const
{
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(acdbPeekObject(mBlock));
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

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform)
{
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d along = acdbOcsDirection(mNormal, mRotation);
    along.transformBy(xform);
    mPosition.transformBy(xform);
    mNormal.transformBy(xform).normalize();
    double s = xform.scale();
    mScale = AcGeScale3d(mScale.sx * s, mScale.sy * s, mScale.sz * s);
    if (xform.det() < 0)
        mScale.sx = -mScale.sx;
    mRotation = acdbOcsXAxis(mNormal).angleTo(mScale.sx < 0 ? -along : along, mNormal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const
{
    AcDbBlockTableRecord* pBlock = AcDbBlockTableRecord::cast(acdbPeekObject(mBlock));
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

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(position, text, style), mTag(tag ? tag : L"") {}

AcDbAttribute::~AcDbAttribute() {}

ACHAR* AcDbAttribute::tag() const
{
    ACHAR* copy = nullptr;
    acutNewString(mTag.c_str(), copy);
    return copy;
}

Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* tag)
{
    ACDB_ASSERT_WRITE();
    if (tag == nullptr || *tag == 0)
        return Acad::eInvalidInput;
    mTag = tag;
    return Acad::eOk;
}

AcRxObject* AcDbAttribute::clone() const { return new AcDbAttribute(*this); }
