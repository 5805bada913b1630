// Points, lines, 3D faces and 2D solids.
#include "DbInternal.h"
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, 0, 0, 0, POINT, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, 0, 0, 0, LINE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbFace, AcDbEntity, 0, 0, 0, 3DFACE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, 0, 0, 0, SOLID, ACAD)

namespace {

Acad::ErrorStatus extentsOf(const AcGePoint3d* pts, int n, AcDbExtents& extents) {
    AcDbExtents e;
    for (int i = 0; i < n; ++i)
        e.addPoint(pts[i]);
    extents = e;
    return Acad::eOk;
}

}  // namespace

// --- AcDbPoint ------------------------------------------------------------

AcDbPoint::AcDbPoint() : m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}
AcDbPoint::AcDbPoint(const AcGePoint3d& position)
    : m_position(position), m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}
AcDbPoint::~AcDbPoint() {}

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& pt) {
    ACDB_ASSERT_WRITE();
    m_position = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setThickness(double thickness) {
    ACDB_ASSERT_WRITE();
    m_thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
    return extentsOf(&m_position, 1, extents);
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    m_position.transformBy(xform);
    m_normal.transformBy(xform).normalize();
    return Acad::eOk;
}

AcRxObject* AcDbPoint::clone() const { return new AcDbPoint(*this); }

// --- AcDbLine -------------------------------------------------------------

AcDbLine::AcDbLine() : m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}
AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end)
    : m_start(start), m_end(end), m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}
AcDbLine::~AcDbLine() {}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& pt) {
    ACDB_ASSERT_WRITE();
    m_start = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& pt) {
    ACDB_ASSERT_WRITE();
    m_end = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
    ACDB_ASSERT_WRITE();
    m_thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
    param = m_start.distanceTo(m_end);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const {
    point = m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const {
    point = m_end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
    double len = m_start.distanceTo(m_end);
    if (param < -AcGeContext::gTol.equalPoint() || param > len + AcGeContext::gTol.equalPoint())
        return Acad::eInvalidInput;
    point = len > 0 ? m_start + (m_end - m_start) * (param / len) : m_start;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    AcGeVector3d d = m_end - m_start;
    double len = d.length();
    double t = len > 0 ? (point - m_start).dotProduct(d) / len : 0.0;
    AcGePoint3d onLine;
    if (getPointAtParam(t, onLine) != Acad::eOk || !onLine.isEqualTo(point))
        return Acad::eInvalidInput;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
    AcGePoint3d p;
    Acad::ErrorStatus es = getPointAtParam(param, p);
    if (es == Acad::eOk)
        dist = param;
    return es;
}

Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const {
    AcGePoint3d p;
    Acad::ErrorStatus es = getPointAtParam(dist, p);
    if (es == Acad::eOk)
        param = dist;
    return es;
}

Acad::ErrorStatus AcDbLine::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
    AcGePoint3d p;
    Acad::ErrorStatus es = getPointAtParam(param, p);
    if (es == Acad::eOk)
        firstDeriv = (m_end - m_start).normal();
    return es;
}

Acad::ErrorStatus AcDbLine::getGeomExtents(AcDbExtents& extents) const {
    AcGePoint3d pts[2] = {m_start, m_end};
    return extentsOf(pts, 2, extents);
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    m_start.transformBy(xform);
    m_end.transformBy(xform);
    m_normal.transformBy(xform).normalize();
    return Acad::eOk;
}

AcRxObject* AcDbLine::clone() const { return new AcDbLine(*this); }

// --- AcDbFace -------------------------------------------------------------

AcDbFace::AcDbFace() {
    for (bool& v : m_visible)
        v = true;
}

AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
                   const AcGePoint3d& pt3, Adesk::Boolean e0vis, Adesk::Boolean e1vis,
                   Adesk::Boolean e2vis, Adesk::Boolean e3vis)
    : m_points{pt0, pt1, pt2, pt3}, m_visible{e0vis != 0, e1vis != 0, e2vis != 0, e3vis != 0} {}

// A triangle: the fourth corner repeats the third.
AcDbFace::AcDbFace(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
                   Adesk::Boolean e0vis, Adesk::Boolean e1vis, Adesk::Boolean e2vis,
                   Adesk::Boolean e3vis)
    : m_points{pt0, pt1, pt2, pt2}, m_visible{e0vis != 0, e1vis != 0, e2vis != 0, e3vis != 0} {}

AcDbFace::~AcDbFace() {}

Acad::ErrorStatus AcDbFace::getVertexAt(Adesk::UInt16 index, AcGePoint3d& pt) const {
    if (index > 3)
        return Acad::eInvalidIndex;
    pt = m_points[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::setVertexAt(Adesk::UInt16 index, const AcGePoint3d& pt) {
    ACDB_ASSERT_WRITE();
    if (index > 3)
        return Acad::eInvalidIndex;
    m_points[index] = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::isEdgeVisibleAt(Adesk::UInt16 index, Adesk::Boolean& visible) const {
    if (index > 3)
        return Acad::eInvalidIndex;
    visible = m_visible[index] ? Adesk::kTrue : Adesk::kFalse;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeVisibleAt(Adesk::UInt16 index) {
    ACDB_ASSERT_WRITE();
    if (index > 3)
        return Acad::eInvalidIndex;
    m_visible[index] = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::makeEdgeInvisibleAt(Adesk::UInt16 index) {
    ACDB_ASSERT_WRITE();
    if (index > 3)
        return Acad::eInvalidIndex;
    m_visible[index] = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::getGeomExtents(AcDbExtents& extents) const {
    return extentsOf(m_points, 4, extents);
}

Acad::ErrorStatus AcDbFace::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    for (AcGePoint3d& p : m_points)
        p.transformBy(xform);
    return Acad::eOk;
}

AcRxObject* AcDbFace::clone() const { return new AcDbFace(*this); }

// --- AcDbSolid ------------------------------------------------------------

AcDbSolid::AcDbSolid() : m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
                     const AcGePoint3d& pt3)
    : m_points{pt0, pt1, pt2, pt3}, m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : m_points{pt0, pt1, pt2, pt2}, m_normal(AcGeVector3d::kZAxis), m_thickness(0.0) {}

AcDbSolid::~AcDbSolid() {}

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const {
    if (idx > 3)
        return Acad::eInvalidIndex;
    pntRes = m_points[idx];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntArg) {
    ACDB_ASSERT_WRITE();
    if (idx > 3)
        return Acad::eInvalidIndex;
    m_points[idx] = pntArg;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) {
    ACDB_ASSERT_WRITE();
    m_thickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& extents) const {
    return extentsOf(m_points, 4, extents);
}

Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    for (AcGePoint3d& p : m_points)
        p.transformBy(xform);
    m_normal.transformBy(xform).normalize();
    return Acad::eOk;
}

AcRxObject* AcDbSolid::clone() const { return new AcDbSolid(*this); }
