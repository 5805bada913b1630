// The mesh readers turn faces, 2D solids, polyface and polygon meshes of
// the drawing into one ON_Mesh each.
#include "ConversionFixture.h"
#include "CallSite.h"

#include <dbsol3d.h>

namespace {

using MeshReaderTest = ConversionTest;

TEST_F(MeshReaderTest, FaceIsTriangleOnlyWhenLastTwoCornersMeet) {
    // The equal-point tolerance of the global geometry context decides whether two corners meet.
    const double tol = AcGeContext::gTol.equalPoint();
    struct Case {
        const char* name;
        AcGePoint3d p[4];
        bool triangle;
    };
    // Only the third and fourth corners are compared. When the first two meet, the face still
    // gives four corners. A fourth corner offset by tol/4 counts as meeting, so it gives a
    // triangle.
    const Case cases[] = {
        {"four corners", {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {0, 3, 1}}, false},
        {"fourth on third", {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {4, 3, 1}}, true},
        {"fourth on third within tolerance",
         {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {4, 3 + tol / 4, 1}},
         true},
        {"first two corners meet", {{0, 0, 0}, {0, 0, 0}, {4, 3, 1}, {0, 3, 1}}, false},
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = Add(new AcDbFace(c.p[0], c.p[1], c.p[2], c.p[3]));
        // The face count must be exactly 1, so the reader replaces what the mesh held instead of
        // adding to it.
        ON_Mesh mesh = Sentinel();
        ASSERT_EQ(Read<AcDbFace>(id, mesh, AcadOnConvert::AcDbFaceToMesh), 1) << c.name;
        ASSERT_EQ(mesh.FaceCount(), 1) << c.name;
        const std::vector<ON_3dPoint> corners = Corners(mesh, 0);
        ASSERT_EQ(corners.size(), c.triangle ? 3u : 4u) << c.name;
        for (size_t k = 0; k < corners.size(); k++)
            EXPECT_EQ(corners[k], F(c.p[k])) << c.name << " corner " << k;
    }
}

TEST_F(MeshReaderTest, SolidRunsRoundCorners0132) {
    // For a 2D solid, the third and fourth points lie across from each other. Taken as 0,1,3,2,
    // they give (0,0), (4,0), (4,3), (0,3), which runs around the rectangle.
    const AcGePoint3d p[4] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}};
    ON_Mesh mesh;
    ASSERT_EQ(Read<AcDbSolid>(Add(new AcDbSolid(p[0], p[1], p[2], p[3])), mesh,
                              AcadOnConvert::AcDbSolidToMesh),
              1);
    ASSERT_EQ(mesh.QuadCount(), 1);
    const std::vector<ON_3dPoint> corners = Corners(mesh, 0);
    const int order[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(corners[k], F(p[order[k]])) << "corner " << k;

    // Reads a three-point solid into the same mesh. The mesh then holds only this one triangle, so
    // the earlier quad was replaced.
    ASSERT_EQ(
        Read<AcDbSolid>(Add(new AcDbSolid(p[0], p[1], p[2])), mesh, AcadOnConvert::AcDbSolidToMesh),
        1);
    ASSERT_EQ(mesh.FaceCount(), 1);
    ASSERT_EQ(mesh.TriangleCount(), 1);
    const std::vector<ON_3dPoint> tri = Corners(mesh, 0);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(tri[k], F(p[k]));
}

// Corners of the unit cube's bottom and top, drawing numbers 1..8.
std::vector<AcGePoint3d> CubePoints() {
    // Index k holds drawing vertex k+1. Vertices 1–4 are the bottom at z=0 and 5–8 are the top at
    // z=1, in the same turn.
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}

TEST_F(MeshReaderTest, PolyFaceRecordsBecomeFaces) {
    struct Case {
        const char* name;
        Record record;
        int expect[4];  // mesh vertices; a triangle repeats the third
    };
    // Drawing numbers are 1-based. A minus sign marks a hidden edge but names the same vertex, and
    // 0 means there is no fourth corner. For example, {1,-2,3,-4} gives mesh vertices 0,1,2,3.
    const Case cases[] = {
        {"triangle", {{1, 2, 3, 0}}, {0, 1, 2, 2}},
        {"quad with hidden edges", {{1, -2, 3, -4}}, {0, 1, 2, 3}},
        {"quad", {{1, 2, 3, 4}}, {0, 1, 2, 3}},
        {"triangle with hidden edges", {{-1, -2, -3, 0}}, {0, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        // The other faces use every vertex, so none is culled.
        const AcDbObjectId id =
            AddPolyFace(CubePoints(), {c.record, {{5, 6, 7, 8}}, {{1, 4, 8, 0}}});
        ON_Mesh mesh;
        ASSERT_EQ(Read<AcDbPolyFaceMesh>(id, mesh, AcadOnConvert::AcDbPolyFaceMeshToMesh), 1)
            << c.name;
        ASSERT_EQ(mesh.FaceCount(), 3) << c.name;
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(mesh.m_F[0].vi[k], c.expect[k]) << c.name << " corner " << k;
        // Vertex n of the drawing is vertex n - 1 of the mesh.
        ASSERT_EQ(mesh.VertexCount(), 8) << c.name;
        const std::vector<AcGePoint3d> points = CubePoints();
        for (int v = 0; v < 8; v++)
            EXPECT_EQ(ON_3dPoint(mesh.m_V[v]), F(points[v])) << c.name;
    }
}

TEST_F(MeshReaderTest, PolyFaceDropsUnusedVertices) {
    // Vertex 2 of the drawing belongs to no face.
    const AcDbObjectId id = AddPolyFace(CubePoints(), {{{1, 3, 4, 0}}, {{5, 6, 7, 8}}});
    ON_Mesh mesh;
    ASSERT_EQ(Read<AcDbPolyFaceMesh>(id, mesh, AcadOnConvert::AcDbPolyFaceMeshToMesh), 1);
    ASSERT_EQ(mesh.VertexCount(), 7);
    const std::vector<AcGePoint3d> points = CubePoints();
    EXPECT_EQ(Corners(mesh, 0),
              (std::vector<ON_3dPoint>{F(points[0]), F(points[2]), F(points[3])}));
    EXPECT_EQ(Corners(mesh, 1),
              (std::vector<ON_3dPoint>{F(points[4]), F(points[5]), F(points[6]), F(points[7])}));
    EXPECT_TRUE(mesh.IsValid());
}

// Erasing a polyface's last vertex leaves the face records that name it
// pointing outside the vertices (the host refuses such records on append).
void EraseItem(const AcDbObjectId& itemId, testsupport::CallSite at = {}) {
    // The item is opened for write, erased and closed. A failed open stops the calling test.
    TRACE_CALL_SITE(at);
    AcDbObject* pItem = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(pItem, itemId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(pItem->erase(), Acad::eOk);
    pItem->close();
}

TEST_F(MeshReaderTest, PolyFaceRecordsOutsideTheVerticesAreDropped) {
    const AcDbObjectId id =
        AddPolyFace(CubePoints(), {{{1, 2, 3, 4}}, {{5, 6, 7, -8}}, {{1, 2, 6, 5}}});
    // Item 7 is the eighth vertex, drawing number 8. The record {5,6,7,-8} now names a vertex that
    // is gone, so only faces 1 and 3 remain.
    EraseItem(Items<AcDbPolyFaceMesh>(id)[7]);

    ON_Mesh mesh;
    ASSERT_EQ(Read<AcDbPolyFaceMesh>(id, mesh, AcadOnConvert::AcDbPolyFaceMeshToMesh), 1);
    ASSERT_EQ(mesh.FaceCount(), 2);
    const std::vector<AcGePoint3d> p = CubePoints();
    // The faces keep their record order: the bottom face, then the side face 1,2,6,5.
    EXPECT_EQ(Corners(mesh, 0), (std::vector<ON_3dPoint>{F(p[0]), F(p[1]), F(p[2]), F(p[3])}));
    EXPECT_EQ(Corners(mesh, 1), (std::vector<ON_3dPoint>{F(p[0]), F(p[1]), F(p[5]), F(p[4])}));
    EXPECT_EQ(mesh.VertexCount(), 6);  // vertex 7 was used only by the dropped face
    EXPECT_TRUE(mesh.IsValid());
}

TEST_F(MeshReaderTest, PolyFaceWithNoGoodFaceIsRefused) {
    // Both records name vertex 8. Once it is erased, no face is left.
    const AcDbObjectId id = AddPolyFace(CubePoints(), {{{1, 2, 8, 0}}, {{8, 3, 4, 0}}});
    EraseItem(Items<AcDbPolyFaceMesh>(id)[7]);
    // The error text is cleared first, so "Invalid mesh" can only come from this read.
    AcadOnConvert::SetError(L"");
    ON_Mesh mesh = Sentinel();
    EXPECT_EQ(Read<AcDbPolyFaceMesh>(id, mesh, AcadOnConvert::AcDbPolyFaceMeshToMesh), 0);
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh"));
    // A refused read must leave the mesh exactly as the fixture's sentinel made it.
    ExpectSentinel(mesh);
}

TEST_F(MeshReaderTest, PolyFaceItemThatCannotBeOpened) {
    // One writer shuts readers out: a vertex open for write cannot be read.
    struct Case {
        const char* name;
        int item;
        int result;
        int faces;
    };
    // Items 0–7 are the eight vertices and items 8–9 are the two face records. So item 2 is the
    // third vertex and item 9 is the top face's record.
    const Case cases[] = {
        {"vertex", 2, 0, 0},       // a hole in the numbering: refused
        {"face record", 9, 1, 1},  // that face is left out
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = AddPolyFace(CubePoints(), {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}});
        AcDbObject* pBusy = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(pBusy, Items<AcDbPolyFaceMesh>(id)[c.item], AcDb::kForWrite),
                  Acad::eOk);
        ON_Mesh mesh = Sentinel();
        EXPECT_EQ(Read<AcDbPolyFaceMesh>(id, mesh, AcadOnConvert::AcDbPolyFaceMeshToMesh), c.result)
            << c.name;
        // The item stays open for write until the read is done, so the reader meets it busy.
        pBusy->close();
        if (c.result == 0) {
            EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh")) << c.name;
            ExpectSentinel(mesh);
        } else {
            EXPECT_EQ(mesh.FaceCount(), c.faces) << c.name;
            // Only the bottom face remains, and it uses vertices 1–4.
            EXPECT_EQ(mesh.VertexCount(), 4) << c.name;
        }
    }
}

TEST_F(MeshReaderTest, PolygonMeshQuadCounts) {
    // 3 x 4: open (M-1)(N-1) = 6, closed in N +2, closed in M +3, both 12.
    struct Case {
        bool closedM, closedN;
        int quads;
    };
    const Case cases[] = {{false, false, 6}, {false, true, 8}, {true, false, 9}, {true, true, 12}};
    // Each case builds a 3×4 grid with a different closing.
    for (const Case& c : cases) {
        ON_Mesh mesh;
        ASSERT_EQ(Read<AcDbPolygonMesh>(AddPolygonMesh(3, 4, c.closedM, c.closedN), mesh,
                                        AcadOnConvert::AcDbPolygonMeshToMesh),
                  1);
        EXPECT_EQ(mesh.FaceCount(), c.quads) << c.closedM << c.closedN;
        EXPECT_EQ(mesh.QuadCount(), c.quads) << c.closedM << c.closedN;
        // Closing adds quads but no vertices, so all four cases have 12.
        EXPECT_EQ(mesh.VertexCount(), 12);  // neighbouring quads share corners
        EXPECT_TRUE(mesh.IsValid());
    }
}

TEST_F(MeshReaderTest, PolygonMeshQuadsFollowTheGrid) {
    ON_Mesh mesh;
    // Closed in both directions, the grid gives 12 quads. Each row has 3 cells and a closing quad,
    // and there are 3 such rows.
    ASSERT_EQ(Read<AcDbPolygonMesh>(AddPolygonMesh(3, 4, true, true), mesh,
                                    AcadOnConvert::AcDbPolygonMeshToMesh),
              1);
    auto P = [](int r, int c) { return F(GridPoint(r, c)); };
    // Row 0: three cells, then the quad that closes the row.
    EXPECT_EQ(Corners(mesh, 0), (std::vector<ON_3dPoint>{P(0, 0), P(0, 1), P(1, 1), P(1, 0)}));
    EXPECT_EQ(Corners(mesh, 3), (std::vector<ON_3dPoint>{P(0, 3), P(0, 0), P(1, 0), P(1, 3)}));
    // After both rows of cells, the last row joins the first.
    EXPECT_EQ(Corners(mesh, 8), (std::vector<ON_3dPoint>{P(2, 0), P(2, 1), P(0, 1), P(0, 0)}));
}

TEST_F(MeshReaderTest, PolygonMeshCornerQuad) {
    struct Case {
        int M, N;
        int p[4];  // grid indices r * N + c
    };
    // Grid indices are r*N+c. For 3×3, the corner quad runs (0,2), (2,2), (2,0), (0,0). For 2×3,
    // it runs (0,2), (1,2), (1,0), (0,0).
    const Case cases[] = {{3, 3, {2, 8, 6, 0}}, {2, 3, {2, 5, 3, 0}}};
    for (const Case& c : cases) {
        ON_Mesh mesh;
        ASSERT_EQ(Read<AcDbPolygonMesh>(AddPolygonMesh(c.M, c.N, true, true), mesh,
                                        AcadOnConvert::AcDbPolygonMeshToMesh),
                  1);
        // A grid closed in both directions has M×N quads, and the corner quad is the last of them.
        ASSERT_EQ(mesh.FaceCount(), c.M * c.N);
        std::vector<ON_3dPoint> expect;
        for (int i : c.p)
            expect.push_back(F(GridPoint(i / c.N, i % c.N)));
        EXPECT_EQ(Corners(mesh, mesh.FaceCount() - 1), expect) << c.M << "x" << c.N;
    }
}

TEST_F(MeshReaderTest, PolygonMeshWithCollapsedRowKeepsTriangles) {
    // A cone: the first row is one point, so the quads touching it are
    // triangles and the closing steps repair them.
    AcGePoint3dArray points;
    // Row 0 is the apex (0,0,5). Row r sits at radius r and height 5-r, and 1.5708 radians turns a
    // quarter circle per column.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            points.append(r == 0 ? AcGePoint3d(0, 0, 5)
                                 : AcGePoint3d(r * cos(c * 1.5708), r * sin(c * 1.5708), 5 - r));
    ON_Mesh mesh;
    // Open in M and closed in N: 2 bands of 4 quads. The band that touches the apex gives 4
    // triangles, and the other gives 4 quads.
    ASSERT_EQ(Read<AcDbPolygonMesh>(Add(new AcDbPolygonMesh(AcDb::kSimpleMesh, 3, 4, points,
                                                            Adesk::kFalse, Adesk::kTrue)),
                                    mesh, AcadOnConvert::AcDbPolygonMeshToMesh),
              1);
    EXPECT_EQ(mesh.TriangleCount(), 4);
    EXPECT_EQ(mesh.QuadCount(), 4);
    // The four copies of the apex count as one, so 1 + 8 = 9 vertices.
    EXPECT_EQ(mesh.VertexCount(), 9);
    EXPECT_TRUE(mesh.IsValid());
}

TEST_F(MeshReaderTest, PolygonMeshThatDoesNotFillItsGridExactlyIsRefused) {
    // 3 x 4 vertices, then: one erased (the iterator skips it), one busy
    // (it cannot be opened), or the mesh resized so that its vertices are
    // more or fewer than M x N.
    // The largest sizes claim a grid of 32767 x 32767 points (24 GB): it is
    // refused without being allocated.
    enum Spoil { kErase, kBusy, kMoreThanGrid, kFewerThanGrid, kLargest };
    for (Spoil spoil : {kErase, kBusy, kMoreThanGrid, kFewerThanGrid, kLargest}) {
        const AcDbObjectId id = AddPolygonMesh(3, 4, false, false);
        AcDbObject* pBusy = nullptr;
        if (spoil == kErase || spoil == kBusy) {
            AcDbObject* pVertex = nullptr;
            // Item 5 is the sixth vertex.
            ASSERT_EQ(acdbOpenAcDbObject(pVertex, Items<AcDbPolygonMesh>(id)[5], AcDb::kForWrite),
                      Acad::eOk);
            if (spoil == kErase) {
                EXPECT_EQ(pVertex->erase(), Acad::eOk);
                pVertex->close();
            } else
                pBusy = pVertex;
        } else {
            AcDbPolygonMesh* pMesh = nullptr;
            ASSERT_EQ(acdbOpenObject(pMesh, id, AcDb::kForWrite), Acad::eOk);
            // The grid has 12 vertices. An M size of 2 makes room for 8, fewer than the vertices;
            // an M size of 4 makes room for 16, more than the vertices.
            EXPECT_EQ(pMesh->setMSize(spoil == kMoreThanGrid    ? 2
                                      : spoil == kFewerThanGrid ? 4
                                                                : 32767),
                      Acad::eOk);
            if (spoil == kLargest) {
                EXPECT_EQ(pMesh->setNSize(32767), Acad::eOk);
            }
            pMesh->close();
        }
        AcadOnConvert::SetError(L"");
        ON_Mesh mesh = Sentinel();
        EXPECT_EQ(Read<AcDbPolygonMesh>(id, mesh, AcadOnConvert::AcDbPolygonMeshToMesh), 0)
            << spoil;
        EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh")) << spoil;
        ExpectSentinel(mesh);
        // The busy vertex is released only after the read has met it.
        if (pBusy)
            pBusy->close();
    }
}

TEST_F(MeshReaderTest, PolygonMeshAllInOnePointIsRefused) {
    AcGePoint3dArray points;
    // All nine points are the same point, and the grid is closed in both directions.
    for (int i = 0; i < 9; i++)
        points.append(AcGePoint3d(1, 1, 1));
    ON_Mesh mesh = Sentinel();
    EXPECT_EQ(Read<AcDbPolygonMesh>(Add(new AcDbPolygonMesh(AcDb::kSimpleMesh, 3, 3, points,
                                                            Adesk::kTrue, Adesk::kTrue)),
                                    mesh, AcadOnConvert::AcDbPolygonMeshToMesh),
              0);
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh"));
    ExpectSentinel(mesh);
}

TEST_F(MeshReaderTest, EntityToMeshDispatchesByExactClassName) {
    struct Case {
        const char* name;
        AcDbEntity* pEntity;
        int result;
    };
    AcGePoint3dArray grid;
    for (int i = 0; i < 4; i++)
        grid.append(GridPoint(i / 2, i % 2));
    // A real 1×2×3 box, so the refusal comes from its class, not from an empty solid.
    AcDb3dSolid* pSolid = new AcDb3dSolid();
    pSolid->createBox(1, 2, 3);
    const Case cases[] = {
        {"face", new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), 1},
        {"2D solid", new AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}), 1},
        {"polygon mesh",
         new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, grid, Adesk::kFalse, Adesk::kFalse), 1},
        {"3D solid", pSolid, 0},
        {"line", new AcDbLine({0, 0, 0}, {1, 1, 1}), 0},
    };
    for (const Case& c : cases) {
        const AcDbObjectId id = Add(c.pEntity);
        AcDbEntity* pEntity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead), Acad::eOk);
        // The error text is cleared, so a converted case must leave it empty and a refused case
        // must set the message.
        AcadOnConvert::SetError(L"");
        ON_Mesh mesh = Sentinel();
        EXPECT_EQ(AcadOnConvert::EntityToMesh(pEntity, mesh), c.result) << c.name;
        pEntity->close();
        if (c.result == 0) {
            // Both the 3D solid and the line get this message. Their mesh stays as the sentinel
            // left it.
            EXPECT_EQ(AcadOnConvert::GetError(),
                      CString(L"Entity is not a 3D Face, 2D Solid, PolyFace Mesh or Polygon Mesh"))
                << c.name;
            ExpectSentinel(mesh);
        } else {
            EXPECT_EQ(mesh.FaceCount(), 1) << c.name;
            EXPECT_EQ(AcadOnConvert::GetError(), CString(L"")) << c.name;
        }
    }
    // The polyface is built with the fixture's helper, so it is checked after the loop rather than
    // as a case. Its single record 1,2,3,4 gives one quad.
    const AcDbObjectId id = AddPolyFace(CubePoints(), {{{1, 2, 3, 4}}});
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead), Acad::eOk);
    ON_Mesh mesh;
    EXPECT_EQ(AcadOnConvert::EntityToMesh(pEntity, mesh), 1);
    EXPECT_EQ(mesh.QuadCount(), 1);
    pEntity->close();
}

}  // namespace
