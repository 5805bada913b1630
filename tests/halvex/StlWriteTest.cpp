// HalvexSTL::MeshToSTL: what the binary and ASCII files hold.
#include <cmath>

#include "StlTestUtil.h"

using namespace stltest;

namespace {

struct Corner3 {
    float p[3][3];
};

// The facets a mesh list must produce: triangles as they are, quads split
// along 0-2 into (0,1,2) and (0,2,3).
std::vector<Corner3> ExpectedFacets(const ON_ClassArray<ON_Mesh>& meshes) {
    std::vector<Corner3> out;
    for (int m = 0; m < meshes.Count(); ++m) {
        const ON_Mesh& mesh = meshes[m];
        auto put = [&](int a, int b, int c) {
            Corner3 f;
            const int idx[3] = {a, b, c};
            for (int i = 0; i < 3; ++i) {
                f.p[i][0] = mesh.m_V[idx[i]].x;
                f.p[i][1] = mesh.m_V[idx[i]].y;
                f.p[i][2] = mesh.m_V[idx[i]].z;
            }
            out.push_back(f);
        };
        for (int i = 0; i < mesh.m_F.Count(); ++i) {
            const int* vi = mesh.m_F[i].vi;
            put(vi[0], vi[1], vi[2]);
            if (vi[2] != vi[3])
                put(vi[0], vi[2], vi[3]);
        }
    }
    return out;
}

ON_ClassArray<ON_Mesh> SampleMeshes() {
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(Tetrahedron());
    meshes[0].m_C.Append(ON_Color(255, 128, 8));
    meshes.Append(Square(-2.5f));
    meshes.Append(Tetrahedron(-1e-3f));
    return meshes;
}

class StlWriteTest : public ::testing::TestWithParam<int> {
protected:
    TempDir m_dir;
};

// Written and read back, every corner keeps its exact float bits and the
// facets keep their order.
TEST_P(StlWriteTest, RoundTripKeepsEveryCoordinateBitExact) {
    ON_ClassArray<ON_Mesh> meshes = SampleMeshes();
    std::string path = m_dir.File("round.stl");
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), GetParam()))
        << Narrow(HalvexSTL::GetError());

    ON_Mesh back;
    ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), back)) << Narrow(HalvexSTL::GetError());
    std::vector<Corner3> expected = ExpectedFacets(meshes);
    ASSERT_EQ(static_cast<int>(expected.size()), back.FaceCount());
    EXPECT_EQ(12, back.VertexCount());  // 4 + 4 + 4 distinct positions
    for (int f = 0; f < back.FaceCount(); ++f) {
        const int* vi = back.m_F[f].vi;
        EXPECT_EQ(vi[2], vi[3]) << "facet " << f << " is not a triangle";
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(Bits(expected[f].p[i][k]), Bits(back.m_V[vi[i]][k]))
                    << "facet " << f << " corner " << i << " axis " << k;
    }
}

// An empty list is a valid file without facets.
TEST_P(StlWriteTest, EmptyListWritesAValidEmptyFile) {
    std::string path = m_dir.File("empty.stl");
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(ON_ClassArray<ON_Mesh>(), Wide(path), GetParam()));
    ON_Mesh back = Square();
    ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), back)) << Narrow(HalvexSTL::GetError());
    EXPECT_EQ(0, back.FaceCount());
    EXPECT_EQ(0, back.VertexCount());
    if (GetParam() == HalvexSTL::kBinary) {
        EXPECT_EQ(84u, ReadBytes(path).size());
    }
}

// Faces that point outside their mesh, or corners that are not numbers,
// are refused before anything replaces the file.
TEST_P(StlWriteTest, BadMeshIsRefusedAndTheOldFileStays) {
    struct Case {
        const char* name;
        void (*spoil)(ON_Mesh&);
        const char* text;
    };
    const Case cases[] = {
        {"index past the end", [](ON_Mesh& m) { m.m_F[0].vi[1] = 4; },
         "Mesh 1 face 0 refers to vertex 4, but the mesh has 4 vertices"},
        {"negative index", [](ON_Mesh& m) { m.m_F[0].vi[3] = -1; },
         "Mesh 1 face 0 refers to vertex -1"},
        {"NaN corner", [](ON_Mesh& m) { m.m_V[2].y = std::nanf(""); },
         "Mesh 1 vertex 2 has a coordinate that is not a finite number"},
        {"infinite corner", [](ON_Mesh& m) { m.m_V[3].x = INFINITY; },
         "Mesh 1 vertex 3 has a coordinate that is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = m_dir.File("keep.stl");
        WriteBytes(path, "precious");
        ON_ClassArray<ON_Mesh> meshes;
        meshes.Append(Tetrahedron());
        meshes.Append(Square());
        c.spoil(meshes[1]);
        EXPECT_EQ(0, HalvexSTL::MeshToSTL(meshes, Wide(path), GetParam()));
        std::string error = Narrow(HalvexSTL::GetError());
        EXPECT_NE(std::string::npos, error.find(c.text)) << error;
        EXPECT_NE(std::string::npos, error.find(path)) << error;
        EXPECT_EQ("precious", ReadBytes(path));
        EXPECT_EQ(std::vector<std::string>{"keep.stl"}, m_dir.Names());
    }
}

INSTANTIATE_TEST_SUITE_P(FileTypes, StlWriteTest,
                         ::testing::Values(HalvexSTL::kAscii, HalvexSTL::kBinary),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == HalvexSTL::kAscii ? "Ascii" : "Binary";
                         });

TEST(StlWriteFileType, UnknownTypeFailsAndWritesNothing) {
    TempDir dir;
    for (int type : {2, -1, 5}) {
        EXPECT_EQ(0, HalvexSTL::MeshToSTL(SampleMeshes(), Wide(dir.File("x.stl")), type));
        EXPECT_EQ("Unknown STL file type " + std::to_string(type), Narrow(HalvexSTL::GetError()));
    }
    EXPECT_TRUE(dir.Names().empty());
}

TEST(StlWriteBinary, HeaderCountAndQuadSplit) {
    TempDir dir;
    std::string path = dir.File("b.stl");
    ON_ClassArray<ON_Mesh> meshes = SampleMeshes();
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), HalvexSTL::kBinary));
    std::string bytes = ReadBytes(path);
    BinaryStl stl = DecodeBinary(bytes);
    EXPECT_EQ(84u + 50u * 10, bytes.size());
    EXPECT_EQ(10u, stl.count);
    // A header beginning with "solid" would make readers take the file for ASCII.
    EXPECT_NE(0, stl.header.compare(0, 5, "solid"));

    // The square (mesh 1) follows the tetrahedron's four facets.
    const BinaryFacet& a = stl.facets[4];
    const BinaryFacet& b = stl.facets[5];
    const float expectA[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    const float expectB[3][2] = {{0, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expectA[i][0], a.v[i][0]);
        EXPECT_EQ(expectA[i][1], a.v[i][1]);
        EXPECT_EQ(expectB[i][0], b.v[i][0]);
        EXPECT_EQ(expectB[i][1], b.v[i][1]);
        EXPECT_EQ(-2.5f, a.v[i][2]);
    }
}

// Normals follow the right-hand rule from the corners, have unit length even
// where single precision would underflow, and are zero for a facet without area.
TEST(StlWriteBinary, FacetNormals) {
    struct Case {
        const char* name;
        float v[3][3];
        float n[3];
    };
    const Case cases[] = {
        {"counter-clockwise from +z", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"clockwise from +z", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
        {"in the x = 5 plane", {{5, 0, 0}, {5, 2, 0}, {5, 0, 3}}, {1, 0, 0}},
        {"tiny but not degenerate", {{0, 0, 0}, {1e-30f, 0, 0}, {0, 1e-30f, 0}}, {0, 0, 1}},
        {"collinear corners", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 0}},
        {"one point", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, {0, 0, 0}},
    };
    ON_ClassArray<ON_Mesh> meshes;
    ON_Mesh& mesh = meshes.AppendNew();
    int n = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            mesh.SetVertex(n + i, ON_3fPoint(c.v[i][0], c.v[i][1], c.v[i][2]));
        mesh.SetTriangle(mesh.FaceCount(), n, n + 1, n + 2);
        n += 3;
    }
    TempDir dir;
    std::string path = dir.File("n.stl");
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), HalvexSTL::kBinary));
    BinaryStl stl = DecodeBinary(ReadBytes(path));
    ASSERT_EQ(std::size(cases), stl.facets.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(cases[i].n[k], stl.facets[i].n[k]);
    }
}

// VisCAM/SolidView colour word: bit 15 = valid, then 5 bits each of red,
// green, blue from the high end; a mesh without colour writes 0.
TEST(StlWriteBinary, ColourWordPerMesh) {
    struct Case {
        int r, g, b;
        std::uint16_t word;
    };
    const Case cases[] = {
        {255, 0, 0, 0xFC00}, {0, 255, 0, 0x83E0}, {0, 0, 255, 0x801F}, {255, 255, 255, 0xFFFF},
        {0, 0, 0, 0x8000},   {8, 16, 24, 0x8443}, {7, 7, 7, 0x8000},
    };
    ON_ClassArray<ON_Mesh> meshes;
    for (const Case& c : cases) {
        meshes.Append(Square());
        meshes.Last()->m_C.Append(ON_Color(c.r, c.g, c.b));
    }
    meshes.Append(Square());  // no colour
    TempDir dir;
    std::string path = dir.File("c.stl");
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), HalvexSTL::kBinary));
    BinaryStl stl = DecodeBinary(ReadBytes(path));
    ASSERT_EQ(2 * meshes.Count(), static_cast<int>(stl.facets.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].word, stl.facets[2 * i].attr) << "case " << i;
        EXPECT_EQ(cases[i].word, stl.facets[2 * i + 1].attr) << "case " << i;
    }
    EXPECT_EQ(0, stl.facets.back().attr);
}

TEST(StlWriteAscii, TextLayoutShortestNumbersAndColourName) {
    TempDir dir;
    std::string path = dir.File("a.stl");
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(Tetrahedron());
    meshes[0].m_C.Append(ON_Color(255, 128, 8));
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), HalvexSTL::kAscii));
    std::string text = ReadBytes(path);
    EXPECT_EQ(0u, text.find("solid HalvexSTL color=FF8008\n")) << text;
    EXPECT_NE(std::string::npos, text.find("      vertex 0.1 0.2 0.3\n")) << text;
    EXPECT_NE(std::string::npos, text.find(" 1e-07\n")) << text;
    EXPECT_NE(std::string::npos, text.find(" 12345.678\n")) << text;
    EXPECT_EQ(text.size() - 19, text.rfind("endsolid HalvexSTL\n"));
    EXPECT_EQ(1u, [&] {
        std::size_t n = 0;
        for (std::size_t at = text.find("solid"); at != std::string::npos;
             at = text.find("\nsolid", at + 1))
            ++n;
        return n;
    }());
}

// One solid holds all meshes, so its name names a colour only when they share it.
TEST(StlWriteAscii, ColourInNameOnlyWhenShared) {
    struct Case {
        const char* name;
        std::vector<int> colours;  // -1: mesh without colour
        const char* first;
    };
    const Case cases[] = {
        {"all the same", {0x0000FF, 0x0000FF}, "solid HalvexSTL color=FF0000\n"},
        {"some without", {-1, 0x00FF00, -1}, "solid HalvexSTL color=00FF00\n"},
        {"mixed", {0x0000FF, 0x00FF00}, "solid HalvexSTL\n"},
        {"none", {-1}, "solid HalvexSTL\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ON_ClassArray<ON_Mesh> meshes;
        for (int colour : c.colours) {
            meshes.Append(Square());
            if (colour >= 0)
                meshes.Last()->m_C.Append(ON_Color(static_cast<unsigned>(colour)));
        }
        std::string path = dir.File("m.stl");
        ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), HalvexSTL::kAscii));
        std::string text = ReadBytes(path);
        EXPECT_EQ(0u, text.find(c.first)) << text.substr(0, 40);
    }
}

}  // namespace
