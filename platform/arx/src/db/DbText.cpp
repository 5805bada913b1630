// Single-line texts and the attributes that block references carry.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "acutads.h"
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbText, AcDbEntity, 0, 0, 0, TEXT, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbAttribute, AcDbText, 0, 0, 0, ATTRIB, ACAD)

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

// --- AcDbAttribute --------------------------------------------------------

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
