// Rays and construction lines: lines without end, kept as a base point and a
// unit direction.
#include "DbInternal.h"
#include "dbray.h"
#include "dbxline.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRay, AcDbCurve, 0, 0, 0, RAY, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbXline, AcDbCurve, 0, 0, 0, XLINE, ACAD)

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
