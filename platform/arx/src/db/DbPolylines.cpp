// 2D and 3D polylines whose vertices are objects of their own.
#include "DbBulgePath.h"
#include "DbPolyPath.h"
#include "DbVertexOwner.h"
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve, 0, 0, 0, POLYLINE, ACAD)

// Transforms each owned vertex without opening it.
void acdbTransformOwned(AcDbVertexOwner& owner, const AcGeMatrix3d& xform) {
    for (int i = 0; i < owner.m_items.length(); ++i) {
        AcDbEntity* p = owner.m_items[i];
        bool old = AcDbObjectAccess::swapWriter(p, true);
        p->transformBy(xform);
        AcDbObjectAccess::swapWriter(p, old);
    }
}

// --- AcDb3dPolyline -------------------------------------------------------

namespace {

AcArray<AcGePoint3d> points3d(const AcDbVertexOwner& owner) {
    AcArray<const AcDb3dPolylineVertex*> verts;
    owner.live(verts);
    AcArray<AcGePoint3d> pts;
    for (int i = 0; i < verts.length(); ++i)
        pts.append(verts[i]->position());
    return pts;
}

}  // namespace

AcDb3dPolyline::AcDb3dPolyline()
    : mpVertices(new AcDbVertexOwner), m_type(AcDb::k3dSimplePoly), m_closed(false) {}

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, AcGePoint3dArray& vertices,
                               Adesk::Boolean closed)
    : mpVertices(new AcDbVertexOwner), m_type(type), m_closed(closed != 0) {
    for (int i = 0; i < vertices.length(); ++i) {
        AcDb3dPolylineVertex* v = new AcDb3dPolylineVertex(vertices[i]);
        AcDbObjectId id;
        if (mpVertices->append(this, v, id) != Acad::eOk)
            delete v;
        else
            AcDbObjectAccess::setClosed(v);
    }
}

AcDb3dPolyline::AcDb3dPolyline(const AcDb3dPolyline& src)
    : AcDbCurve(src), mpVertices(new AcDbVertexOwner), m_type(src.m_type), m_closed(src.m_closed) {
    mpVertices->copyFrom(*src.mpVertices, this);
}

AcDb3dPolyline::~AcDb3dPolyline() { delete mpVertices; }

Acad::ErrorStatus AcDb3dPolyline::setPolyType(AcDb::Poly3dType type) {
    ACDB_ASSERT_WRITE();
    m_type = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* pVertex) {
    AcDbObjectId id;
    return appendVertex(id, pVertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& objId, AcDb3dPolylineVertex* pVertex) {
    objId = AcDbObjectId::kNull;
    if (pVertex == nullptr)
        return Acad::eNullObjectPointer;
    ACDB_ASSERT_WRITE();
    return mpVertices->append(this, pVertex, objId);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return mpVertices->newIterator(); }

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
    ACDB_ASSERT_WRITE();
    m_closed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
    ACDB_ASSERT_WRITE();
    m_closed = false;
    return Acad::eOk;
}

Adesk::Boolean AcDb3dPolyline::isClosed() const { return m_closed ? Adesk::kTrue : Adesk::kFalse; }

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const {
    param = AcDbPolyPath(points3d(*mpVertices), m_closed).endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getStartPoint(AcGePoint3d& point) const {
    return AcDbPolyPath(points3d(*mpVertices), m_closed).pointAt(0.0, point);
}

Acad::ErrorStatus AcDb3dPolyline::getEndPoint(AcGePoint3d& point) const {
    AcDbPolyPath path(points3d(*mpVertices), m_closed);
    return path.pointAt(path.endParam(), point);
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
    return AcDbPolyPath(points3d(*mpVertices), m_closed).pointAt(param, point);
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    return AcDbPolyPath(points3d(*mpVertices), m_closed).paramAtPoint(point, param);
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const {
    return AcDbPolyPath(points3d(*mpVertices), m_closed).distAt(param, dist);
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const {
    return AcDbPolyPath(points3d(*mpVertices), m_closed).paramAtDist(dist, param);
}

Acad::ErrorStatus AcDb3dPolyline::getFirstDeriv(double param, AcGeVector3d& firstDeriv) const {
    return AcDbPolyPath(points3d(*mpVertices), m_closed).derivAt(param, firstDeriv);
}

Acad::ErrorStatus AcDb3dPolyline::getGeomExtents(AcDbExtents& extents) const {
    AcArray<AcGePoint3d> pts = points3d(*mpVertices);
    if (pts.isEmpty())
        return Acad::eNullExtents;
    AcDbExtents e;
    for (int i = 0; i < pts.length(); ++i)
        e.addPoint(pts[i]);
    extents = e;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    acdbTransformOwned(*mpVertices, xform);
    return Acad::eOk;
}

AcRxObject* AcDb3dPolyline::clone() const { return new AcDb3dPolyline(*this); }

void AcDb3dPolyline::getOwnedObjects(AcArray<AcDbObject*>& owned) const {
    mpVertices->getOwned(owned);
}
void AcDb3dPolyline::getSubentities(AcArray<AcDbEntity*>& subents) const {
    subents.append(mpVertices->m_items);
}

Acad::ErrorStatus AcDb3dPolyline::subErase(bool erasing) {
    mpVertices->setErased(erasing);
    return Acad::eOk;
}

// --- AcDb2dPolyline -------------------------------------------------------

namespace {

AcDbBulgePath path2d(const AcDbVertexOwner& owner, bool closed, const AcGeVector3d& normal,
                     double elevation) {
    AcArray<const AcDb2dVertex*> verts;
    owner.live(verts);
    AcArray<AcDbBulgeVertex> bv;
    for (int i = 0; i < verts.length(); ++i) {
        AcGePoint3d p = verts[i]->position();
        bv.append(AcDbBulgeVertex{AcGePoint2d(p.x, p.y), verts[i]->bulge()});
    }
    return AcDbBulgePath(bv, closed, acdbOcsToWcs(normal, elevation));
}

}  // namespace

AcDb2dPolyline::AcDb2dPolyline()
    : mpVertices(new AcDbVertexOwner),
      m_type(AcDb::k2dSimplePoly),
      m_elevation(0),
      m_normal(AcGeVector3d::kZAxis),
      m_closed(false) {}

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, AcGePoint3dArray& vertices, double elevation,
                               Adesk::Boolean closed, double defStartWidth, double defEndWidth,
                               AcGeDoubleArray* bulges)
    : mpVertices(new AcDbVertexOwner),
      m_type(type),
      m_elevation(elevation),
      m_normal(AcGeVector3d::kZAxis),
      m_closed(closed != 0) {
    for (int i = 0; i < vertices.length(); ++i) {
        double bulge = (bulges && i < bulges->length()) ? (*bulges)[i] : 0.0;
        AcDb2dVertex* v = new AcDb2dVertex(vertices[i], bulge, defStartWidth, defEndWidth);
        AcDbObjectId id;
        if (mpVertices->append(this, v, id) != Acad::eOk)
            delete v;
        else
            AcDbObjectAccess::setClosed(v);
    }
}

AcDb2dPolyline::AcDb2dPolyline(const AcDb2dPolyline& src)
    : AcDbCurve(src),
      mpVertices(new AcDbVertexOwner),
      m_type(src.m_type),
      m_elevation(src.m_elevation),
      m_normal(src.m_normal),
      m_closed(src.m_closed) {
    mpVertices->copyFrom(*src.mpVertices, this);
}

AcDb2dPolyline::~AcDb2dPolyline() { delete mpVertices; }

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* pVertex) {
    AcDbObjectId id;
    return appendVertex(id, pVertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& objId, AcDb2dVertex* pVertex) {
    objId = AcDbObjectId::kNull;
    if (pVertex == nullptr)
        return Acad::eNullObjectPointer;
    ACDB_ASSERT_WRITE();
    return mpVertices->append(this, pVertex, objId);
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return mpVertices->newIterator(); }

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
    ACDB_ASSERT_WRITE();
    m_closed = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
    ACDB_ASSERT_WRITE();
    m_closed = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elev) {
    ACDB_ASSERT_WRITE();
    m_elevation = elev;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& normal) {
    ACDB_ASSERT_WRITE();
    return acdbSetNormal(m_normal, normal);
}

AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& vert) const {
    AcGePoint3d p = vert.position();
    return acdbOcsToWcs(m_normal, m_elevation) * AcGePoint3d(p.x, p.y, 0.0);
}

Adesk::Boolean AcDb2dPolyline::isClosed() const { return m_closed ? Adesk::kTrue : Adesk::kFalse; }

Acad::ErrorStatus AcDb2dPolyline::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getEndParam(double& param) const {
    param = path2d(*mpVertices, m_closed, m_normal, m_elevation).endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::getStartPoint(AcGePoint3d& point) const {
    return path2d(*mpVertices, m_closed, m_normal, m_elevation).pointAt(0.0, point);
}

Acad::ErrorStatus AcDb2dPolyline::getEndPoint(AcGePoint3d& point) const {
    AcDbBulgePath path = path2d(*mpVertices, m_closed, m_normal, m_elevation);
    return path.pointAt(path.endParam(), point);
}

Acad::ErrorStatus AcDb2dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
    return path2d(*mpVertices, m_closed, m_normal, m_elevation).pointAt(param, point);
}

Acad::ErrorStatus AcDb2dPolyline::getDistAtParam(double param, double& dist) const {
    return path2d(*mpVertices, m_closed, m_normal, m_elevation).distAt(param, dist);
}

Acad::ErrorStatus AcDb2dPolyline::getParamAtDist(double dist, double& param) const {
    return path2d(*mpVertices, m_closed, m_normal, m_elevation).paramAtDist(dist, param);
}

Acad::ErrorStatus AcDb2dPolyline::getGeomExtents(AcDbExtents& extents) const {
    return path2d(*mpVertices, m_closed, m_normal, m_elevation).getExtents(extents);
}

// The vertices stay in the polyline's plane: only transforms that keep
// the plane's orientation are taken whole; the plane itself moves.
Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    if (!xform.isUniScaledOrtho())
        return Acad::eCannotScaleNonUniformly;
    AcGeVector3d n;
    AcGeMatrix3d toNewOcs = acdbOcsMove(m_normal, m_elevation, xform, n);
    double elevation = 0.0;
    AcArray<AcDb2dVertex*> verts;
    mpVertices->liveMutable(verts);
    for (int i = 0; i < verts.length(); ++i) {
        AcGePoint3d p = verts[i]->position();
        AcGePoint3d q = toNewOcs * AcGePoint3d(p.x, p.y, 0.0);
        elevation = q.z;
        bool old = AcDbObjectAccess::swapWriter(verts[i], true);
        verts[i]->setPosition(AcGePoint3d(q.x, q.y, 0.0));
        if (xform.det() < 0)
            verts[i]->setBulge(-verts[i]->bulge());
        AcDbObjectAccess::swapWriter(verts[i], old);
    }
    if (verts.isEmpty())
        elevation = (toNewOcs * AcGePoint3d::kOrigin).z;
    m_normal = n;
    m_elevation = elevation;
    return Acad::eOk;
}

AcRxObject* AcDb2dPolyline::clone() const { return new AcDb2dPolyline(*this); }

void AcDb2dPolyline::getOwnedObjects(AcArray<AcDbObject*>& owned) const {
    mpVertices->getOwned(owned);
}
void AcDb2dPolyline::getSubentities(AcArray<AcDbEntity*>& subents) const {
    subents.append(mpVertices->m_items);
}

Acad::ErrorStatus AcDb2dPolyline::subErase(bool erasing) {
    mpVertices->setErased(erasing);
    return Acad::eOk;
}
