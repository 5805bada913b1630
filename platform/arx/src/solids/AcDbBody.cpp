// AcDbBody: a modeler body in the drawing, as the ACIS import leaves it.
#include "dbbody.h"

#include "SolidBody.h"

using namespace arxsolids;

ACRX_DXF_DEFINE_MEMBERS(AcDbBody, AcDbEntity, AcDb::kDHL_CURRENT, AcDb::kMReleaseCurrent, 0,
                        BODY, ACDB)

AcDbBody::AcDbBody() : m_pBody(nullptr) {}

AcDbBody::AcDbBody(const AcDbBody& src) : AcDbEntity(src), m_pBody(nullptr) {
    if (HasShape(src.m_pBody))
        AssignShape(m_pBody, DeepCopy(src.m_pBody->shape));
}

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
    if (modelerBody == nullptr) {
        AssignShape(m_pBody, TopoDS_Shape());
        return Acad::eOk;
    }
    const AcDbModelerBody* other = AsModelerBody(modelerBody);
    if (!other)
        return Acad::eInvalidInput;
    AssignShape(m_pBody, other->shape);
    return Acad::eOk;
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
