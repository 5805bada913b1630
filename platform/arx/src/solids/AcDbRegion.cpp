// AcDbRegion: a planar modeler body in the drawing.
#include "dbregion.h"

#include "SolidBody.h"

using namespace arxsolids;

ACRX_DXF_DEFINE_MEMBERS(AcDbRegion, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                        REGION, ACDB)

AcDbRegion::AcDbRegion() : m_pBody(nullptr) {}

AcDbRegion::AcDbRegion(const AcDbRegion& src) : AcDbEntity(src), m_pBody(CopyBody(src.m_pBody)) {}

AcDbRegion::~AcDbRegion() { delete m_pBody; }

Adesk::Boolean AcDbRegion::isNull() const {
    assertReadEnabled();
    return HasShape(m_pBody) ? Adesk::kFalse : Adesk::kTrue;
}

void* AcDbRegion::body() const {
    assertReadEnabled();
    return HasShape(m_pBody) ? m_pBody : nullptr;
}

Acad::ErrorStatus AcDbRegion::setBody(const void* modelerBody) {
    assertWriteEnabled();
    return SetBody(m_pBody, modelerBody);
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    return BodyExtents(m_pBody, extents);
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& xform) {
    assertWriteEnabled();
    return BodyTransform(m_pBody, xform);
}

AcRxObject* AcDbRegion::clone() const {
    assertReadEnabled();
    return new AcDbRegion(*this);
}
