// ON_Mesh as openNURBS defines it: faces of four indices (a triangle
// repeats its third), single-precision vertices, and the repair functions.
#include "opennurbs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Unit square corners 0..3 and a fifth point off the square.
ON_Mesh Square(int extra_vertices = 1) {
    // Vertices must be set in index order: SetVertex only replaces an existing index or appends
    // one at the end, as the SetVertex test checks.
    ON_Mesh mesh;
    mesh.SetVertex(0, ON_3dPoint(0, 0, 0));
    mesh.SetVertex(1, ON_3dPoint(1, 0, 0));
    mesh.SetVertex(2, ON_3dPoint(1, 1, 0));
    mesh.SetVertex(3, ON_3dPoint(0, 1, 0));
    for (int i = 0; i < extra_vertices; i++)
        mesh.SetVertex(4 + i, ON_3dPoint(2 + i, 2, 0));
    return mesh;
}

// Collects whatever IsValid writes to its log, so the IsValid test can require the text to be
// empty exactly when the mesh is valid.
struct LogCapture : ON_TextLog {
    std::string text;
    void AppendText(const char* s) override { text += s; }
};

TEST(ON_Mesh, FacesAndVerticesHaveOpenNurbsSizes) {
    // 12 bytes a vertex and 16 a face: a million faces cost tens of MB.
    EXPECT_EQ(sizeof(ON_3fPoint), 12u);
    EXPECT_EQ(sizeof(ON_MeshFace), 16u);
    // Reserves room for a million vertices and a million faces: at 12 and 16 bytes each that is
    // 28,000,000 bytes, which leaves about 2 MB under the bound checked below.
    ON_Mesh mesh(1000000, 1000000, false, false);
    EXPECT_GE(mesh.m_F.Capacity(), 1000000);
    EXPECT_LT(mesh.SizeOf(), 30u * 1000u * 1000u);
}

TEST(ON_Mesh, SetVertexSetsOrAppendsOnly) {
    ON_Mesh mesh;
    // An empty mesh accepts only index 0: index 1 would leave a gap and -1 is negative, so both
    // fail.
    EXPECT_FALSE(mesh.SetVertex(1, ON_3dPoint(1, 2, 3)));
    EXPECT_FALSE(mesh.SetVertex(-1, ON_3dPoint(1, 2, 3)));
    EXPECT_TRUE(mesh.SetVertex(0, ON_3dPoint(1, 2, 3)));
    EXPECT_TRUE(mesh.SetVertex(1, ON_3fPoint(4.0f, 5.0f, 6.0f)));
    // Index 0 now exists, so this overwrites it instead of appending, and the count stays 2.
    EXPECT_TRUE(mesh.SetVertex(0, ON_3dPoint(7, 8, 9)));
    ASSERT_EQ(mesh.VertexCount(), 2);
    EXPECT_EQ(mesh.m_V[0], ON_3fPoint(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(mesh.m_V[1], ON_3fPoint(4.0f, 5.0f, 6.0f));
    // Vertices are single precision.
    mesh.SetVertex(0, ON_3dPoint(0.1, 0, 0));
    // 0.1 has no exact float, so storing it through the double overload rounds to the same value
    // as the literal 0.1f.
    EXPECT_EQ(mesh.m_V[0].x, 0.1f);
}

TEST(ON_Mesh, SetTriangleRepeatsThirdIndex) {
    ON_Mesh mesh = Square();
    // As with SetVertex, a face may only be replaced or appended, so index 1 fails while the mesh
    // has no faces.
    EXPECT_FALSE(mesh.SetTriangle(1, 0, 1, 2));
    EXPECT_TRUE(mesh.SetTriangle(0, 0, 1, 2));
    EXPECT_TRUE(mesh.SetQuad(1, 0, 1, 2, 3));
    EXPECT_TRUE(mesh.SetTriangle(1, 1, 2, 3));  // replaces the quad
    ASSERT_EQ(mesh.FaceCount(), 2);
    const int* vi = mesh.m_F[1].vi;
    EXPECT_EQ(vi[0], 1);
    EXPECT_EQ(vi[1], 2);
    EXPECT_EQ(vi[2], 3);
    EXPECT_EQ(vi[3], 3);
    // The counts come from the stored indices, so replacing the quad with a triangle moves it from
    // QuadCount to TriangleCount.
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_EQ(mesh.QuadCount(), 0);
    mesh.SetQuad(2, 0, 1, 2, 3);
    EXPECT_EQ(mesh.QuadCount(), 1);
}

struct CullCase {
    const char* name;
    int vi[4];
    bool kept;
    int expect[4];  // the face after culling when kept
};

// Vertices 0..3 are the square's corners; vertex 4 sits apart; vertex 5 has
// the same location as vertex 0.
const CullCase kCullCases[] = {
    {"valid triangle", {0, 1, 2, 2}, true, {0, 1, 2, 2}},
    {"valid quad", {0, 1, 2, 3}, true, {0, 1, 2, 3}},
    {"index past the end", {0, 1, 6, 6}, false, {}},
    {"negative index", {0, -1, 2, 3}, false, {}},
    {"quad with one index out of range", {0, 1, 2, 99}, false, {}},
    {"triangle with two equal corners", {0, 0, 2, 2}, false, {}},
    {"triangle closing on its first corner", {0, 1, 0, 0}, false, {}},
    {"quad with adjacent equal corners", {0, 1, 1, 2}, true, {0, 1, 2, 2}},
    {"quad whose last corner repeats the first", {0, 1, 2, 0}, true, {0, 1, 2, 2}},
    {"quad with first two corners equal", {0, 0, 2, 3}, true, {0, 2, 3, 3}},
    {"quad with opposite equal corners", {0, 1, 0, 3}, false, {}},
    {"all four corners equal", {1, 1, 1, 1}, false, {}},
    {"quad with two corners at one location", {0, 1, 2, 5}, true, {0, 1, 2, 2}},
    {"triangle with two corners at one location", {5, 0, 1, 1}, false, {}},
};

class CullDegenerateFacesTest : public testing::TestWithParam<CullCase> {};

TEST_P(CullDegenerateFacesTest, DropsOrRepairsFace) {
    const CullCase& c = GetParam();
    ON_Mesh mesh = Square(1);
    // Vertex 5 is appended after Square(1)'s vertices 0..4 and repeats vertex 0's location, so
    // cases can test faces whose indices differ but whose corners coincide.
    mesh.SetVertex(5, ON_3dPoint(0, 0, 0));
    mesh.SetQuad(0, 2, 3, 4, 4);  // a good face before and after the one tested
    mesh.SetQuad(1, c.vi[0], c.vi[1], c.vi[2], c.vi[3]);
    mesh.SetTriangle(2, 1, 2, 4);
    // Computing face normals first fills m_FN with one entry per face, so the check below shows
    // that culling removes a face's normal along with the face.
    mesh.ComputeFaceNormals();

    const int culled = mesh.CullDegenerateFaces();
    // Only removed faces are counted; a repaired face, such as {0,1,1,2} becoming {0,1,2,2}, adds
    // nothing.
    EXPECT_EQ(culled, c.kept ? 0 : 1);
    ASSERT_EQ(mesh.FaceCount(), c.kept ? 3 : 2);
    EXPECT_EQ(mesh.m_FN.Count(), mesh.FaceCount());  // face normals follow their faces
    // The neighbouring faces start at vertex 2 and vertex 1, so these checks show that culling the
    // middle face keeps the others in order.
    EXPECT_EQ(mesh.m_F[0].vi[0], 2);
    EXPECT_EQ(mesh.m_F.Last()->vi[0], 1);
    if (c.kept) {
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(mesh.m_F[1].vi[k], c.expect[k]) << "corner " << k;
    }
    EXPECT_EQ(mesh.VertexCount(), 6);  // vertices are not touched
}

INSTANTIATE_TEST_SUITE_P(Faces, CullDegenerateFacesTest, testing::ValuesIn(kCullCases),
                         [](const testing::TestParamInfo<CullCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; p++)
                                 n += isalnum((unsigned char)*p) ? *p : '_';
                             return n;
                         });

TEST(ON_Mesh, CullUnusedVerticesRenumbersFacesAndVertexArrays) {
    ON_Mesh mesh;
    for (int i = 0; i < 6; i++)
        mesh.SetVertex(i, ON_3dPoint(i, i * i, 0));
    for (int i = 0; i < 6; i++) {
        mesh.m_C.Append(ON_Color(i, 0, 0));
        mesh.m_N.Append(ON_3fVector(0.0f, 0.0f, (float)i));
    }
    // Vertices 0 and 3 are unused.
    mesh.SetTriangle(0, 1, 2, 4);
    mesh.SetQuad(1, 5, 4, 2, 1);

    // The used vertices 1, 2, 4 and 5 become 0, 1, 2 and 3 in their old order, so face {1,2,4,4}
    // becomes {0,1,2,2} and {5,4,2,1} becomes {3,2,1,0}.
    EXPECT_EQ(mesh.CullUnusedVertices(), 2);
    ASSERT_EQ(mesh.VertexCount(), 4);
    // Vertex i was placed at x = i, so the x values that remain show which old vertices survived.
    const float xs[] = {1, 2, 4, 5};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(mesh.m_V[i].x, xs[i]);
        EXPECT_EQ(mesh.m_C[i].Red(), (int)xs[i]);  // per-vertex colours follow
        EXPECT_EQ(mesh.m_N[i].z, xs[i]);
    }
    const int f0[] = {0, 1, 2, 2}, f1[] = {3, 2, 1, 0};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(mesh.m_F[0].vi[k], f0[k]);
        EXPECT_EQ(mesh.m_F[1].vi[k], f1[k]);
    }
    EXPECT_TRUE(mesh.IsValid());
    // A second call finds every vertex used and removes nothing.
    EXPECT_EQ(mesh.CullUnusedVertices(), 0);
}

TEST(ON_Mesh, CullUnusedVerticesKeepsBadIndexOutOfRange) {
    // Index 7 is past the end of 8 vertices minus the unused ones: after
    // renumbering it must not point at a real vertex.
    ON_Mesh mesh;
    for (int i = 0; i < 7; i++)
        mesh.SetVertex(i, ON_3dPoint(i, 0, i % 2));
    mesh.SetTriangle(0, 0, 1, 2);
    mesh.SetQuad(1, 0, 1, 2, 7);
    mesh.SetTriangle(2, 0, 1, 3);
    // In-range indices use only vertices 0..3, so 4, 5 and 6 go and four remain; index 7 keeps no
    // vertex and must not be renumbered into 0..3.
    EXPECT_EQ(mesh.CullUnusedVertices(), 3);
    ASSERT_EQ(mesh.VertexCount(), 4);
    EXPECT_FALSE(mesh.m_F[1].IsValid(mesh.VertexCount()));
    // Only face 1 holds the bad index, so exactly one face is culled and what remains is a valid
    // mesh.
    EXPECT_EQ(mesh.CullDegenerateFaces(), 1);
    EXPECT_TRUE(mesh.IsValid());
}

TEST(ON_Mesh, CullUnusedVerticesLeavesSingleColourEntry) {
    // One colour for the whole mesh is not a per-vertex array.
    ON_Mesh mesh = Square(2);
    mesh.SetQuad(0, 0, 1, 2, 3);
    mesh.m_C.Append(ON_Color(10, 20, 30));
    // Square(2) has six vertices and the quad uses 0..3, so two are removed; the lone colour does
    // not match the vertex count and is left as it is.
    EXPECT_EQ(mesh.CullUnusedVertices(), 2);
    ASSERT_EQ(mesh.m_C.Count(), 1);
    EXPECT_EQ((unsigned int)mesh.m_C[0], (unsigned int)ON_Color(10, 20, 30));
}

TEST(ON_Mesh, CompactCullsAndTrims) {
    ON_Mesh mesh(100, 100, false, false);
    mesh = Square(3);
    mesh.SetQuad(0, 0, 1, 2, 3);
    mesh.SetQuad(1, 4, 4, 5, 5);  // degenerate: its vertices become unused
    // Square(3) gives seven vertices; the quad {4,4,5,5} is culled, which leaves 4, 5 and 6
    // unused, so three go and both capacities must shrink to the counts.
    EXPECT_TRUE(mesh.Compact());
    EXPECT_EQ(mesh.FaceCount(), 1);
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.m_V.Capacity(), 4);
    EXPECT_EQ(mesh.m_F.Capacity(), 1);
}

TEST(ON_Mesh, IsValid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        void (*spoil)(ON_Mesh&);
        bool valid;
    };
    // Captureless lambdas convert to plain function pointers but cannot read the loop variable, so
    // the bad value reaches them through this static.
    static float s_bad;
    const Case cases[] = {
        {"good quad and triangle", [](ON_Mesh&) {}, true},
        {"no faces", [](ON_Mesh& m) { m.m_F.Empty(); }, false},
        {"empty mesh", [](ON_Mesh& m) { m.Destroy(); }, false},
        {"bad coordinate", [](ON_Mesh& m) { m.m_V[2].y = s_bad; }, false},
        {"unset coordinate", [](ON_Mesh& m) { m.m_V[2].z = ON_UNSET_FLOAT; }, false},
        {"index past the end", [](ON_Mesh& m) { m.m_F[1].vi[0] = 5; }, false},
        {"negative index", [](ON_Mesh& m) { m.m_F[0].vi[3] = -1; }, false},
        {"triangle with repeated corner", [](ON_Mesh& m) { m.m_F[1].vi[1] = m.m_F[1].vi[0]; },
         false},
        {"quad with opposite corners equal", [](ON_Mesh& m) { m.m_F[0].vi[2] = m.m_F[0].vi[0]; },
         false},
        {"normals not one per vertex",
         [](ON_Mesh& m) { m.m_N.Append(ON_3fVector(0.0f, 0.0f, 1.0f)); }, false},
        {"one colour for the mesh", [](ON_Mesh& m) { m.m_C.Append(ON_Color(1, 2, 3)); }, true},
    };
    // Each case runs once with NaN and once with infinity; only the bad coordinate case reads the
    // value.
    for (float bad : {nan, inf})
        for (const Case& c : cases) {
            s_bad = bad;
            ON_Mesh mesh = Square(1);
            mesh.SetQuad(0, 0, 1, 2, 3);
            mesh.SetTriangle(1, 2, 3, 4);
            c.spoil(mesh);
            LogCapture log;
            EXPECT_EQ(mesh.IsValid(&log), c.valid) << c.name;
            // A valid mesh must log nothing, and an invalid one must log a reason.
            EXPECT_EQ(log.text.empty(), c.valid) << c.name << ": " << log.text;
            // Calling without a log must give the same answer as calling with one.
            EXPECT_EQ(mesh.IsValid(), c.valid) << c.name;
        }
}

TEST(ON_Mesh, TransformAndTranslate) {
    ON_Mesh mesh = Square(0);
    mesh.SetQuad(0, 0, 1, 2, 3);
    mesh.ComputeVertexNormals();
    ON_Xform rot;
    // A quarter turn about the x axis through (0,1,0): vertex 0 lies one unit below the axis in y
    // and goes to (0,1,-1), and the normal (0,0,1) turns to (0,-1,0).
    rot.Rotation(ON_PI / 2, ON_xaxis, ON_3dPoint(0, 1, 0));
    ASSERT_TRUE(mesh.Transform(rot));
    // Rotating the plane z=0 about the line y=1 parallel to x stands it up.
    EXPECT_NEAR(mesh.m_V[0].y, 1.0f, 1e-6);
    EXPECT_NEAR(mesh.m_V[0].z, -1.0f, 1e-6);
    EXPECT_NEAR(mesh.m_N[0].y, -1.0f, 1e-6);
    EXPECT_NEAR(mesh.m_N[0].z, 0.0f, 1e-6);

    ASSERT_TRUE(mesh.Translate(ON_3dVector(10, 0, 0)));
    // After the turn x spans 0..1 and z spans -1..0; the shift adds 10 to x only.
    const ON_BoundingBox box = mesh.BoundingBox();
    ASSERT_TRUE(box.IsValid());
    EXPECT_DOUBLE_EQ(box.m_min.x, 10.0);
    EXPECT_DOUBLE_EQ(box.m_max.x, 11.0);
    EXPECT_NEAR(box.m_min.z, -1.0, 1e-6);
    EXPECT_NEAR(box.m_max.z, 0.0, 1e-6);
    // A mesh with no vertices has no valid box.
    EXPECT_FALSE(ON_Mesh().BoundingBox().IsValid());
}

TEST(ON_Mesh, CopiesAreIndependent) {
    ON_Mesh a = Square(0);
    a.SetQuad(0, 0, 1, 2, 3);
    a.m_C.Append(ON_Color(1, 2, 3));
    // Copy construction and assignment must both give deep copies, so changing a afterward leaves
    // b and c as they were.
    ON_Mesh b(a);
    ON_Mesh c;
    c = a;
    a.m_V[0].x = 42.0f;
    a.m_F[0].vi[0] = 3;
    a.m_C[0] = ON_Color(9, 9, 9);
    for (const ON_Mesh* m : {&b, &c}) {
        EXPECT_EQ(m->m_V[0].x, 0.0f);
        EXPECT_EQ(m->m_F[0].vi[0], 0);
        EXPECT_EQ(m->m_C[0].Red(), 1);
        EXPECT_EQ(m->VertexCount(), 4);
    }
    // Self-assignment must leave the mesh whole.
    c = c;
    EXPECT_EQ(c.VertexCount(), 4);

    // A move takes the arrays and leaves the source empty.
    const ON_3fPoint* block = c.m_V.Array();
    ON_Mesh d(std::move(c));
    // The same array pointer shows the vertex block was handed over, not copied.
    EXPECT_EQ(d.m_V.Array(), block);
    EXPECT_EQ(d.FaceCount(), 1);
    EXPECT_EQ(d.m_C.Count(), 1);
    EXPECT_EQ(c.VertexCount(), 0);
    EXPECT_EQ(c.FaceCount(), 0);
    b = std::move(d);
    EXPECT_EQ(b.m_V.Array(), block);
    EXPECT_EQ(d.VertexCount(), 0);
}

TEST(ON_Mesh, AppendOffsetsIndicesAndNeverRevivesBadOnes) {
    ON_Mesh a = Square(0);
    a.SetQuad(0, 0, 1, 2, 3);
    ON_Mesh b = Square(0);
    b.SetTriangle(0, 0, 1, 2);
    b.SetTriangle(1, 0, 1, -1);  // bad in b, and must stay bad
    // a's four vertices come first, so b's indices are shifted by 4: triangle {0,1,2,2} becomes
    // {4,5,6,6}.
    a.Append(b);
    ASSERT_EQ(a.VertexCount(), 8);
    ASSERT_EQ(a.FaceCount(), 3);
    EXPECT_EQ(a.m_F[1].vi[0], 4);
    EXPECT_EQ(a.m_F[1].vi[3], 6);
    // Adding the offset 4 to -1 would give 3, a real vertex, so the face must still fail
    // IsValid(8).
    EXPECT_FALSE(a.m_F[2].IsValid(8));
    // Appending a mesh to itself doubles both counts: 8 vertices become 16 and 3 faces become 6.
    a.Append(a);
    EXPECT_EQ(a.VertexCount(), 16);
    EXPECT_EQ(a.FaceCount(), 6);
}

}  // namespace
