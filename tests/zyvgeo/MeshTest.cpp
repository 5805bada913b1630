// ZYVMesh builds a mesh face by face from corner points, sharing vertices
// at exactly equal single-precision locations.
#include "ZYVMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Looks up the vertex a face corner points at and widens it to double, so it can be compared with
// the points passed in.
ON_3dPoint CornerOf(const ON_Mesh& mesh, int face, int k) {
    return ON_3dPoint(mesh.m_V[mesh.m_F[face].vi[k]]);
}

TEST(ZYVMesh, AddTriangleAndQuadKeepCornerOrder) {
    ON_Mesh mesh;
    const ON_3dPoint p[4] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 1}};
    EXPECT_EQ(ZYVMesh::AddTriangle(mesh, p[0], p[1], p[2]), 1);
    // The quad takes the same points in reverse, so three of its corners match the triangle's
    // vertices and only p[3] is new.
    EXPECT_EQ(ZYVMesh::AddQuad(mesh, p[3], p[2], p[1], p[0]), 1);
    ASSERT_EQ(mesh.FaceCount(), 2);
    EXPECT_EQ(mesh.TriangleCount(), 1);
    EXPECT_EQ(mesh.QuadCount(), 1);
    EXPECT_EQ(mesh.VertexCount(), 4);  // the quad reuses the triangle's corners
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(CornerOf(mesh, 0, k), p[k]);
    // A triangle is stored as a face whose fourth index repeats the third.
    EXPECT_EQ(mesh.m_F[0].vi[3], mesh.m_F[0].vi[2]);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(CornerOf(mesh, 1, k), p[3 - k]);
    EXPECT_TRUE(mesh.IsValid());
}

TEST(ZYVMesh, GridOfQuadsIsConnected) {
    // n x n cells: (n+1)^2 shared vertices, each interior one used by 4 faces.
    const int n = 50;
    ON_Mesh mesh;
    // With n = 50 the grid has 2500 faces, 2601 vertices and 2401 interior vertices. The shared
    // corner of two neighbouring cells comes from the same product of an integer and 0.1, so both
    // cells give the identical point.
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            ZYVMesh::AddQuad(
                mesh, ON_3dPoint(c * 0.1, r * 0.1, 0), ON_3dPoint((c + 1) * 0.1, r * 0.1, 0),
                ON_3dPoint((c + 1) * 0.1, (r + 1) * 0.1, 0), ON_3dPoint(c * 0.1, (r + 1) * 0.1, 0));
    EXPECT_EQ(mesh.FaceCount(), n * n);
    EXPECT_EQ(mesh.VertexCount(), (n + 1) * (n + 1));
    std::vector<int> uses(mesh.VertexCount(), 0);
    for (int f = 0; f < mesh.FaceCount(); f++)
        for (int k = 0; k < 4; k++)
            uses[mesh.m_F[f].vi[k]]++;
    // Only interior vertices are used by four faces. The grid's corners get one use and the other
    // edge vertices get two.
    int four = 0;
    for (int u : uses)
        four += (u == 4);
    EXPECT_EQ(four, (n - 1) * (n - 1));
    EXPECT_TRUE(mesh.IsValid());
}

TEST(ZYVMesh, SharingFollowsSinglePrecision) {
    struct Case {
        const char* name;
        ON_3dPoint a, b;
        bool shared;
    };
    // "same float" differs by 1e-12, which is lost when rounded to single precision. "nearby
    // float" differs by 1e-6, several float steps at 1.0 (each about 1.2e-7). -0.0 compares equal
    // to 0.0.
    const Case cases[] = {
        {"equal", {1, 2, 3}, {1, 2, 3}, true},
        {"minus zero", {0, 0, 0}, {-0.0, 0, -0.0}, true},
        {"same float", {0.1, 0, 0}, {0.1 + 1e-12, 0, 0}, true},
        {"nearby float", {1, 0, 0}, {1.0 + 1e-6, 0, 0}, false},
        {"other axis", {1, 2, 3}, {1, 3, 2}, false},
    };
    for (const Case& c : cases) {
        ON_Mesh mesh;
        // The two triangles always share (10, 0, 0) and (10, 10, 0), so only a against b decides
        // between 3 and 4 vertices.
        ZYVMesh::AddTriangle(mesh, c.a, ON_3dPoint(10, 0, 0), ON_3dPoint(10, 10, 0));
        ZYVMesh::AddTriangle(mesh, ON_3dPoint(10, 10, 0), ON_3dPoint(10, 0, 0), c.b);
        EXPECT_EQ(mesh.m_F[0].vi[0] == mesh.m_F[1].vi[2], c.shared) << c.name;
        EXPECT_EQ(mesh.VertexCount(), c.shared ? 3 : 4) << c.name;
    }
}

TEST(ZYVMesh, CoincidentCornersOfOneFaceRepeatTheIndex) {
    ON_Mesh mesh;
    ZYVMesh::AddQuad(mesh, ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 0), ON_3dPoint(1, 1, 0),
                     ON_3dPoint(0, 1, 0));
    ASSERT_EQ(mesh.FaceCount(), 1);
    EXPECT_EQ(mesh.QuadCount(), 1);
    // The two equal corners get one index, leaving three vertices.
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.CullDegenerateFaces(), 0);  // repaired into a triangle
    EXPECT_EQ(mesh.TriangleCount(), 1);
    EXPECT_TRUE(mesh.IsValid());
}

TEST(ZYVMesh, MeshesUsedInTurnStayApart) {
    ON_Mesh a, b;
    for (int i = 0; i < 20; i++) {
        ON_Mesh& m = (i % 2) ? b : a;
        // Calls alternate between the meshes. Each mesh gets ten triangles whose first two corners
        // are shared and whose third, (i, 1, 0), is new every time, hence 2 + 10.
        ZYVMesh::AddTriangle(m, ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(i, 1, 0));
    }
    EXPECT_EQ(a.VertexCount(), 2 + 10);
    EXPECT_EQ(b.VertexCount(), 2 + 10);
    // No face may hold an index that exists only in the other mesh.
    for (const ON_Mesh* m : {&a, &b})
        for (int f = 0; f < m->FaceCount(); f++)
            for (int k = 0; k < 3; k++)
                ASSERT_LT(m->m_F[f].vi[k], m->VertexCount());
}

TEST(ZYVMesh, ChangesMadeBetweenCallsAreRespected) {
    ON_Mesh mesh;
    ZYVMesh::AddTriangle(mesh, ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(0, 1, 0));

    // A vertex moved by the caller is not shared at its old location.
    mesh.SetVertex(0, ON_3dPoint(5, 5, 5));
    // Vertex 0 now sits at (5, 5, 5), so (0, 0, 0) is appended as index 3 while the other two
    // corners are shared.
    ZYVMesh::AddTriangle(mesh, ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(0, 1, 0));
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(CornerOf(mesh, 1, 0), ON_3dPoint(0, 0, 0));

    // A vertex appended by the caller is shared.
    mesh.SetVertex(mesh.VertexCount(), ON_3dPoint(7, 7, 7));
    ZYVMesh::AddTriangle(mesh, ON_3dPoint(7, 7, 7), ON_3dPoint(1, 0, 0), ON_3dPoint(0, 1, 0));
    EXPECT_EQ(mesh.VertexCount(), 5);
    // Index 4 is the vertex the caller appended.
    EXPECT_EQ(mesh.m_F[2].vi[0], 4);

    // An emptied mesh starts afresh.
    mesh.Destroy();
    ZYVMesh::AddTriangle(mesh, ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(0, 1, 0));
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.FaceCount(), 1);
    EXPECT_TRUE(mesh.IsValid());
}

// Each round first places as many vertices as its number at x = 100 + round, which the new corners
// never match. The triangle must therefore land at indices round to round + 2, reusing no vertex
// from an earlier round's mesh.
TEST(ZYVMesh, NewMeshAtFreedAddressGetsOwnVertices) {
    for (int round = 0; round < 5; round++) {
        auto mesh = std::make_unique<ON_Mesh>();
        // Same address likely reused; its vertices differ from the last round's.
        for (int v = 0; v < round; v++)
            mesh->SetVertex(v, ON_3dPoint(100 + round, v, 0));
        ZYVMesh::AddTriangle(*mesh, ON_3dPoint(round, 0, 0), ON_3dPoint(round, 1, 0),
                             ON_3dPoint(round, 0, 1));
        ASSERT_EQ(mesh->VertexCount(), round + 3);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(mesh->m_F[0].vi[k], round + k);
    }
}

}  // namespace
