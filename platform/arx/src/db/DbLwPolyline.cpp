// The lightweight polyline.
#include "DbBulgePath.h"
#include "DbInternal.h"
#include "dbpl.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve, 0, 0, 0, LWPOLYLINE, ACAD)

namespace {

AcDbBulgePath makePath(const AcArray<AcDbBulgeVertex>& v, bool closed, const AcGeVector3d& n,
                       double elev) {
    return AcDbBulgePath(v, closed, acdbOcsToWcs(n, elev));
}

}  // namespace

AcDbPolyline::AcDbPolyline()
    : m_elevation(0),
      m_normal(AcGeVector3d::kZAxis),
      m_thickness(0),
      m_constantWidth(0),
      m_closed(false) {}

AcDbPolyline::AcDbPolyline(unsigned int num_verts) : AcDbPolyline() {
    m_verts.setPhysicalLength(static_cast<int>(num_verts));
}

AcDbPolyline::~AcDbPolyline() {}

unsigned int AcDbPolyline::numSegs() const {
    unsigned int n = numVerts();
    return n < 2 ? 0 : (m_closed ? n : n - 1);
}

AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& pt) const {
    return acdbOcsToWcs(m_normal, m_elevation) * AcGePoint3d(pt.x, pt.y, 0.0);
}

#define PATH() makePath(bulgeVerts(m_verts), m_closed, m_normal, m_elevation)

namespace {
template <class V>
AcArray<AcDbBulgeVertex> bulgeVerts(const AcArray<V>& verts) {
    AcArray<AcDbBulgeVertex> out;
    for (int i = 0; i < verts.length(); ++i)
        out.append(AcDbBulgeVertex{verts[i].pt, verts[i].bulge});
    return out;
}
}  // namespace

double AcDbPolyline::segLength(unsigned int index) const {
    return PATH().segLength(static_cast<int>(index));
}

AcGePoint3d AcDbPolyline::pointOnSeg(unsigned int index, double t) const {
    AcDbBulgePath path = PATH();
    return path.toWorld(path.pointOnSeg(static_cast<int>(index), t));
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& pt, double bulge,
                                            double startWidth, double endWidth) {
    ACDB_ASSERT_WRITE();
    if (index > numVerts())
        return Acad::eInvalidIndex;
    Vertex v{pt, bulge, startWidth < 0 ? m_constantWidth : startWidth,
             endWidth < 0 ? m_constantWidth : endWidth};
    m_verts.insertAt(static_cast<int>(index), v);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
    ACDB_ASSERT_WRITE();
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    m_verts.removeAt(static_cast<int>(index));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& pt) const {
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    pt = m_verts[static_cast<int>(index)].pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& pt) const {
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    pt = toWorld(m_verts[static_cast<int>(index)].pt);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& pt) {
    ACDB_ASSERT_WRITE();
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    m_verts[static_cast<int>(index)].pt = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    bulge = m_verts[static_cast<int>(index)].bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
    ACDB_ASSERT_WRITE();
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    m_verts[static_cast<int>(index)].bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth,
                                            double& endWidth) const {
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    startWidth = m_verts[static_cast<int>(index)].startWidth;
    endWidth = m_verts[static_cast<int>(index)].endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth,
                                            double endWidth) {
    ACDB_ASSERT_WRITE();
    if (index >= numVerts())
        return Acad::eInvalidIndex;
    m_verts[static_cast<int>(index)].startWidth = startWidth;
    m_verts[static_cast<int>(index)].endWidth = endWidth;
    return Acad::eOk;
}

AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
    unsigned int n = numVerts();
    if (n == 0)
        return kEmpty;
    if (n == 1)
        return kPoint;
    if (index >= numSegs())
        return kEmpty;
    const AcGePoint2d& a = m_verts[static_cast<int>(index)].pt;
    const AcGePoint2d& b = m_verts[static_cast<int>((index + 1) % n)].pt;
    if (a.isEqualTo(b))
        return kCoincident;
    return PATH().isArc(static_cast<int>(index)) ? kArc : kLine;
}

Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int index, AcGeLineSeg3d& ln) const {
    SegType t = segType(index);
    if (t != kLine && t != kCoincident)
        return Acad::eInvalidIndex;
    ln.set(pointOnSeg(index, 0.0), pointOnSeg(index, 1.0));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int index, AcGeCircArc3d& arc) const {
    if (segType(index) != kArc)
        return Acad::eInvalidIndex;
    AcDbBulgePath path = PATH();
    int i = static_cast<int>(index);
    double bulge = m_verts[i].bulge;
    AcGePoint2d c2 = path.center(i);
    AcGePoint2d s2 = path.pointOnSeg(i, 0.0), e2 = path.pointOnSeg(i, 1.0);
    AcGeMatrix3d toWorld = acdbOcsToWcs(m_normal, m_elevation);
    AcGeVector3d normal = bulge > 0 ? m_normal.normal() : -m_normal.normal();
    AcGePoint3d center = toWorld * AcGePoint3d(c2.x, c2.y, 0.0);
    AcGePoint3d start = toWorld * AcGePoint3d(s2.x, s2.y, 0.0);
    AcGePoint3d end = toWorld * AcGePoint3d(e2.x, e2.y, 0.0);
    double sweep = 4.0 * std::atan(std::fabs(bulge));
    arc.set(center, normal, start - center, path.radius(i), 0.0, sweep);
    (void)end;
    return Acad::eOk;
}

void AcDbPolyline::setClosed(Adesk::Boolean closed) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_closed = closed != 0;
}

Adesk::Boolean AcDbPolyline::isOnlyLines() const {
    for (unsigned int i = 0; i < numSegs(); ++i)
        if (segType(i) == kArc)
            return Adesk::kFalse;
    return Adesk::kTrue;
}

Adesk::Boolean AcDbPolyline::hasBulges() const {
    for (int i = 0; i < m_verts.length(); ++i)
        if (m_verts[i].bulge != 0.0)
            return Adesk::kTrue;
    return Adesk::kFalse;
}

Adesk::Boolean AcDbPolyline::hasWidth() const {
    for (int i = 0; i < m_verts.length(); ++i)
        if (m_verts[i].startWidth != 0.0 || m_verts[i].endWidth != 0.0)
            return Adesk::kTrue;
    return Adesk::kFalse;
}

void AcDbPolyline::setElevation(double elev) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_elevation = elev;
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
    ACDB_ASSERT_WRITE();
    m_thickness = thickness;
    return Acad::eOk;
}

// eInvalidInput when the widths are not all one value.
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
    for (int i = 0; i < m_verts.length(); ++i)
        if (m_verts[i].startWidth != m_constantWidth || m_verts[i].endWidth != m_constantWidth)
            return Acad::eInvalidInput;
    width = m_constantWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
    ACDB_ASSERT_WRITE();
    m_constantWidth = width;
    for (int i = 0; i < m_verts.length(); ++i)
        m_verts[i].startWidth = m_verts[i].endWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& param) const {
    param = static_cast<double>(numSegs());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getStartPoint(AcGePoint3d& point) const {
    return PATH().pointAt(0.0, point);
}

Acad::ErrorStatus AcDbPolyline::getEndPoint(AcGePoint3d& point) const {
    AcDbBulgePath path = PATH();
    return path.pointAt(path.endParam(), point);
}

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
    return PATH().pointAt(param, point);
}

Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
    return PATH().distAt(param, dist);
}

Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const {
    return PATH().paramAtDist(dist, param);
}

Acad::ErrorStatus AcDbPolyline::getGeomExtents(AcDbExtents& extents) const {
    return PATH().getExtents(extents);
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d n;
    AcGeMatrix3d toNewOcs = acdbOcsMove(m_normal, m_elevation, xform, n);
    double scale = xform.scale();
    for (int i = 0; i < m_verts.length(); ++i) {
        AcGePoint3d q = toNewOcs * AcGePoint3d(m_verts[i].pt.x, m_verts[i].pt.y, 0.0);
        m_verts[i].pt.set(q.x, q.y);
        m_verts[i].startWidth *= scale;
        m_verts[i].endWidth *= scale;
        if (xform.det() < 0)
            m_verts[i].bulge = -m_verts[i].bulge;
    }
    m_elevation = (toNewOcs * AcGePoint3d::kOrigin).z;
    m_normal = n;
    m_constantWidth *= scale;
    m_thickness *= scale;
    return Acad::eOk;
}

AcRxObject* AcDbPolyline::clone() const { return new AcDbPolyline(*this); }
