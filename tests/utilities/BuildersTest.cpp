// Vertex and face builders, polygon mesh to polyface mesh, erasing a list
// of entities and sampling a curve.
#include "UtilitiesFixture.h"

#include <array>
#include <vector>

#include "AcadUtils.h"

namespace {

using namespace fixture;

typedef std::array<int, 4> Face;

class BuildersTest : public UtilitiesTest {
protected:
    // An M x N grid of points, row after row, at (column, row, 0).
    static AcDbPolygonMesh* NewGrid(int M, int N, bool bClosedM, bool bClosedN) {
        AcGePoint3dArray points;
        for (int i = 0; i < M; ++i)
            for (int j = 0; j < N; ++j)
                points.append(AcGePoint3d(j, i, 0));
        return new AcDbPolygonMesh(AcDb::kSimpleMesh, M, N, points, bClosedM, bClosedN);
    }

    // The polyface mesh's vertices and face records, as the iterator gives them.
    static void ReadPolyFace(const AcDbPolyFaceMesh& mesh, std::vector<AcGePoint3d>& vertices,
                             std::vector<Face>& faces) {
        AcDbObjectIterator* pIter = mesh.vertexIterator();
        for (; !pIter->done(); pIter->step()) {
            AcDbEntity* pEntity = pIter->entity();
            if (AcDbPolyFaceMeshVertex* pVertex = AcDbPolyFaceMeshVertex::cast(pEntity)) {
                vertices.push_back(pVertex->position());
            } else if (AcDbFaceRecord* pFace = AcDbFaceRecord::cast(pEntity)) {
                Face f{};
                for (int c = 0; c < 4; ++c) {
                    Adesk::Int16 n = 0;
                    pFace->getVertexAt(c, n);
                    f[c] = n;
                }
                faces.push_back(f);
            }
        }
        delete pIter;
    }
};

// ---- Polygon mesh to polyface mesh ------------------------------------------

struct GridCase {
    const char* pszName;
    bool bClosedM, bClosedN;
    size_t nFaces;
};

class PolygonMeshToPolyFaceTest : public BuildersTest,
                                  public testing::WithParamInterface<GridCase> {};

TEST_P(PolygonMeshToPolyFaceTest, ThreeByFourGrid) {
    const GridCase& c = GetParam();
    AcDbPolygonMesh* pSource = nullptr;
    ASSERT_EQ(Acad::eOk,
              acdbOpenObject(pSource, Post(NewGrid(3, 4, c.bClosedM, c.bClosedN)), AcDb::kForRead));
    AcDbPolyFaceMesh target;
    EXPECT_EQ(1, AcadUtils::PolygonMeshToPolyFace(pSource, &target));
    pSource->close();

    std::vector<AcGePoint3d> vertices;
    std::vector<Face> faces;
    ReadPolyFace(target, vertices, faces);
    ASSERT_EQ(12u, vertices.size());
    EXPECT_EQ(AcGePoint3d(3, 2, 0), vertices[11]);
    ASSERT_EQ(c.nFaces, faces.size());
    // The first face of the open grid is always the same quad.
    EXPECT_EQ((Face{1, 2, 6, 5}), faces[0]);
    if (c.bClosedM && c.bClosedN) {
        EXPECT_EQ((Face{4, 12, 9, 1}), faces.back());
    }
    if (c.bClosedN && !c.bClosedM) {
        EXPECT_EQ((Face{8, 5, 9, 12}), faces.back());
    }
    if (c.bClosedM && !c.bClosedN) {
        EXPECT_EQ((Face{11, 12, 4, 3}), faces.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Closure, PolygonMeshToPolyFaceTest,
                         testing::Values(GridCase{"Open", false, false, 6},
                                         GridCase{"ClosedInN", false, true, 8},
                                         GridCase{"ClosedInM", true, false, 9},
                                         GridCase{"ClosedInBoth", true, true, 12}),
                         [](const testing::TestParamInfo<GridCase>& info) {
                             return info.param.pszName;
                         });

TEST_F(BuildersTest, GridBeyondSixteenBitIndicesIsRefusedWhole) {
    // 200 x 200 vertices cannot be numbered by a face record.
    AcDbPolygonMesh* pSource = nullptr;
    ASSERT_EQ(Acad::eOk,
              acdbOpenObject(pSource, Post(NewGrid(200, 200, false, false)), AcDb::kForRead));
    AcDbPolyFaceMesh target;
    EXPECT_EQ(0, AcadUtils::PolygonMeshToPolyFace(pSource, &target));
    pSource->close();
    EXPECT_EQ(0, target.numVertices());
    EXPECT_EQ(0, target.numFaces());
}

TEST_F(BuildersTest, GridWithAVertexThatCannotBeOpenedIsRefusedWhole) {
    const AcDbObjectId meshId = Post(NewGrid(2, 2, false, false));
    AcDbPolygonMesh* pSource = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pSource, meshId, AcDb::kForRead));
    AcDbObjectIterator* pIter = pSource->vertexIterator();
    pIter->step();
    AcDbPolygonMeshVertex* pHeld = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pHeld, pIter->objectId(), AcDb::kForWrite));
    delete pIter;

    AcDbPolyFaceMesh target;
    EXPECT_EQ(0, AcadUtils::PolygonMeshToPolyFace(pSource, &target));
    EXPECT_EQ(0, target.numVertices());
    pHeld->close();
    pSource->close();
}

// ---- Vertex and face builders -----------------------------------------------

TEST_F(BuildersTest, RefusedFaceRecordIsNotLeftBehind) {
    AcDbPolyFaceMesh mesh;
    EXPECT_EQ(Acad::eOk, AcadUtils::AddPolyFaceVertex(&mesh, AcGePoint3d(0, 0, 0)));
    EXPECT_EQ(Acad::eOk, AcadUtils::AddPolyFaceVertex(&mesh, AcGePoint3d(1, 0, 0)));
    EXPECT_EQ(Acad::eOk, AcadUtils::AddPolyFaceVertex(&mesh, AcGePoint3d(0, 1, 0)));
    EXPECT_EQ(Acad::eInvalidFaceVertexIndex, AcadUtils::AddPolyFaceFace(&mesh, 1, 2, 9, 0));
    EXPECT_EQ(Acad::eOk, AcadUtils::AddPolyFaceFace(&mesh, 1, 2, -3, 0));
    EXPECT_EQ(Acad::eVertexAfterFace, AcadUtils::AddPolyFaceVertex(&mesh, AcGePoint3d(1, 1, 0)));
    EXPECT_EQ(3, mesh.numVertices());
    EXPECT_EQ(1, mesh.numFaces());

    std::vector<AcGePoint3d> vertices;
    std::vector<Face> faces;
    ReadPolyFace(mesh, vertices, faces);
    ASSERT_EQ(1u, faces.size());
    EXPECT_EQ((Face{1, 2, -3, 0}), faces[0]);  // indices pass through, sign and all
}

TEST_F(BuildersTest, PolylineVerticesGoToADrawingPolyline) {
    AcDb3dPolyline* pPolyline = new AcDb3dPolyline;
    const AcDbObjectId id = Post(pPolyline);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pPolyline, id, AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, AcadUtils::Add3dPolylineVertex(pPolyline, AcGePoint3d(0, 0, 0)));
    EXPECT_EQ(Acad::eOk, AcadUtils::Add3dPolylineVertex(pPolyline, AcGePoint3d(3, 4, 0)));
    double dEnd = 0, dLength = 0;
    pPolyline->getEndParam(dEnd);
    pPolyline->getDistAtParam(dEnd, dLength);
    EXPECT_DOUBLE_EQ(5.0, dLength);
    pPolyline->close();
}

TEST_F(BuildersTest, NullTargetsAreRefused) {
    AcGePoint3dArray points;
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::SetEntityColor(nullptr, 0xFF));
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::SetEntityLayer(nullptr, L"NEVER"));
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::AddEntityWithRgb(nullptr, L"NEVER", 0xFF));
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::AppendEntity(nullptr));
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::Add3dPolylineVertex(nullptr, AcGePoint3d()));
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::AddPolyFaceVertex(nullptr, AcGePoint3d()));
    EXPECT_EQ(Acad::eNullEntityPointer, AcadUtils::AddPolyFaceFace(nullptr, 1, 2, 3, 0));
    EXPECT_EQ(0, AcadUtils::PolygonMeshToPolyFace(nullptr, nullptr));
    EXPECT_EQ(0, AcadUtils::DivideCurve(nullptr, 1.0, points));
    EXPECT_EQ(0, points.length());
    EXPECT_TRUE(AcadUtils::GetLayer(L"NEVER", FALSE).isNull());
}

// ---- Erasing a list -----------------------------------------------------------

TEST_F(BuildersTest, DeleteEntitiesErasesEachListedEntityOnce) {
    const AcDbObjectId a = PostFace();
    const AcDbObjectId b = PostFace();
    const AcDbObjectId untouched = PostFace();
    AcDbObjectIdArray ids;
    EXPECT_EQ(1, AcadUtils::DeleteEntities(ids));
    // A null id in the list must not erase (or restore) its neighbour again.
    ids.append(a);
    ids.append(AcDbObjectId::kNull);
    ids.append(b);
    ids.append(AcDbObjectId::kNull);
    EXPECT_EQ(1, AcadUtils::DeleteEntities(ids));
    EXPECT_TRUE(IsErased(a));
    EXPECT_TRUE(IsErased(b));
    EXPECT_FALSE(IsErased(untouched));
}

// ---- Sampling a curve -----------------------------------------------------------

struct DivideCase {
    const char* pszName;
    double dStep;
    std::vector<double> expectedX;
};

class DivideLineTest : public BuildersTest, public testing::WithParamInterface<DivideCase> {};

TEST_P(DivideLineTest, LineOfLengthTen) {
    const DivideCase& c = GetParam();
    AcDbLine line(AcGePoint3d(0, 1, 2), AcGePoint3d(10, 1, 2));
    AcGePoint3dArray points;
    points.append(AcGePoint3d(-7, -7, -7));  // kept: the list is appended to
    EXPECT_EQ(1, AcadUtils::DivideCurve(&line, c.dStep, points));
    ASSERT_EQ(static_cast<int>(c.expectedX.size()) + 1, points.length());
    EXPECT_EQ(AcGePoint3d(-7, -7, -7), points[0]);
    for (size_t i = 0; i < c.expectedX.size(); ++i)
        EXPECT_EQ(AcGePoint3d(c.expectedX[i], 1, 2), points[static_cast<int>(i) + 1]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DivideLineTest,
    testing::Values(DivideCase{"Four", 4.0, {0, 4, 8, 10}}, DivideCase{"Five", 5.0, {0, 5, 10}},
                    DivideCase{"LongerThanTheLine", 20.0, {0, 10}},
                    DivideCase{"Zero", 0.0, {0, 10}}, DivideCase{"Negative", -4.0, {0, 10}}),
    [](const testing::TestParamInfo<DivideCase>& info) { return info.param.pszName; });

TEST_F(BuildersTest, DivideClosedCurveEndsWhereItStarts) {
    AcGePoint3dArray corners;
    corners.append(AcGePoint3d(0, 0, 0));
    corners.append(AcGePoint3d(2, 0, 0));
    corners.append(AcGePoint3d(2, 2, 0));
    corners.append(AcGePoint3d(0, 2, 0));
    AcDb3dPolyline square(AcDb::k3dSimplePoly, corners, Adesk::kTrue);
    AcGePoint3dArray points;
    EXPECT_EQ(1, AcadUtils::DivideCurve(&square, 3.0, points));
    // Length 8, step 3: at lengths 0, 3, 6, then the end, back at the start.
    ASSERT_EQ(4, points.length());
    EXPECT_EQ(AcGePoint3d(2, 1, 0), points[1]);
    EXPECT_EQ(AcGePoint3d(0, 2, 0), points[2]);
    EXPECT_EQ(points[0], points[3]);
}

// Every point the step asks for, however many, within the memory budget.
TEST_F(BuildersTest, DivideLongLineGivesEveryPoint) {
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(2000000, 0, 0));
    AcGePoint3dArray points;
    EXPECT_EQ(1, AcadUtils::DivideCurve(&line, 1.0, points));
    ASSERT_EQ(2000001, points.length());
    for (int i : {0, 1, 999999, 1999999, 2000000})
        EXPECT_EQ(AcGePoint3d(i, 0, 0), points[i]) << i;
}

// Beyond the budget the division fails with words of its own and leaves the
// list as it was: no silent stand-in of fewer points.
TEST_F(BuildersTest, DivideBeyondTheBudgetFailsAndSaysWhy) {
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    AcGePoint3dArray points;
    points.append(AcGePoint3d(-7, -7, -7));
    AcadUtils::SetError(L"");
    EXPECT_EQ(0, AcadUtils::DivideCurve(&line, 1e-300, points));
    EXPECT_EQ(1, points.length());
    EXPECT_NE(-1, AcadUtils::GetError().Find(L"points, more than the"));
    EXPECT_NE(-1, AcadUtils::GetError().Find(L"256 MB"));
}

TEST_F(BuildersTest, DivideZeroLengthCurveGivesItsTwoEnds) {
    AcDbLine line(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 1));
    AcGePoint3dArray points;
    EXPECT_EQ(1, AcadUtils::DivideCurve(&line, 1.0, points));
    ASSERT_EQ(2, points.length());
    EXPECT_EQ(AcGePoint3d(1, 1, 1), points[0]);
    EXPECT_EQ(AcGePoint3d(1, 1, 1), points[1]);
}

}  // namespace
