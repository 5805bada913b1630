// The vertex objects of polylines and meshes, and polyface face records.
#include <cstdlib>

#include "DbInternal.h"
#include "dbents.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbVertex, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDb2dVertex, AcDbVertex, 0, 0, 0, VERTEX, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbVertex, 0, 0, 0, VERTEX, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbPolygonMeshVertex, AcDbVertex, 0, 0, 0, VERTEX, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbPolyFaceMeshVertex, AcDbVertex, 0, 0, 0, VERTEX, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbFaceRecord, AcDbVertex, 0, 0, 0, VERTEX, ACAD)

namespace {

Acad::ErrorStatus pointExtents(const AcGePoint3d& p, AcDbExtents& extents) {
    AcDbExtents e;
    e.addPoint(p);
    extents = e;
    return Acad::eOk;
}

}  // namespace

AcDbVertex::AcDbVertex() {}
AcDbVertex::~AcDbVertex() {}

// --- AcDb2dVertex ---------------------------------------------------------

AcDb2dVertex::AcDb2dVertex() : m_bulge(0), m_startWidth(0), m_endWidth(0) {}
AcDb2dVertex::AcDb2dVertex(const AcGePoint3d& position, double bulge, double startWidth,
                           double endWidth, double)
    : m_position(position), m_bulge(bulge), m_startWidth(startWidth), m_endWidth(endWidth) {}
AcDb2dVertex::~AcDb2dVertex() {}

Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& pt) {
    ACDB_ASSERT_WRITE();
    m_position = pt;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setBulge(double newVal) {
    ACDB_ASSERT_WRITE();
    m_bulge = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setStartWidth(double newVal) {
    ACDB_ASSERT_WRITE();
    m_startWidth = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::setEndWidth(double newVal) {
    ACDB_ASSERT_WRITE();
    m_endWidth = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dVertex::getGeomExtents(AcDbExtents& extents) const {
    return pointExtents(m_position, extents);
}

Acad::ErrorStatus AcDb2dVertex::transformBy(const AcGeMatrix3d& xform) {
    ACDB_ASSERT_WRITE();
    m_position.transformBy(xform);
    return Acad::eOk;
}

AcRxObject* AcDb2dVertex::clone() const { return new AcDb2dVertex(*this); }

// --- 3D polyline, polygon mesh and polyface mesh vertices -----------------

#define POSITION_VERTEX(CLASS, INIT)                                      \
    CLASS::CLASS() INIT {}                                                \
    CLASS::~CLASS() {}                                                    \
    Acad::ErrorStatus CLASS::setPosition(const AcGePoint3d& pt) {         \
        ACDB_ASSERT_WRITE();                                              \
        m_position = pt;                                                  \
        return Acad::eOk;                                                 \
    }                                                                     \
    Acad::ErrorStatus CLASS::getGeomExtents(AcDbExtents& extents) const { \
        return pointExtents(m_position, extents);                         \
    }                                                                     \
    Acad::ErrorStatus CLASS::transformBy(const AcGeMatrix3d& xform) {     \
        ACDB_ASSERT_WRITE();                                              \
        m_position.transformBy(xform);                                    \
        return Acad::eOk;                                                 \
    }                                                                     \
    AcRxObject* CLASS::clone() const { return new CLASS(*this); }

POSITION_VERTEX(AcDb3dPolylineVertex, : m_type(AcDb::k3dSimpleVertex))
POSITION_VERTEX(AcDbPolygonMeshVertex, : m_type(AcDb::k3dSimpleVertex))
POSITION_VERTEX(AcDbPolyFaceMeshVertex, )

AcDb3dPolylineVertex::AcDb3dPolylineVertex(const AcGePoint3d& position)
    : m_position(position), m_type(AcDb::k3dSimpleVertex) {}
AcDbPolygonMeshVertex::AcDbPolygonMeshVertex(const AcGePoint3d& position)
    : m_position(position), m_type(AcDb::k3dSimpleVertex) {}
AcDbPolyFaceMeshVertex::AcDbPolyFaceMeshVertex(const AcGePoint3d& position)
    : m_position(position) {}

// --- AcDbFaceRecord -------------------------------------------------------

AcDbFaceRecord::AcDbFaceRecord() : m_indices{0, 0, 0, 0} {}
AcDbFaceRecord::AcDbFaceRecord(Adesk::Int16 vtx0, Adesk::Int16 vtx1, Adesk::Int16 vtx2,
                               Adesk::Int16 vtx3)
    : m_indices{vtx0, vtx1, vtx2, vtx3} {}
AcDbFaceRecord::~AcDbFaceRecord() {}

Acad::ErrorStatus AcDbFaceRecord::getVertexAt(int cornerIndex, Adesk::Int16& vtxIndex) const {
    if (cornerIndex < 0 || cornerIndex > 3)
        return Acad::eInvalidIndex;
    vtxIndex = m_indices[cornerIndex];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::setVertexAt(int cornerIndex, Adesk::Int16 vtxIndex) {
    ACDB_ASSERT_WRITE();
    if (cornerIndex < 0 || cornerIndex > 3)
        return Acad::eInvalidIndex;
    // In a mesh, the index must name one of its vertices.
    AcDbObject* pOwner = AcDbObjectAccess::pendingOwner(this);
    if (pOwner == nullptr)
        pOwner = acdbPeekObject(ownerId());
    AcDbPolyFaceMesh* pMesh = AcDbPolyFaceMesh::cast(pOwner);
    if (pMesh != nullptr) {
        int limit = AcDbObjectAccess::polyfaceVertexCount(pMesh);
        if (std::abs(static_cast<int>(vtxIndex)) > limit || (cornerIndex == 0 && vtxIndex == 0))
            return Acad::eInvalidFaceVertexIndex;
    }
    m_indices[cornerIndex] = vtxIndex;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::isEdgeVisibleAt(int edgeIndex, Adesk::Boolean& visible) const {
    if (edgeIndex < 0 || edgeIndex > 3)
        return Acad::eInvalidIndex;
    visible = m_indices[edgeIndex] >= 0 ? Adesk::kTrue : Adesk::kFalse;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::makeEdgeVisibleAt(int edgeIndex) {
    ACDB_ASSERT_WRITE();
    if (edgeIndex < 0 || edgeIndex > 3)
        return Acad::eInvalidIndex;
    if (m_indices[edgeIndex] < 0)
        m_indices[edgeIndex] = static_cast<Adesk::Int16>(-m_indices[edgeIndex]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFaceRecord::makeEdgeInvisibleAt(int edgeIndex) {
    ACDB_ASSERT_WRITE();
    if (edgeIndex < 0 || edgeIndex > 3)
        return Acad::eInvalidIndex;
    if (m_indices[edgeIndex] > 0)
        m_indices[edgeIndex] = static_cast<Adesk::Int16>(-m_indices[edgeIndex]);
    return Acad::eOk;
}

AcRxObject* AcDbFaceRecord::clone() const { return new AcDbFaceRecord(*this); }
