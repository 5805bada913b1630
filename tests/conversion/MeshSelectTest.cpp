// Selecting faces and meshes in the drawing and converting them.
#include "ConversionFixture.h"

namespace {

class MeshSelectTest : public ConversionTest {
protected:
    // A polygon mesh whose every point is the same: it cannot convert.
    static AcDbObjectId AddFlatPolygonMesh() {
        AcGePoint3dArray points;
        for (int i = 0; i < 4; i++)
            points.append(AcGePoint3d(2, 2, 2));
        return Add(
            new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, points, Adesk::kFalse, Adesk::kFalse));
    }

    static void Fill(ON_ClassArray<ON_Mesh>& meshes, int count) {
        for (int i = 0; i < count; i++)
            meshes.Append(Sentinel());
    }
};

TEST_F(MeshSelectTest, SelectMeshesConvertsWhatItCanInOrder) {
    const AcDbObjectId face = Add(new AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}));
    const AcDbObjectId flat = AddFlatPolygonMesh();
    Add(new AcDbLine({0, 0, 0}, {1, 1, 1}));
    const AcDbObjectId grid = AddPolygonMesh(2, 3, false, false);

    queue({L"ALL", L""});
    ON_ClassArray<ON_Mesh> meshes;
    Fill(meshes, 3);
    AcDbObjectIdArray ids;
    ASSERT_EQ(AcadOnConvert::SelectMeshes(L"Select meshes: ", FALSE, meshes, ids), 1);
    ASSERT_EQ(ids.length(), 3);
    EXPECT_EQ(ids[0], face);
    EXPECT_EQ(ids[1], flat);
    EXPECT_EQ(ids[2], grid);
    ASSERT_EQ(meshes.Count(), 2);
    EXPECT_EQ(meshes[0].TriangleCount(), 1);
    EXPECT_EQ(meshes[1].QuadCount(), 2);
    // The failed conversion's text stays although the call succeeded.
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh"));
}

TEST_F(MeshSelectTest, SelectMeshesWhereEveryEntityFails) {
    AddFlatPolygonMesh();
    AddFlatPolygonMesh();
    queue({L"ALL", L""});
    ON_ClassArray<ON_Mesh> meshes;
    Fill(meshes, 2);
    AcDbObjectIdArray ids;
    EXPECT_EQ(AcadOnConvert::SelectMeshes(L"Select meshes: ", FALSE, meshes, ids), 0);
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Meshes not selected"));
    EXPECT_EQ(meshes.Count(), 0);
    EXPECT_EQ(ids.length(), 2);
}

TEST_F(MeshSelectTest, FailedSelectionPassesTheUtilityText) {
    // Only a line in the drawing: a cancelled selection, and one that finds
    // nothing of the offered classes.
    Add(new AcDbLine({0, 0, 0}, {1, 1, 1}));
    const Lines cases[] = {{L"^C"}, {L"ALL", L""}};
    for (const Lines& input : cases) {
        queue(input);
        ON_ClassArray<ON_Mesh> meshes;
        Fill(meshes, 1);
        AcadUtils::SetError(L"");
        EXPECT_EQ(AcadOnConvert::SelectMeshArray(L"Select meshes: ", FALSE, meshes), 0)
            << input.size();
        EXPECT_FALSE(AcadUtils::GetError().IsEmpty()) << input.size();
        EXPECT_EQ(AcadOnConvert::GetError(), AcadUtils::GetError()) << input.size();
        EXPECT_EQ(meshes.Count(), 1) << input.size();  // not touched
        host().clearInput();
    }
}

TEST_F(MeshSelectTest, PickConvertsThePickedMesh) {
    const AcDbObjectId face = Add(new AcDbFace({0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}));
    Add(new AcDbLine({0, 10, 0}, {10, 10, 0}));
    // The line is not offered: the pick is asked again.
    queue({L"5,10", L"4,0"});
    ON_Mesh mesh = Sentinel();
    AcDbObjectId id;
    ASSERT_EQ(AcadOnConvert::SelectEntityToMesh(L"Pick a mesh: ", FALSE, mesh, id), 1);
    EXPECT_EQ(id, face);
    EXPECT_EQ(mesh.QuadCount(), 1);
    EXPECT_EQ(mesh.VertexCount(), 4);

    queue({L"0,3"});
    ON_Mesh other;
    EXPECT_EQ(AcadOnConvert::SelectMesh(L"Pick a mesh: ", FALSE, other), 1);
    EXPECT_EQ(other.QuadCount(), 1);
}

TEST_F(MeshSelectTest, PickThatFails) {
    AcGePoint3dArray points;
    for (int i = 0; i < 4; i++)
        points.append(AcGePoint3d(20, 20, 0));
    const AcDbObjectId flat =
        Add(new AcDbPolygonMesh(AcDb::kSimpleMesh, 2, 2, points, Adesk::kFalse, Adesk::kFalse));

    // Cancelled: the utility unit's words.
    queue({L"^C"});
    ON_Mesh mesh = Sentinel();
    AcDbObjectId id;
    AcadUtils::SetError(L"");
    EXPECT_EQ(AcadOnConvert::SelectEntityToMesh(L"Pick a mesh: ", FALSE, mesh, id), 0);
    EXPECT_FALSE(AcadUtils::GetError().IsEmpty());
    EXPECT_EQ(AcadOnConvert::GetError(), AcadUtils::GetError());
    ExpectSentinel(mesh);

    // Picked, but it does not convert: the reader's words, and the id kept.
    queue({L"20,20"});
    EXPECT_EQ(AcadOnConvert::SelectEntityToMesh(L"Pick a mesh: ", FALSE, mesh, id), 0);
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh"));
    EXPECT_EQ(id, flat);
    ExpectSentinel(mesh);
}

}  // namespace
