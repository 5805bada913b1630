// ON_MeshTopology: coincident mesh vertices join, shared sides are one edge.
#include "opennurbs.h"
#include "CallSite.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Two triangles and a quad over a unit square strip; the second triangle
// carries its own copies of two corners (vertices 3 and 4), as meshes read
// face by face do.
//
//   2 ---- 1/4 ---- 6
//   |  \    |       |
//   |   \   |  quad |
//   0 ---- 3(=?)--- 5      0=(0,0) 1=(1,1) 2=(0,1) 3=(1,0) 4=(1,1) 5=(2,0) 6=(2,1)
ON_Mesh Strip(testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    ON_Mesh m;
    const ON_3dPoint v[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0},
                            {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {0, 0, 0}};
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(m.SetVertex(i, v[i]));
    EXPECT_TRUE(m.SetTriangle(0, 0, 1, 2));
    EXPECT_TRUE(m.SetTriangle(1, 7, 3, 4));  // 7 sits on 0, 4 on 1
    EXPECT_TRUE(m.SetQuad(2, 3, 5, 6, 4));
    return m;
}

TEST(ON_MeshTopology, CoincidentVerticesJoinAndSharedSidesAreOneEdge) {
    const ON_Mesh mesh = Strip();
    const ON_MeshTopology& top = mesh.Topology();
    ASSERT_TRUE(top.IsValid());
    EXPECT_EQ(top.m_mesh, &mesh);
    EXPECT_EQ(top.TopVertexCount(), 6);  // 8 mesh vertices at 6 locations
    // edges: 0-1 (diagonal, shared), 1-2, 2-0, 0-3, 3-1 (shared), 3-5, 5-6, 6-1
    EXPECT_EQ(top.TopEdgeCount(), 8);
    EXPECT_EQ(top.TopFaceCount(), 3);

    // vertices in location order (x, then y, then z), each with its mesh vertices
    ON_3dPoint prev = top.TopVertexPoint(0);
    for (int t = 1; t < top.TopVertexCount(); t++) {
        const ON_3dPoint p = top.TopVertexPoint(t);
        EXPECT_TRUE(prev.x < p.x || (prev.x == p.x && prev.y < p.y)) << t;
        prev = p;
    }
    EXPECT_EQ(top.m_topv_map[0], top.m_topv_map[7]);
    EXPECT_EQ(top.m_topv_map[1], top.m_topv_map[4]);
    const ON_MeshTopologyVertex& origin = top.m_topv[top.m_topv_map[0]];
    ASSERT_EQ(origin.m_v_count, 2);
    EXPECT_EQ(origin.m_vi[0], 0);  // the first mesh vertex stands for the location
    EXPECT_EQ(origin.m_vi[1], 7);
    EXPECT_EQ(top.TopVertexPoint(top.m_topv_map[7]), ON_3dPoint(0, 0, 0));

    // every edge joins two different locations, once, and knows its faces
    std::set<std::pair<int, int>> seen;
    int shared = 0;
    for (int e = 0; e < top.TopEdgeCount(); e++) {
        const ON_MeshTopologyEdge& edge = top.m_tope[e];
        EXPECT_LT(edge.m_topvi[0], edge.m_topvi[1]);
        EXPECT_TRUE(seen.insert({edge.m_topvi[0], edge.m_topvi[1]}).second);
        EXPECT_GE(edge.m_topf_count, 1);
        if (edge.m_topf_count == 2)
            shared++;
        const ON_Line l = top.TopEdgeLine(e);
        EXPECT_GT(l.Length(), 0.0);
    }
    EXPECT_EQ(shared, 2);
    // each vertex lists the edges that end there
    const ON_MeshTopologyVertex& corner = top.m_topv[top.m_topv_map[1]];  // (1,1): to 0, 2, 3, 6
    EXPECT_EQ(corner.m_tope_count, 4);
    // face sides point at their edges; a triangle repeats its third side
    for (int f = 0; f < 3; f++) {
        const ON_MeshTopologyFace& tf = top.m_topf[f];
        ASSERT_TRUE(tf.IsValid());
        const ON_MeshFace& F = mesh.m_F[f];
        const int corners = F.IsTriangle() ? 3 : 4;
        for (int k = 0; k < corners; k++) {
            const ON_MeshTopologyEdge& edge = top.m_tope[tf.m_topei[k]];
            const int a = top.m_topv_map[F.vi[k]], b = top.m_topv_map[F.vi[(k + 1) % corners]];
            EXPECT_EQ(edge.m_topvi[tf.m_reve[k] ? 1 : 0], a);
            EXPECT_EQ(edge.m_topvi[tf.m_reve[k] ? 0 : 1], b);
        }
        if (corners == 3) {
            EXPECT_EQ(tf.m_topei[3], tf.m_topei[2]);
        }
    }
    // out of range
    EXPECT_EQ(top.TopVertexPoint(-1), ON_3dPoint::UnsetPoint);
    EXPECT_EQ(top.TopVertexPoint(6), ON_3dPoint::UnsetPoint);
    EXPECT_FALSE(top.TopEdgeLine(8).IsValid());
}

TEST(ON_MeshTopology, FollowsTheMeshAndSkipsCollapsedFaces) {
    ON_Mesh mesh = Strip();
    EXPECT_EQ(mesh.Topology().TopVertexCount(), 6);
    // moving a copy of a corner away splits the location in two
    mesh.m_V[7] = ON_3fPoint(0.0f, -1.0f, 0.0f);
    EXPECT_EQ(mesh.Topology().TopVertexCount(), 7);
    // a face whose corners collapse onto two locations has no edges
    ASSERT_TRUE(mesh.SetVertex(8, ON_3dPoint(2, 1, 0)));
    ASSERT_TRUE(mesh.SetTriangle(3, 5, 6, 8));  // 8 sits on 6
    const ON_MeshTopology& top = mesh.Topology();
    EXPECT_EQ(top.TopFaceCount(), 4);
    EXPECT_FALSE(top.m_topf[3].IsValid());
    // the moved triangle has edges 7-3 and 7-1 of its own instead of 0-3 and the shared 0-1
    EXPECT_EQ(top.TopEdgeCount(), 9);
    // a copy of a mesh builds its own topology
    const ON_Mesh copy = mesh;
    EXPECT_EQ(&copy.Topology().m_mesh[0], &copy);
    EXPECT_EQ(copy.Topology().TopEdgeCount(), 9);

    const ON_Mesh empty;
    EXPECT_EQ(empty.Topology().TopVertexCount(), 0);
    EXPECT_EQ(empty.Topology().TopEdgeCount(), 0);
}

}  // namespace
