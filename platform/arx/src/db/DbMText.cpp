// Paragraph text.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "acutads.h"
#include "dbmtext.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, 0, 0, 0, MTEXT, ACAD)

AcDbMText::AcDbMText()
    : mNormal(AcGeVector3d::kZAxis), mDirection(AcGeVector3d::kXAxis), mWidth(0.0), mHeight(0.2),
      mAttachment(kTopLeft), mFlow(kLtoR) {}

AcDbMText::~AcDbMText() {}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& point)
{
    ACDB_ASSERT_WRITE();
    mLocation = point;
    return Acad::eOk;
}

// A new normal keeps the direction's angle about it.
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal)
{
    ACDB_ASSERT_WRITE();
    double angle = rotation();
    Acad::ErrorStatus es = acdbSetNormal(mNormal, normal);
    if (es == Acad::eOk)
        mDirection = acdbOcsDirection(mNormal, angle);
    return es;
}

// Projected into the text's plane; one along the normal is refused.
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction)
{
    ACDB_ASSERT_WRITE();
    AcGeVector3d d = direction - mNormal * direction.dotProduct(mNormal);
    if (d.isZeroLength())
        return Acad::eInvalidInput;
    mDirection = d.normal();
    return Acad::eOk;
}

double AcDbMText::rotation() const { return acdbOcsXAxis(mNormal).angleTo(mDirection, mNormal); }

Acad::ErrorStatus AcDbMText::setRotation(double angle)
{
    ACDB_ASSERT_WRITE();
    mDirection = acdbOcsDirection(mNormal, angle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setWidth(double width)
{
    ACDB_ASSERT_WRITE();
    if (!(width >= 0.0))
        return Acad::eInvalidInput;
    mWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height)
{
    ACDB_ASSERT_WRITE();
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    mHeight = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint type)
{
    ACDB_ASSERT_WRITE();
    if (type < kTopLeft || type > kBottomRight)
        return Acad::eInvalidInput;
    mAttachment = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection flow)
{
    ACDB_ASSERT_WRITE();
    if (flow < kLtoR || flow > kByStyle)
        return Acad::eInvalidInput;
    mFlow = flow;
    return Acad::eOk;
}

ACHAR* AcDbMText::contents() const
{
    ACHAR* copy = nullptr;
    acutNewString(mContents.c_str(), copy);
    return copy;
}

int AcDbMText::setContents(const ACHAR* text)
{
    if (!isWriteEnabled()) {
        assertWriteEnabled();
        return 0;
    }
    mContents = text ? text : L"";
    return static_cast<int>(mContents.size());
}

// One line of the contents' length at 0.6 of the height a character (or the
// width when one is set), hung from the location by the attachment point.
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const
{
    const double w = mWidth > 0.0 ? mWidth : 0.6 * mHeight * static_cast<double>(mContents.size());
    const double h = mHeight;
    const int col = (mAttachment - 1) % 3, row = (mAttachment - 1) / 3;
    AcGeVector3d up = mNormal.crossProduct(mDirection);
    AcGePoint3d topLeft = mLocation - mDirection * (w * col / 2.0) + up * (h * row / 2.0);
    AcDbExtents e;
    e.addPoint(topLeft);
    e.addPoint(topLeft + mDirection * w);
    e.addPoint(topLeft - up * h);
    e.addPoint(topLeft + mDirection * w - up * h);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform)
{
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    const double s = xform.scale();
    mLocation.transformBy(xform);
    mDirection.transformBy(xform).normalize();
    mNormal.transformBy(xform).normalize();
    mHeight *= s;
    mWidth *= s;
    return Acad::eOk;
}

AcRxObject* AcDbMText::clone() const { return new AcDbMText(*this); }
