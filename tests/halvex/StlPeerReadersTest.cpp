// Files from HalvexSTL::MeshToSTL read by independent readers: admesh (the
// command-line tool) and the Open Asset Import Library.
#include "Admesh.h"
#include "StlTestUtil.h"
#include "CallSite.h"

#ifdef HALVEX_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

using namespace stltest;

namespace {

// Three closed tetrahedra, two of them coloured, plus a quad: 14 facets.
ON_ClassArray<ON_Mesh> PeerMeshes() {
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(Tetrahedron());
    meshes.Last()->m_C.Append(ON_Color(255, 0, 0));
    meshes.Append(Tetrahedron(3.0f));
    meshes.Last()->m_C.Append(ON_Color(16, 128, 248));
    meshes.Append(Tetrahedron(-2.0f));
    meshes.Append(Square(40.0f));
    return meshes;
}

class StlPeerReadersTest : public ::testing::TestWithParam<int> {
protected:
    std::string Write(testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        std::string path = m_dir.File("peer.stl");
        EXPECT_EQ(1, HalvexSTL::MeshToSTL(PeerMeshes(), Wide(path), GetParam()))
            << Narrow(HalvexSTL::GetError());
        return path;
    }
    TempDir m_dir;
};

TEST_P(StlPeerReadersTest, AdmeshCountsEveryFacet) {
    const testsupport::AdmeshReport report = testsupport::ReadWithAdmesh(Write());
    ASSERT_TRUE(report.read) << report.output;
    EXPECT_EQ(14, report.facets) << report.output;
}

#ifdef HALVEX_HAVE_ASSIMP
TEST_P(StlPeerReadersTest, AssimpReadsEveryFacetAndCorner) {
    std::string path = Write();
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    ASSERT_NE(nullptr, scene) << importer.GetErrorString();
    unsigned faces = 0;
    std::vector<aiVector3D> corners;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        faces += mesh->mNumFaces;
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            for (unsigned i = 0; i < mesh->mFaces[f].mNumIndices; ++i)
                corners.push_back(mesh->mVertices[mesh->mFaces[f].mIndices[i]]);
    }
    ASSERT_EQ(14u, faces);
    // The first facet of the first tetrahedron, corners 0, 2, 1.
    ON_Mesh t = Tetrahedron();
    const int order[3] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.m_V[order[i]].x, corners[i].x);
        EXPECT_EQ(t.m_V[order[i]].y, corners[i].y);
        EXPECT_EQ(t.m_V[order[i]].z, corners[i].z);
    }
}

// assimp decodes the VisCAM/SolidView word: the 5-bit channels scaled to 0..1.
TEST(StlPeerColour, AssimpReadsTheBinaryColourWord) {
    TempDir dir;
    std::string path = dir.File("colour.stl");
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(PeerMeshes(), Wide(path), HalvexSTL::kBinary));
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    ASSERT_NE(nullptr, scene) << importer.GetErrorString();
    ASSERT_EQ(1u, scene->mNumMeshes);
    const aiMesh* mesh = scene->mMeshes[0];
    ASSERT_TRUE(mesh->HasVertexColors(0));
    struct Expect {
        unsigned facet;
        float r, g, b;
    };
    const Expect expects[] = {
        {0, 1.0f, 0.0f, 0.0f},                   // 255, 0, 0
        {4, 2 / 31.0f, 16 / 31.0f, 31 / 31.0f},  // 16, 128, 248
    };
    for (const Expect& e : expects) {
        const aiColor4D& c = mesh->mColors[0][mesh->mFaces[e.facet].mIndices[0]];
        EXPECT_NEAR(e.r, c.r, 1e-6) << "facet " << e.facet;
        EXPECT_NEAR(e.g, c.g, 1e-6) << "facet " << e.facet;
        EXPECT_NEAR(e.b, c.b, 1e-6) << "facet " << e.facet;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(FileTypes, StlPeerReadersTest,
                         ::testing::Values(HalvexSTL::kAscii, HalvexSTL::kBinary),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == HalvexSTL::kAscii ? "Ascii" : "Binary";
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StlPeerReadersTest);

}  // namespace
