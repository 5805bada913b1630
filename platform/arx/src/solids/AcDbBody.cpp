// AcDbBody: a modeler body in the drawing, as the ACIS import leaves it.
#include "dbbody.h"

#include "SolidBody.h"

using namespace arxsolids;

ACRX_DXF_DEFINE_MEMBERS(AcDbBody, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0, BODY,
                        ACDB)

AcDbBody::AcDbBody() : m_pBody(nullptr) {}

AcDbBody::AcDbBody(const AcDbBody& src) : AcDbEntity(src), m_pBody(CopyBody(src.m_pBody)) {}

AcDbBody::~AcDbBody() { delete m_pBody; }

Adesk::Boolean AcDbBody::isNull() const {
    assertReadEnabled();
    return HasShape(m_pBody) ? Adesk::kFalse : Adesk::kTrue;
}

void* AcDbBody::body() const {
    assertReadEnabled();
    return HasShape(m_pBody) ? m_pBody : nullptr;
}

Acad::ErrorStatus AcDbBody::setBody(const void* modelerBody) {
    assertWriteEnabled();
    return SetBody(m_pBody, modelerBody);
}

Acad::ErrorStatus AcDbBody::getGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    return BodyExtents(m_pBody, extents);
}

Acad::ErrorStatus AcDbBody::transformBy(const AcGeMatrix3d& xform) {
    assertWriteEnabled();
    return BodyTransform(m_pBody, xform);
}

AcRxObject* AcDbBody::clone() const {
    assertReadEnabled();
    return new AcDbBody(*this);
}
