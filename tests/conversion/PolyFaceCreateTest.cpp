// The polyface setter fills a host polyface from an ON_Mesh; the creator adds
// it to the drawing, or falls back to 3D faces over the host's limit.
#include "ConversionFixture.h"

#include <acutads.h>

#include <cwchar>

namespace {

class PolyFaceCreateTest : public ConversionTest {
protected:
    // A quad over vertices 0..3 and a triangle over 1, 2, 4.
    static ON_Mesh QuadAndTriangle() {
        ON_Mesh mesh;
        mesh.SetVertex(0, ON_3dPoint(0, 0, 0));
        mesh.SetVertex(1, ON_3dPoint(2, 0, 0));
        mesh.SetVertex(2, ON_3dPoint(2, 2, 0.5));
        mesh.SetVertex(3, ON_3dPoint(0, 2, 0));
        mesh.SetVertex(4, ON_3dPoint(3, 1, 1));
        mesh.SetQuad(0, 0, 1, 2, 3);
        mesh.SetTriangle(1, 1, 4, 2);
        return mesh;
    }

    // Vertex positions and face records of a polyface that no drawing holds
    // yet, in iterator order.
    static void Contents(const AcDbPolyFaceMesh* pMesh, std::vector<AcGePoint3d>& vertices,
                         std::vector<std::vector<int>>& records) {
        AcDbObjectIterator* pIter = pMesh->vertexIterator();
        for (pIter->start(); !pIter->done(); pIter->step()) {
            AcDbEntity* pItem = pIter->entity();
            if (AcDbPolyFaceMeshVertex* pVertex = AcDbPolyFaceMeshVertex::cast(pItem))
                vertices.push_back(pVertex->position());
            if (AcDbFaceRecord* pRecord = AcDbFaceRecord::cast(pItem)) {
                std::vector<int> r(4);
                for (Adesk::UInt16 k = 0; k < 4; k++) {
                    Adesk::Int16 n = 0;
                    pRecord->getVertexAt(k, n);
                    r[k] = n;
                }
                records.push_back(r);
            }
        }
        delete pIter;
    }

    static AcCmColor Green() {
        AcCmColor color;
        color.setColorIndex(3);
        return color;
    }
};

TEST_F(PolyFaceCreateTest, SetterAppendsVerticesThenOneBasedRecords) {
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    Acad::ErrorStatus es = Acad::eInvalidInput;
    ASSERT_EQ(AcadOnConvert::SetAcDbPolyFaceMesh(QuadAndTriangle(), pMesh, es), 1);
    EXPECT_EQ(es, Acad::eOk);
    std::vector<AcGePoint3d> vertices;
    std::vector<std::vector<int>> records;
    Contents(pMesh, vertices, records);
    ASSERT_EQ(vertices.size(), 5u);
    EXPECT_EQ(vertices[2], AcGePoint3d(2, 2, 0.5));
    EXPECT_EQ(vertices[4], AcGePoint3d(3, 1, 1));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(records[1], (std::vector<int>{2, 5, 3, 0}));  // a triangle ends in 0
    EXPECT_TRUE(pMesh->objectId().isNull());                // neither added nor closed
    delete pMesh;
}

// A face that names a vertex the mesh does not have is refused before it
// can reach the host as some other vertex; what came before stays.
TEST_F(PolyFaceCreateTest, SetterRefusesFaceOutsideTheVertices) {
    struct Case {
        const char* name;
        int vi[4];
    };
    const Case cases[] = {
        {"past the last vertex", {0, 1, 7, 7}},
        {"negative", {0, 1, 2, -3}},
        {"beyond 16 bits", {0, 1, 65536 + 2, 3}},
    };
    for (const Case& c : cases) {
        ON_Mesh mesh = QuadAndTriangle();
        mesh.m_F[1].vi[0] = c.vi[0];
        mesh.m_F[1].vi[1] = c.vi[1];
        mesh.m_F[1].vi[2] = c.vi[2];
        mesh.m_F[1].vi[3] = c.vi[3];
        AcadOnConvert::SetError(L"before");
        AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
        Acad::ErrorStatus es = Acad::eOk;
        EXPECT_EQ(AcadOnConvert::SetAcDbPolyFaceMesh(mesh, pMesh, es), 0) << c.name;
        EXPECT_EQ(es, Acad::eInvalidFaceVertexIndex) << c.name;
        EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid Face Vertex Index")) << c.name;
        std::vector<AcGePoint3d> vertices;
        std::vector<std::vector<int>> records;
        Contents(pMesh, vertices, records);
        EXPECT_EQ(vertices.size(), 5u) << c.name;
        EXPECT_EQ(records.size(), 1u) << c.name;
        delete pMesh;
    }
}

// The host refuses a vertex after a face record: the setter stops at the
// first refusal with the host's own status and text, appending nothing more.
TEST_F(PolyFaceCreateTest, SetterStopsAtTheFirstRefusedVertex) {
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    ASSERT_EQ(AcadUtils::AddPolyFaceVertex(pMesh, AcGePoint3d(0, 0, 0)), Acad::eOk);
    ASSERT_EQ(AcadUtils::AddPolyFaceVertex(pMesh, AcGePoint3d(1, 0, 0)), Acad::eOk);
    ASSERT_EQ(AcadUtils::AddPolyFaceVertex(pMesh, AcGePoint3d(0, 1, 0)), Acad::eOk);
    ASSERT_EQ(AcadUtils::AddPolyFaceFace(pMesh, 1, 2, 3, 0), Acad::eOk);
    AcadOnConvert::SetError(L"before");
    Acad::ErrorStatus es = Acad::eOk;
    EXPECT_EQ(AcadOnConvert::SetAcDbPolyFaceMesh(QuadAndTriangle(), pMesh, es), 0);
    EXPECT_EQ(es, Acad::eVertexAfterFace);
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Vertex After Face"));
    std::vector<AcGePoint3d> vertices;
    std::vector<std::vector<int>> records;
    Contents(pMesh, vertices, records);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(records.size(), 1u);
    delete pMesh;
}

TEST_F(PolyFaceCreateTest, ShortFormGivesTheSameResult) {
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    EXPECT_EQ(AcadOnConvert::SetAcDbPolyFaceMesh(QuadAndTriangle(), pMesh), 1);
    EXPECT_EQ(pMesh->numFaces(), 2);
    delete pMesh;
    EXPECT_EQ(AcadOnConvert::SetAcDbPolyFaceMesh(QuadAndTriangle(), nullptr), 0);
}

TEST_F(PolyFaceCreateTest, CreatorAddsOnePolyFaceOnTheLayerInTheColour) {
    ASSERT_EQ(AcadOnConvert::AddAcDbPolyFaceMesh(QuadAndTriangle(), TRUE, L"Mesh", Green()), 1);
    const std::vector<AcDbObjectId> ids = ModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    With<AcDbPolyFaceMesh>(ids[0], [](AcDbPolyFaceMesh* pMesh) {
        EXPECT_EQ(pMesh->numVertices(), 5);
        EXPECT_EQ(pMesh->numFaces(), 2);
        EXPECT_EQ(pMesh->colorIndex(), 3);
        ACHAR* pszLayer = pMesh->layer();
        EXPECT_STREQ(pszLayer, L"Mesh");
        acutDelString(pszLayer);
    });
    EXPECT_TRUE(host().uiLog().empty());
}

// Over 32,767 vertices the host refuses the polyface: the mesh comes as 3D
// faces instead, with the limit's message when asked for.
TEST_F(PolyFaceCreateTest, OverTheLimitTheMeshComesAsFaces) {
    ON_Mesh mesh;
    const int nVertices = 32770;
    for (int i = 0; i < nVertices; i++)
        mesh.SetVertex(i, ON_3dPoint(i % 200, i / 200, 0));
    mesh.SetTriangle(0, 0, 1, 200);
    mesh.SetQuad(1, nVertices - 202, nVertices - 201, nVertices - 1, nVertices - 2);
    for (BOOL bShow : {TRUE, FALSE}) {
        SCOPED_TRACE(bShow ? "with message" : "silent");
        acdbHostResetDatabase();
        host().clearUiLog();
        ASSERT_EQ(AcadOnConvert::AddAcDbPolyFaceMesh(mesh, bShow, L"", Green()), 1);
        EXPECT_EQ(ModelSpaceClasses(), (std::vector<std::wstring>{L"AcDbFace", L"AcDbFace"}));
        EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid Mesh Vertex Index"));
        const auto& log = host().uiLog();
        if (!bShow) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, AcHost::UiKind::Message);
        EXPECT_EQ(log[0].caption, L"AutoCAD limitation");
        EXPECT_EQ(
            log[0].text,
            L"The mesh contains 32770 vertices and 2 faces.\n\n"
            L"AutoCAD does not allow a PolyFace Mesh to contain more than 32,767 vertices and/or faces. Due to this AutoCAD limitation the mesh will be created as a set of 3D Faces and not a single PolyFace Mesh.");
        const std::vector<AcDbObjectId> ids = ModelSpace();
        With<AcDbFace>(ids[1], [&](AcDbFace* pFace) {
            AcGePoint3d p;
            pFace->getVertexAt(2, p);
            EXPECT_EQ(p, AcGePoint3d((nVertices - 1) % 200, (nVertices - 1) / 200, 0));
        });
    }
}

TEST_F(PolyFaceCreateTest, BadFaceIndexFallsBackToFacesThatCanBeMade) {
    ON_Mesh mesh = QuadAndTriangle();
    mesh.m_F[1].vi[1] = 9;
    ASSERT_EQ(AcadOnConvert::AddAcDbPolyFaceMesh(mesh, FALSE, L"", Green()), 1);
    EXPECT_EQ(ModelSpaceClasses(), (std::vector<std::wstring>{L"AcDbFace"}));
}

TEST_F(PolyFaceCreateTest, FacesRepeatATrianglesThirdCorner) {
    ASSERT_EQ(AcadOnConvert::AddMeshAsFaces(QuadAndTriangle(), L"Faces", Green()), 1);
    const std::vector<AcDbObjectId> ids = ModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    const AcGePoint3d quad[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0.5}, {0, 2, 0}};
    const AcGePoint3d tri[4] = {{2, 0, 0}, {3, 1, 1}, {2, 2, 0.5}, {2, 2, 0.5}};
    for (int f = 0; f < 2; f++) {
        With<AcDbFace>(ids[f], [&](AcDbFace* pFace) {
            for (Adesk::UInt16 k = 0; k < 4; k++) {
                AcGePoint3d p;
                pFace->getVertexAt(k, p);
                EXPECT_EQ(p, f == 0 ? quad[k] : tri[k]) << "face " << f << " corner " << k;
            }
            EXPECT_EQ(pFace->colorIndex(), 3);
        });
    }
}

// An entity the drawing does not take (here: a layer name the host refuses)
// is neither left in model space nor leaked; the creators still give 1.
TEST_F(PolyFaceCreateTest, RefusedEntitiesAreNotLeftBehind) {
    ON_3dPointArray points;
    points.Append(ON_3dPoint(1, 2, 3));
    EXPECT_EQ(AcadOnConvert::AddAcDbPolyFaceMesh(QuadAndTriangle(), TRUE, L"bad<name", Green()), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshAsFaces(QuadAndTriangle(), L"bad<name", Green()), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbPoints(points, L"bad<name", Green()), 1);
    EXPECT_TRUE(ModelSpace().empty());
}

TEST_F(PolyFaceCreateTest, WalkersCallTheCreatorForEachElement) {
    ON_ClassArray<ON_Mesh> meshes;
    ON_3dPointArray points;
    EXPECT_EQ(AcadOnConvert::AddAcDbPolyFaceMeshes(meshes, TRUE, L"", Green()), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesAsFaces(meshes, L"", Green()), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbPoints(points, L"", Green()), 1);
    EXPECT_TRUE(ModelSpace().empty());

    meshes.Append(QuadAndTriangle());
    meshes.Append(QuadAndTriangle());
    points.Append(ON_3dPoint(1, 2, 3));
    points.Append(ON_3dPoint(4, 5, 6));
    EXPECT_EQ(AcadOnConvert::AddAcDbPolyFaceMeshes(meshes, TRUE, L"", Green()), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesAsFaces(meshes, L"", Green()), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbPoints(points, L"", Green()), 1);
    EXPECT_EQ(ModelSpaceClasses(),
              (std::vector<std::wstring>{L"AcDbPolyFaceMesh", L"AcDbPolyFaceMesh", L"AcDbFace",
                                         L"AcDbFace", L"AcDbFace", L"AcDbFace", L"AcDbPoint",
                                         L"AcDbPoint"}));
    const std::vector<AcDbObjectId> ids = ModelSpace();
    With<AcDbPoint>(ids[7],
                    [](AcDbPoint* pPoint) { EXPECT_EQ(pPoint->position(), AcGePoint3d(4, 5, 6)); });
}

}  // namespace
