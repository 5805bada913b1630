// Polygon meshes (M x N vertex grids) and polyface meshes (vertices, then
// face records).
#include <cstdlib>

#include "DbVertexOwner.h"
#include "dbents.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMesh, AcDbEntity, 0, 0, 0, POLYLINE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMesh, AcDbEntity, 0, 0, 0, POLYLINE, ACAD)

void acdbTransformOwned(AcDbVertexOwner& owner, const AcGeMatrix3d& xform);

namespace {

// The host's limit on vertices and faces of a polyface mesh, and on each
// dimension of a polygon mesh.
const int kMaxCount = 32767;

template <class VERTEX>
Acad::ErrorStatus vertexExtents(const AcDbVertexOwner& owner, AcDbExtents& extents) {
    AcArray<const VERTEX*> verts;
    owner.live(verts);
    if (verts.isEmpty())
        return Acad::eNullExtents;
    AcDbExtents e;
    for (int i = 0; i < verts.length(); ++i)
        e.addPoint(verts[i]->position());
    extents = e;
    return Acad::eOk;
}

}  // namespace

// --- AcDbPolygonMesh ------------------------------------------------------

AcDbPolygonMesh::AcDbPolygonMesh()
    : mpVertices(new AcDbVertexOwner),
      m_type(AcDb::kSimpleMesh),
      m_M(0),
      m_N(0),
      m_mClosed(Adesk::kFalse),
      m_nClosed(Adesk::kFalse) {}

AcDbPolygonMesh::AcDbPolygonMesh(AcDb::PolyMeshType pType, Adesk::Int16 mSize, Adesk::Int16 nSize,
                                 const AcGePoint3dArray& vertices, Adesk::Boolean m_closed,
                                 Adesk::Boolean nClosed)
    : mpVertices(new AcDbVertexOwner),
      m_type(pType),
      m_M(mSize),
      m_N(nSize),
      m_mClosed(m_closed ? Adesk::kTrue : Adesk::kFalse),
      m_nClosed(nClosed ? Adesk::kTrue : Adesk::kFalse) {
    int count = (mSize > 0 && nSize > 0) ? mSize * nSize : 0;
    for (int i = 0; i < vertices.length() && i < count; ++i) {
        AcDbPolygonMeshVertex* v = new AcDbPolygonMeshVertex(vertices[i]);
        AcDbObjectId id;
        if (mpVertices->append(this, v, id) != Acad::eOk)
            delete v;
        else
            AcDbObjectAccess::setClosed(v);
    }
}

AcDbPolygonMesh::AcDbPolygonMesh(const AcDbPolygonMesh& src)
    : AcDbEntity(src),
      mpVertices(new AcDbVertexOwner),
      m_type(src.m_type),
      m_M(src.m_M),
      m_N(src.m_N),
      m_mClosed(src.m_mClosed),
      m_nClosed(src.m_nClosed) {
    mpVertices->copyFrom(*src.mpVertices, this);
}

AcDbPolygonMesh::~AcDbPolygonMesh() { delete mpVertices; }

Acad::ErrorStatus AcDbPolygonMesh::setPolyMeshType(AcDb::PolyMeshType type) {
    ACDB_ASSERT_WRITE();
    m_type = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::setMSize(Adesk::Int16 mSize) {
    ACDB_ASSERT_WRITE();
    if (mSize < 2)
        return Acad::eInvalidMeshVertexIndex;
    m_M = mSize;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolygonMesh::setNSize(Adesk::Int16 nSize) {
    ACDB_ASSERT_WRITE();
    if (nSize < 2)
        return Acad::eInvalidMeshVertexIndex;
    m_N = nSize;
    return Acad::eOk;
}

#define MESH_FLAG(FN, MEMBER, VALUE)          \
    Acad::ErrorStatus AcDbPolygonMesh::FN() { \
        ACDB_ASSERT_WRITE();                  \
        MEMBER = VALUE;                       \
        return Acad::eOk;                     \
    }
MESH_FLAG(makeMClosed, m_mClosed, Adesk::kTrue)
MESH_FLAG(makeMOpen, m_mClosed, Adesk::kFalse)
MESH_FLAG(makeNClosed, m_nClosed, Adesk::kTrue)
MESH_FLAG(makeNOpen, m_nClosed, Adesk::kFalse)

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbPolygonMeshVertex* pVertex) {
    AcDbObjectId id;
    return appendVertex(id, pVertex);
}

Acad::ErrorStatus AcDbPolygonMesh::appendVertex(AcDbObjectId& objId,
                                                AcDbPolygonMeshVertex* pVertex) {
    objId = AcDbObjectId::kNull;
    if (pVertex == nullptr)
        return Acad::eNullObjectPointer;
    ACDB_ASSERT_WRITE();
    if (mpVertices->m_items.length() >= static_cast<int>(m_M) * static_cast<int>(m_N))
        return Acad::eInvalidMeshVertexIndex;
    return mpVertices->append(this, pVertex, objId);
}

AcDbObjectIterator* AcDbPolygonMesh::vertexIterator() const { return mpVertices->newIterator(); }

Acad::ErrorStatus AcDbPolygonMesh::getGeomExtents(AcDbExtents& extents) const {
    return vertexExtents<AcDbPolygonMeshVertex>(*mpVertices, extents);
}

Acad::ErrorStatus AcDbPolygonMesh::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    acdbTransformOwned(*mpVertices, xform);
    return Acad::eOk;
}

AcRxObject* AcDbPolygonMesh::clone() const { return new AcDbPolygonMesh(*this); }
void AcDbPolygonMesh::getOwnedObjects(AcArray<AcDbObject*>& owned) const {
    mpVertices->getOwned(owned);
}
void AcDbPolygonMesh::getSubentities(AcArray<AcDbEntity*>& subents) const {
    subents.append(mpVertices->m_items);
}

Acad::ErrorStatus AcDbPolygonMesh::subErase(bool erasing) {
    mpVertices->setErased(erasing);
    return Acad::eOk;
}

// --- AcDbPolyFaceMesh -----------------------------------------------------

int AcDbObjectAccess::polyfaceVertexCount(const AcDbPolyFaceMesh* pMesh) {
    return pMesh->m_numVertices;
}

AcDbPolyFaceMesh::AcDbPolyFaceMesh() : mpVertices(new AcDbVertexOwner), m_numVertices(0) {}

AcDbPolyFaceMesh::AcDbPolyFaceMesh(const AcDbPolyFaceMesh& src)
    : AcDbEntity(src), mpVertices(new AcDbVertexOwner), m_numVertices(0) {
    mpVertices->copyFrom(*src.mpVertices, this);
    for (int i = 0; i < mpVertices->m_items.length(); ++i)
        if (AcDbPolyFaceMeshVertex::cast(mpVertices->m_items[i]) != nullptr)
            ++m_numVertices;
}

AcDbPolyFaceMesh::~AcDbPolyFaceMesh() { delete mpVertices; }

Adesk::Int16 AcDbPolyFaceMesh::numVertices() const {
    AcArray<const AcDbPolyFaceMeshVertex*> verts;
    mpVertices->live(verts);
    return static_cast<Adesk::Int16>(verts.length());
}

Adesk::Int16 AcDbPolyFaceMesh::numFaces() const {
    AcArray<const AcDbFaceRecord*> faces;
    mpVertices->live(faces);
    return static_cast<Adesk::Int16>(faces.length());
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbPolyFaceMeshVertex* pVertex) {
    AcDbObjectId id;
    return appendVertex(id, pVertex);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendVertex(AcDbObjectId& objId,
                                                 AcDbPolyFaceMeshVertex* pVertex) {
    objId = AcDbObjectId::kNull;
    if (pVertex == nullptr)
        return Acad::eNullObjectPointer;
    ACDB_ASSERT_WRITE();
    // Counted as appended, so that building a large mesh stays linear.
    if (mpVertices->m_items.length() > m_numVertices)
        return Acad::eVertexAfterFace;
    // The host's polyface limit: 16-bit face indices.
    if (m_numVertices >= kMaxCount)
        return Acad::eInvalidMeshVertexIndex;
    Acad::ErrorStatus es = mpVertices->append(this, pVertex, objId);
    if (es == Acad::eOk)
        ++m_numVertices;
    return es;
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbFaceRecord* pFaceRec) {
    AcDbObjectId id;
    return appendFaceRecord(id, pFaceRec);
}

Acad::ErrorStatus AcDbPolyFaceMesh::appendFaceRecord(AcDbObjectId& objId,
                                                     AcDbFaceRecord* pFaceRec) {
    objId = AcDbObjectId::kNull;
    if (pFaceRec == nullptr)
        return Acad::eNullObjectPointer;
    ACDB_ASSERT_WRITE();
    const int nv = m_numVertices;
    for (int c = 0; c < 4; ++c) {
        Adesk::Int16 idx = 0;
        pFaceRec->getVertexAt(c, idx);
        if (std::abs(static_cast<int>(idx)) > nv || (c == 0 && idx == 0))
            return Acad::eInvalidFaceVertexIndex;
    }
    if (mpVertices->m_items.length() - m_numVertices >= kMaxCount)
        return Acad::eInvalidFaceVertexIndex;
    return mpVertices->append(this, pFaceRec, objId);
}

AcDbObjectIterator* AcDbPolyFaceMesh::vertexIterator() const { return mpVertices->newIterator(); }

Acad::ErrorStatus AcDbPolyFaceMesh::getGeomExtents(AcDbExtents& extents) const {
    return vertexExtents<AcDbPolyFaceMeshVertex>(*mpVertices, extents);
}

Acad::ErrorStatus AcDbPolyFaceMesh::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    acdbTransformOwned(*mpVertices, xform);
    return Acad::eOk;
}

AcRxObject* AcDbPolyFaceMesh::clone() const { return new AcDbPolyFaceMesh(*this); }
void AcDbPolyFaceMesh::getOwnedObjects(AcArray<AcDbObject*>& owned) const {
    mpVertices->getOwned(owned);
}
void AcDbPolyFaceMesh::getSubentities(AcArray<AcDbEntity*>& subents) const {
    subents.append(mpVertices->m_items);
}

Acad::ErrorStatus AcDbPolyFaceMesh::subErase(bool erasing) {
    mpVertices->setErased(erasing);
    return Acad::eOk;
}
