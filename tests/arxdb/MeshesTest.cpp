// Polyface and polygon meshes: appending vertices and face records, the
// host's statuses for bad indices, and the one vertex iterator.
#include <gtest/gtest.h>

#include "HostTest.h"
#include "dbents.h"
#include "CallSite.h"

namespace {

class Meshes : public HostTest {
protected:
    // A polyface of n vertices on the x axis, in model space, open for write.
    AcDbPolyFaceMesh* newPolyface(int n, AcDbObjectId& id, testsupport::CallSite at = {}) {
        // Failures inside are reported against the caller's site given in at.
        TRACE_CALL_SITE(at);
        AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
        for (int i = 0; i < n; ++i) {
            AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex(AcGePoint3d(i, 0, 0));
            // Vertices are appended before the mesh is in the database; each is closed once the
            // mesh holds it.
            EXPECT_EQ(Acad::eOk, pMesh->appendVertex(v));
            v->close();
        }
        // post returns the id, and the mesh is reopened for write, so the caller gets an open
        // pointer it must close.
        id = post(pMesh);
        AcDbPolyFaceMesh* p = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(p, id, AcDb::kForWrite));
        return p;
    }

    // Appends a face record; closes it when taken, deletes it when refused.
    static Acad::ErrorStatus appendFace(AcDbPolyFaceMesh* pMesh, Adesk::Int16 a, Adesk::Int16 b,
                                        Adesk::Int16 c, Adesk::Int16 d) {
        // If the mesh takes the record it is closed; if refused it is still the caller's and is
        // deleted.
        AcDbFaceRecord* f = new AcDbFaceRecord(a, b, c, d);
        Acad::ErrorStatus es = pMesh->appendFaceRecord(f);
        if (es == Acad::eOk)
            f->close();
        else
            delete f;
        return es;
    }

    // Class names of what the iterator yields, erased objects skipped.
    static std::vector<std::wstring> walk(AcDbObjectIterator* pIter,
                                          testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        std::vector<std::wstring> names;
        // The second argument of step(false, true) skips erased objects; start() positions the
        // iterator first.
        for (pIter->start(); !pIter->done(); pIter->step(false, true)) {
            AcDbObject* p = nullptr;
            EXPECT_EQ(Acad::eOk, acdbOpenAcDbObject(p, pIter->objectId(), AcDb::kForRead));
            names.push_back(p->isA()->name());
            p->close();
        }
        // walk takes ownership of the iterator and deletes it.
        delete pIter;
        return names;
    }
};

TEST_F(Meshes, FaceRecordIndicesAreCheckedAgainstTheVertices) {
    struct Case {
        Adesk::Int16 idx[4];
        Acad::ErrorStatus expected;
    };
    // Indices are 1-based, 0 marks an unused slot and a negative index hides the edge; the size
    // must not exceed the 4 vertices, so 5 and -5 are refused, and so is 0 in the first slot.
    const Case cases[] = {
        {{1, 2, 3, 4}, Acad::eOk},
        {{1, -2, 3, -4}, Acad::eOk},  // negative: the edge is invisible
        {{1, 2, 3, 0}, Acad::eOk},    // a triangle
        {{1, 2, 0, 0}, Acad::eOk},    // an edge, as real DXF files hold
        {{1, 2, 3, 5}, Acad::eInvalidFaceVertexIndex},
        {{1, 2, -5, 4}, Acad::eInvalidFaceVertexIndex},
        {{0, 1, 2, 3}, Acad::eInvalidFaceVertexIndex},
    };
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(4, id);
    int taken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.idx[0] << "," << c.idx[1] << "," << c.idx[2] << "," << c.idx[3]);
        EXPECT_EQ(c.expected, appendFace(pMesh, c.idx[0], c.idx[1], c.idx[2], c.idx[3]));
        // The bool counts as 0 or 1, so taken ends at 4, the number of accepted records.
        taken += c.expected == Acad::eOk;
    }
    EXPECT_EQ(4, pMesh->numVertices());
    EXPECT_EQ(taken, pMesh->numFaces());
    pMesh->close();
}

TEST_F(Meshes, VertexAfterAFaceRecordIsRefused) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(3, id);
    ASSERT_EQ(Acad::eOk, appendFace(pMesh, 1, 2, 3, 0));
    AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex(AcGePoint3d(9, 9, 9));
    // Once a face record is in the mesh no more vertices are taken; the refused vertex stays the
    // caller's to delete.
    EXPECT_EQ(Acad::eVertexAfterFace, pMesh->appendVertex(v));
    delete v;
    EXPECT_EQ(3, pMesh->numVertices());
    pMesh->close();
}

TEST_F(Meshes, SettingAFaceIndexInAMeshIsChecked) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(3, id);
    AcDbFaceRecord* f = new AcDbFaceRecord(1, 2, 3, 0);
    AcDbObjectId faceId;
    ASSERT_EQ(Acad::eOk, pMesh->appendFaceRecord(faceId, f));
    // Slot 3 may not point at vertex 4 when there are 3 vertices; slot 4 does not exist; -3 is in
    // range and hides edge 2.
    EXPECT_EQ(Acad::eInvalidFaceVertexIndex, f->setVertexAt(3, 4));
    EXPECT_EQ(Acad::eInvalidIndex, f->setVertexAt(4, 1));
    EXPECT_EQ(Acad::eOk, f->setVertexAt(2, -3));
    Adesk::Boolean visible = Adesk::kTrue;
    f->isEdgeVisibleAt(2, visible);
    EXPECT_FALSE(visible);
    f->close();
    pMesh->close();
}

TEST_F(Meshes, IteratorYieldsVerticesThenFacesAndSkipsErased) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(3, id);
    ASSERT_EQ(Acad::eOk, appendFace(pMesh, 1, 2, 3, 0));
    ASSERT_EQ(Acad::eOk, appendFace(pMesh, 3, 2, 1, 0));
    pMesh->close();

    const std::vector<std::wstring> all = {L"AcDbPolyFaceMeshVertex", L"AcDbPolyFaceMeshVertex",
                                           L"AcDbPolyFaceMeshVertex", L"AcDbFaceRecord",
                                           L"AcDbFaceRecord"};
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMesh, id, AcDb::kForRead));
    // Vertices come first, then face records, each in the order appended.
    EXPECT_EQ(all, walk(pMesh->vertexIterator()));

    // Erase the first vertex and the last face record.
    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    std::vector<AcDbObjectId> ids;
    // A new iterator already stands on the first object, so this loop needs no start().
    for (; !pIter->done(); pIter->step())
        ids.push_back(pIter->objectId());
    delete pIter;
    // The mesh is open for read; each victim is opened for write on its own and erased.
    for (AcDbObjectId victim : {ids.front(), ids.back()}) {
        AcDbObject* p = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(p, victim, AcDb::kForWrite));
        p->erase();
        p->close();
    }
    EXPECT_EQ((std::vector<std::wstring>{L"AcDbPolyFaceMeshVertex", L"AcDbPolyFaceMeshVertex",
                                         L"AcDbFaceRecord"}),
              walk(pMesh->vertexIterator()));

    // Without skipping, erased objects are still there.
    int count = 0;
    pIter = pMesh->vertexIterator();
    for (pIter->start(); !pIter->done(); pIter->step(false, false))
        ++count;
    delete pIter;
    // 5 objects minus the erased first vertex; the erased last face record is still counted.
    EXPECT_EQ(4, count);  // start() itself skips the erased first vertex
    pMesh->close();
}

TEST_F(Meshes, VerticesOfANewMeshEnterTheDatabaseWithIt) {
    // This mesh is not in a database when its vertex is appended.
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex(AcGePoint3d(1, 2, 3));
    ASSERT_EQ(Acad::eOk, pMesh->appendVertex(v));
    EXPECT_EQ(Acad::eOk, v->close());  // its owner keeps it
    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    ASSERT_FALSE(pIter->done());
    // The vertex has no id until the mesh is posted, but the iterator still gives its pointer
    // through entity().
    EXPECT_TRUE(pIter->objectId().isNull());
    EXPECT_EQ(v, pIter->entity());
    delete pIter;

    // Posting the mesh gives the vertex an id, and the vertex's owner is the mesh.
    AcDbObjectId id = post(pMesh);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMesh, id, AcDb::kForRead));
    pIter = pMesh->vertexIterator();
    AcDbObjectId vid = pIter->objectId();
    delete pIter;
    pMesh->close();
    ASSERT_FALSE(vid.isNull());
    AcDbPolyFaceMeshVertex* pv = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pv, vid, AcDb::kForRead));
    EXPECT_EQ(AcGePoint3d(1, 2, 3), pv->position());
    EXPECT_EQ(id, pv->ownerId());
    pv->close();
}

TEST_F(Meshes, AppendingNeedsTheMeshOpenForWrite) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(2, id);
    pMesh->close();
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMesh, id, AcDb::kForRead));
    AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex;
    // A mesh opened for read refuses appendVertex with eNotOpenForWrite; the refused vertex is
    // deleted here.
    EXPECT_EQ(Acad::eNotOpenForWrite, pMesh->appendVertex(v));
    delete v;
    pMesh->close();
    host().clearFaults();
}

TEST_F(Meshes, PolyfaceHoldsAtMost32767Vertices) {
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    // 32767 is the largest value an Adesk::Int16 face index can hold.
    for (int i = 0; i < 32767; ++i) {
        AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex(AcGePoint3d(i, 0, 0));
        ASSERT_EQ(Acad::eOk, pMesh->appendVertex(v)) << i;
        v->close();
    }
    AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex;
    // The 32768th vertex is refused and the count stays at 32767.
    EXPECT_EQ(Acad::eInvalidMeshVertexIndex, pMesh->appendVertex(v));
    delete v;
    EXPECT_EQ(32767, pMesh->numVertices());
    // 32767 and -16000 both lie within the vertex count, so the record is taken.
    EXPECT_EQ(Acad::eOk, appendFace(pMesh, 1, 32767, -16000, 0));
    // The mesh was never posted, so it is deleted instead of closed.
    delete pMesh;
}

TEST_F(Meshes, PolyfaceHoldsAtMost32767FaceRecords) {
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    for (int i = 0; i < 3; ++i) {
        AcDbPolyFaceMeshVertex* v = new AcDbPolyFaceMeshVertex(AcGePoint3d(i, i % 2, 0));
        ASSERT_EQ(Acad::eOk, pMesh->appendVertex(v));
        v->close();
    }
    for (int i = 0; i < 32767; ++i)
        ASSERT_EQ(Acad::eOk, appendFace(pMesh, 1, 2, 3, 0)) << i;
    // The record after 32767 is refused even though its indices are valid.
    EXPECT_EQ(Acad::eInvalidFaceVertexIndex, appendFace(pMesh, 1, 2, 3, 0));
    EXPECT_EQ(32767, pMesh->numFaces());
    delete pMesh;
}

TEST_F(Meshes, PolygonMeshTakesAtMostMTimesNVertices) {
    AcDbPolygonMesh* pMesh = new AcDbPolygonMesh;
    // An M size of 1 is refused; 2 is accepted.
    EXPECT_EQ(Acad::eInvalidMeshVertexIndex, pMesh->setMSize(1));
    ASSERT_EQ(Acad::eOk, pMesh->setMSize(2));
    ASSERT_EQ(Acad::eOk, pMesh->setNSize(3));
    for (int i = 0; i < 6; ++i) {
        // 2 * 3 = 6 vertices at (i % 3, i / 3): x runs 0 to 2 and y 0 to 1, hence extents up to
        // (2,1,0).
        AcDbPolygonMeshVertex* v = new AcDbPolygonMeshVertex(AcGePoint3d(i % 3, i / 3, 0));
        ASSERT_EQ(Acad::eOk, pMesh->appendVertex(v));
        v->close();
    }
    AcDbPolygonMeshVertex* extra = new AcDbPolygonMeshVertex;
    // A seventh vertex is beyond M * N and is refused.
    EXPECT_EQ(Acad::eInvalidMeshVertexIndex, pMesh->appendVertex(extra));
    delete extra;
    EXPECT_FALSE(pMesh->isMClosed());
    pMesh->makeNClosed();
    EXPECT_TRUE(pMesh->isNClosed());
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, pMesh->getGeomExtents(ext));
    EXPECT_EQ(AcGePoint3d(2, 1, 0), ext.maxPoint());
    pMesh->close();
}

TEST_F(Meshes, PolygonMeshFromPointsIsRowByRow) {
    AcGePoint3dArray pts;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            pts.append(AcGePoint3d(c, r, r * 10 + c));
    AcDbObjectId id =
        post(new AcDbPolygonMesh(AcDb::kSimpleMesh, 3, 2, pts, Adesk::kFalse, Adesk::kTrue));
    AcDbPolygonMesh* pMesh = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMesh, id, AcDb::kForRead));
    EXPECT_EQ(3, pMesh->mSize());
    EXPECT_EQ(2, pMesh->nSize());
    EXPECT_FALSE(pMesh->isMClosed());
    EXPECT_TRUE(pMesh->isNClosed());
    std::vector<double> zs;
    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    for (; !pIter->done(); pIter->step()) {
        AcDbPolygonMeshVertex* v = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenObject(v, pIter->objectId(), AcDb::kForRead));
        zs.push_back(v->position().z);
        v->close();
    }
    delete pIter;
    pMesh->close();
    // Row 0, then row 1, then row 2, each in column order.
    EXPECT_EQ((std::vector<double>{0, 1, 10, 11, 20, 21}), zs);
}

TEST_F(Meshes, ColourAndLayerReachTheVerticesWithDoSubents) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(2, id);
    AcCmColor red;
    red.setColorIndex(1);
    // true passes the colour down to the vertices; the next call changes the mesh alone, so the
    // vertex keeps index 1.
    ASSERT_EQ(Acad::eOk, pMesh->setColor(red, true));
    ASSERT_EQ(Acad::eOk, pMesh->setColorIndex(5, false));  // the mesh only
    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    AcDbObjectId vid = pIter->objectId();
    delete pIter;
    pMesh->close();
    AcDbEntity* v = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(v, vid, AcDb::kForRead));
    EXPECT_EQ(1, v->colorIndex());
    v->close();
}

TEST_F(Meshes, ErasingAMeshErasesItsVertices) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(2, id);
    AcDbObjectIterator* pIter = pMesh->vertexIterator();
    AcDbObjectId vid = pIter->objectId();
    delete pIter;
    // Erasing the mesh also erases its vertices.
    pMesh->erase();
    pMesh->close();
    EXPECT_TRUE(vid.isErased());
}

TEST_F(Meshes, TransformMovesTheVerticesAndCloneCopiesThem) {
    AcDbObjectId id;
    AcDbPolyFaceMesh* pMesh = newPolyface(2, id);
    // Every vertex moves up by 5; the clone then copies the moved vertices, at x 0 and 1.
    ASSERT_EQ(Acad::eOk, pMesh->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))));
    AcDbPolyFaceMesh* pCopy = AcDbPolyFaceMesh::cast(pMesh->clone());
    pMesh->close();
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(2, pCopy->numVertices());
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, pCopy->getGeomExtents(ext));
    EXPECT_EQ(AcGePoint3d(0, 0, 5), ext.minPoint());
    EXPECT_EQ(AcGePoint3d(1, 0, 5), ext.maxPoint());
    pCopy->close();  // deletes the copy and its vertices
}

}  // namespace
