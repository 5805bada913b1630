// Paragraph text.
#include <cmath>

#include "DbBulgePath.h"
#include "DbInternal.h"
#include "acutads.h"
#include "dbmtext.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, 0, 0, 0, MTEXT, ACAD)

AcDbMText::AcDbMText()
    : m_normal(AcGeVector3d::kZAxis),
      m_direction(AcGeVector3d::kXAxis),
      m_width(0.0),
      m_height(0.2),
      m_attachment(kTopLeft),
      m_flow(kLtoR) {}

AcDbMText::~AcDbMText() {}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& point) {
    ACDB_ASSERT_WRITE();
    m_location = point;
    return Acad::eOk;
}

// A new normal keeps the direction's angle about it.
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    double angle = rotation();
    Acad::ErrorStatus es = acdbSetNormal(m_normal, normal);
    if (es == Acad::eOk)
        m_direction = acdbOcsDirection(m_normal, angle);
    return es;
}

// Projected into the text's plane; one along the normal is refused.
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
    ACDB_ASSERT_WRITE();
    AcGeVector3d d = direction - m_normal * direction.dotProduct(m_normal);
    if (d.isZeroLength())
        return Acad::eInvalidInput;
    m_direction = d.normal();
    return Acad::eOk;
}

double AcDbMText::rotation() const { return acdbOcsXAxis(m_normal).angleTo(m_direction, m_normal); }

Acad::ErrorStatus AcDbMText::setRotation(double angle) {
    ACDB_ASSERT_WRITE();
    m_direction = acdbOcsDirection(m_normal, angle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setWidth(double width) {
    ACDB_ASSERT_WRITE();
    if (!(width >= 0.0))
        return Acad::eInvalidInput;
    m_width = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
    ACDB_ASSERT_WRITE();
    if (!(height > 0.0))
        return Acad::eInvalidInput;
    m_height = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint type) {
    ACDB_ASSERT_WRITE();
    if (type < kTopLeft || type > kBottomRight)
        return Acad::eInvalidInput;
    m_attachment = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection flow) {
    ACDB_ASSERT_WRITE();
    if (flow < kLtoR || flow > kByStyle)
        return Acad::eInvalidInput;
    m_flow = flow;
    return Acad::eOk;
}

ACHAR* AcDbMText::contents() const {
    ACHAR* copy = nullptr;
    acutNewString(m_contents.c_str(), copy);
    return copy;
}

int AcDbMText::setContents(const ACHAR* text) {
    if (!isWriteEnabled()) {
        assertWriteEnabled();
        return 0;
    }
    m_contents = text ? text : L"";
    return static_cast<int>(m_contents.size());
}

// One line of the contents' length at 0.6 of the height a character (or the
// width when one is set), hung from the location by the attachment point.
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
    const double w =
        m_width > 0.0 ? m_width : 0.6 * m_height * static_cast<double>(m_contents.size());
    const double h = m_height;
    const int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
    AcGeVector3d up = m_normal.crossProduct(m_direction);
    AcGePoint3d topLeft = m_location - m_direction * (w * col / 2.0) + up * (h * row / 2.0);
    AcDbExtents e;
    e.addPoint(topLeft);
    e.addPoint(topLeft + m_direction * w);
    e.addPoint(topLeft - up * h);
    e.addPoint(topLeft + m_direction * w - up * h);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    const double s = xform.scale();
    m_location.transformBy(xform);
    m_direction.transformBy(xform).normalize();
    m_normal.transformBy(xform).normalize();
    m_height *= s;
    m_width *= s;
    return Acad::eOk;
}

AcRxObject* AcDbMText::clone() const { return new AcDbMText(*this); }
