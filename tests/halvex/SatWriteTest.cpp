// HalvexACISMesh::MeshToSAT: polyhedral SAT bodies, read back by ezdxf's
// ACIS loader as an independent reader, and the writer's refusals.
#include <array>
#include <cmath>
#include <functional>
#include <cstdio>
#include <map>
#include <regex>

#include "HalvexACISMesh.h"
#include "HalvexTestHooks.h"
#include "StlTestUtil.h"

using namespace stltest;

namespace {

// What the peer reader found in one body.
struct PeerBody {
    std::map<std::string, double> v;
    double operator[](const char* key) const {
        auto it = v.find(key);
        return it == v.end() ? -1.0 : it->second;
    }
};

// Runs ezdxf on the file; an empty list when it could not read it.
std::vector<PeerBody> ReadWithEzdxf(const std::string& path, std::string& output) {
    std::vector<PeerBody> bodies;
#ifdef HALVEX_EZDXF_PYTHON
    std::string command =
        std::string(HALVEX_EZDXF_PYTHON) + " '" + HALVEX_SAT_PEER + "' '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return bodies;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        output.append(buf, n);
    if (::pclose(pipe) != 0)
        return bodies;
    static const std::regex kBody("\\{([^}]*)\\}");
    static const std::regex kField("\"(\\w+)\": ([-0-9.e+]+|true|false)");
    for (auto b = std::sregex_iterator(output.begin(), output.end(), kBody);
         b != std::sregex_iterator(); ++b) {
        PeerBody body;
        const std::string fields = (*b)[1];
        for (auto f = std::sregex_iterator(fields.begin(), fields.end(), kField);
             f != std::sregex_iterator(); ++f) {
            const std::string value = (*f)[2];
            body.v[(*f)[1]] = value == "true" ? 1.0 : value == "false" ? 0.0 : std::stod(value);
        }
        bodies.push_back(body);
    }
#endif
    return bodies;
}

ON_3fPoint P(float x, float y, float z) { return ON_3fPoint(x, y, z); }

void AddVertices(ON_Mesh& mesh, std::initializer_list<ON_3fPoint> points) {
    for (const ON_3fPoint& p : points)
        mesh.SetVertex(mesh.m_V.Count(), p);
}

void AddTriangles(ON_Mesh& mesh, std::initializer_list<std::array<int, 3>> tris, int offset = 0) {
    for (const auto& t : tris)
        mesh.SetTriangle(mesh.m_F.Count(), t[0] + offset, t[1] + offset, t[2] + offset);
}

// The unit cube as six outward quads on eight shared vertices.
ON_Mesh QuadCube(float size = 1.0f) {
    ON_Mesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.SetVertex(i,
                       ON_3fPoint(i & 1 ? size : 0.0f, i & 2 ? size : 0.0f, i & 4 ? size : 0.0f));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        mesh.SetQuad(mesh.m_F.Count(), q[0], q[1], q[2], q[3]);
    return mesh;
}

// The same cube as twelve triangles, each with three vertices of its own,
// as an STL file would give it.
ON_Mesh TriangleSoupCube() {
    const ON_Mesh cube = QuadCube();
    ON_Mesh soup;
    for (int f = 0; f < cube.m_F.Count(); ++f) {
        const int* q = cube.m_F[f].vi;
        for (const auto& t :
             {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
            const int base = soup.m_V.Count();
            for (int k : t)
                soup.SetVertex(soup.m_V.Count(), cube.m_V[k]);
            soup.SetTriangle(soup.m_F.Count(), base, base + 1, base + 2);
        }
    }
    return soup;
}

double TetrahedronVolume(const ON_Mesh& mesh) {
    auto d = [&](int i) {
        return std::array<double, 3>{double(mesh.m_V[i].x) - mesh.m_V[0].x,
                                     double(mesh.m_V[i].y) - mesh.m_V[0].y,
                                     double(mesh.m_V[i].z) - mesh.m_V[0].z};
    };
    const auto a = d(1), b = d(2), c = d(3);
    return std::fabs(a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0])) /
           6.0;
}

struct PeerCase {
    const char* name;
    std::function<ON_Mesh()> make;
    int vertexOption;
    // Expected: lumps, faces, coedges, edges, vertices, coedges without a
    // partner; closed; volume (negative: not checked).
    int lumps, faces, coedges, edges, vertices, lonely;
    bool closed;
    double volume;
};

class SatPeerTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(SatPeerTest, EzdxfReadsTheTopology) {
#ifndef HALVEX_EZDXF_PYTHON
    GTEST_SKIP() << "python3-ezdxf is not installed; the peer reader is missing";
#endif
    const PeerCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("mesh.sat");
    ASSERT_EQ(1, HalvexACISMesh::MeshToSAT(c.make(), Wide(path), c.vertexOption))
        << Narrow(HalvexACISMesh::GetError());
    std::string output;
    const std::vector<PeerBody> bodies = ReadWithEzdxf(path, output);
    ASSERT_EQ(1u, bodies.size()) << output;
    const PeerBody& b = bodies[0];
    EXPECT_EQ(c.lumps, b["lumps"]) << output;
    EXPECT_EQ(c.faces, b["faces"]) << output;
    EXPECT_EQ(c.coedges, b["coedges"]) << output;
    EXPECT_EQ(c.edges, b["edges"]) << output;
    EXPECT_EQ(c.vertices, b["vertices"]) << output;
    EXPECT_EQ(c.lonely, b["lonely"]) << output;
    EXPECT_EQ(0, b["same_sense"]) << "neighbours must run their shared edge both ways: " << output;
    EXPECT_EQ(c.closed ? 1.0 : 0.0, b["closed"]) << output;
    if (c.volume >= 0) {
        EXPECT_NEAR(c.volume, b["volume"], 1e-6 * c.volume) << output;
    }
}

ON_Mesh Tetra() { return Tetrahedron(); }

ON_Mesh TwoTetrahedra() {
    ON_Mesh mesh = Tetrahedron();
    const ON_Mesh other = Tetrahedron();
    for (int i = 0; i < 4; ++i)
        mesh.SetVertex(4 + i, ON_3fPoint(other.m_V[i].x + 100.0f, other.m_V[i].y, other.m_V[i].z));
    for (int f = 0; f < 4; ++f) {
        const int* vi = other.m_F[f].vi;
        mesh.SetTriangle(4 + f, vi[0] + 4, vi[1] + 4, vi[2] + 4);
    }
    return mesh;
}

// A tetrahedron plus faces that bound no area: a repeated corner, three
// corners on a line, and a quad folded onto its diagonal.
ON_Mesh TetrahedronWithDegenerateFaces() {
    ON_Mesh mesh = Tetrahedron();
    AddVertices(mesh, {P(0, 0, 0), P(1, 1, 1), P(2, 2, 2)});
    AddTriangles(mesh, {{0, 0, 1}, {4, 5, 6}});
    mesh.SetQuad(mesh.m_F.Count(), 0, 1, 0, 2);
    return mesh;
}

// Four corners off one plane, and a quad that crosses itself.
ON_Mesh BentAndCrossedQuads() {
    ON_Mesh mesh;
    AddVertices(mesh, {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0.25f), P(0, 1, 0)});
    mesh.SetQuad(0, 0, 1, 2, 3);
    AddVertices(mesh, {P(5, 0, 0), P(6, 1, 0), P(6, 0, 0), P(5, 1, 0)});
    mesh.SetQuad(1, 4, 5, 6, 7);
    return mesh;
}

// Two triangles over the unit square: an open sheet.
ON_Mesh OpenSquare() {
    ON_Mesh mesh = Square();
    mesh.m_F.SetCount(0);
    AddTriangles(mesh, {{0, 1, 2}, {0, 2, 3}});
    return mesh;
}

const PeerCase kPeerCases[] = {
    {"Tetrahedron", Tetra, 0, 1, 4, 12, 6, 4, 0, true, TetrahedronVolume(Tetrahedron())},
    {"QuadCube", [] { return QuadCube(2.5f); }, 0, 1, 6, 24, 12, 8, 0, true, 2.5 * 2.5 * 2.5},
    {"SoupWelded", TriangleSoupCube, 1, 1, 12, 36, 18, 8, 0, true, 1.0},
    {"SoupByIndex", TriangleSoupCube, 0, 12, 12, 36, 36, 36, 36, false, -1},
    {"OpenSheet", OpenSquare, 1, 1, 2, 6, 5, 4, 4, false, -1},
    {"TwoPieces", TwoTetrahedra, 0, 2, 8, 24, 12, 8, 0, true, 2 * TetrahedronVolume(Tetrahedron())},
    {"DegenerateLeftOut", TetrahedronWithDegenerateFaces, 1, 1, 4, 12, 6, 4, 0, true,
     TetrahedronVolume(Tetrahedron())},
    {"BentQuadSplit", BentAndCrossedQuads, 0, 2, 4, 12, 10, 8, 8, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Meshes, SatPeerTest, ::testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The list form: one body a mesh, or all meshes as lumps of one body.
TEST(SatListTest, BodyOptionGroupsTheMeshes) {
#ifndef HALVEX_EZDXF_PYTHON
    GTEST_SKIP() << "python3-ezdxf is not installed; the peer reader is missing";
#endif
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(Tetrahedron());
    meshes.Append(QuadCube(3.0f));
    meshes.Append(OpenSquare());
    TempDir dir;
    const std::string path = dir.File("list.sat");
    std::string output;

    ASSERT_EQ(1, HalvexACISMesh::MeshToSAT(meshes, Wide(path), 1, HalvexACISMesh::kBodyPerMesh));
    std::vector<PeerBody> bodies = ReadWithEzdxf(path, output);
    ASSERT_EQ(3u, bodies.size()) << output;
    EXPECT_EQ(4, bodies[0]["faces"]);
    EXPECT_EQ(6, bodies[1]["faces"]);
    EXPECT_NEAR(27.0, bodies[1]["volume"], 1e-9);
    EXPECT_EQ(2, bodies[2]["faces"]);
    EXPECT_EQ(0, bodies[2]["closed"]);

    output.clear();
    ASSERT_EQ(1, HalvexACISMesh::MeshToSAT(meshes, Wide(path), 1, HalvexACISMesh::kOneBody));
    bodies = ReadWithEzdxf(path, output);
    ASSERT_EQ(1u, bodies.size()) << output;
    EXPECT_EQ(3, bodies[0]["lumps"]);
    EXPECT_EQ(12, bodies[0]["faces"]);
}

// Corners are written so that they read back as the very same floats.
TEST(SatTextTest, CornersReadBackAsTheSameFloats) {
    TempDir dir;
    const std::string path = dir.File("t.sat");
    const ON_Mesh mesh = Tetrahedron();
    ASSERT_EQ(1, HalvexACISMesh::MeshToSAT(mesh, Wide(path), 1));
    const std::string text = ReadBytes(path);
    EXPECT_EQ(0u, text.find("700 0 1 0")) << text.substr(0, 80);
    EXPECT_NE(std::string::npos, text.find("\nEnd-of-ACIS-data\n"));
    std::vector<std::array<float, 3>> points;
    static const std::regex kPoint("\npoint \\$-1 -1 \\$-1 (\\S+) (\\S+) (\\S+) #");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), kPoint);
         m != std::sregex_iterator(); ++m)
        points.push_back({std::stof((*m)[1]), std::stof((*m)[2]), std::stof((*m)[3])});
    ASSERT_EQ(4u, points.size());
    for (int i = 0; i < 4; ++i) {
        const ON_3fPoint& p = mesh.m_V[i];
        bool found = false;
        for (const auto& q : points)
            found |= Bits(q[0]) == Bits(p.x == 0 ? 0.0f : p.x) && Bits(q[1]) == Bits(p.y) &&
                     Bits(q[2]) == Bits(p.z);
        EXPECT_TRUE(found) << "vertex " << i;
    }
}

struct RefusalCase {
    const char* name;
    std::function<ON_Mesh()> make;
    int option;
    const char* words;  // in the error text
};

ON_Mesh FaceToMissingVertex() {
    ON_Mesh mesh = Tetrahedron();
    mesh.SetTriangle(4, 0, 1, 7);
    return mesh;
}

ON_Mesh NotANumber() {
    ON_Mesh mesh = Tetrahedron();
    mesh.m_V[2].y = std::nanf("");
    return mesh;
}

ON_Mesh OnlyDegenerate() {
    ON_Mesh mesh;
    AddVertices(mesh, {P(0, 0, 0), P(1, 0, 0), P(2, 0, 0)});
    AddTriangles(mesh, {{0, 1, 2}, {0, 0, 1}});
    return mesh;
}

const RefusalCase kRefusals[] = {
    {"MissingVertex", FaceToMissingVertex, 1, "refers to vertex 7"},
    {"NotFinite", NotANumber, 1, "vertex 2 has a coordinate that is not a finite number"},
    {"NoArea", OnlyDegenerate, 1, "has no face with an area"},
    {"NoFaces", [] { return ON_Mesh(); }, 1, "has no face with an area"},
    {"UnknownOption", Tetra, 2, "Unknown vertex option 2"},
};

class SatRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refused mesh leaves the existing file as it was and nothing beside it.
TEST_P(SatRefusalTest, ExistingFileSurvives) {
    TempDir dir;
    const std::string path = dir.File("keep.sat");
    WriteBytes(path, "old contents");
    EXPECT_EQ(0, HalvexACISMesh::MeshToSAT(GetParam().make(), Wide(path), GetParam().option));
    EXPECT_NE(std::string::npos, Narrow(HalvexACISMesh::GetError()).find(GetParam().words))
        << Narrow(HalvexACISMesh::GetError());
    EXPECT_EQ("old contents", ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"keep.sat"}, dir.Names());
}

INSTANTIATE_TEST_SUITE_P(Meshes, SatRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SatRefusalListTest, ListRefusals) {
    TempDir dir;
    const std::string path = dir.File("list.sat");
    ON_ClassArray<ON_Mesh> meshes;
    EXPECT_EQ(0, HalvexACISMesh::MeshToSAT(meshes, Wide(path), 1, 1));
    EXPECT_NE(std::string::npos, Narrow(HalvexACISMesh::GetError()).find("no mesh to write"));
    meshes.Append(Tetrahedron());
    EXPECT_EQ(0, HalvexACISMesh::MeshToSAT(meshes, Wide(path), 1, 3));
    EXPECT_EQ("Unknown body option 3", Narrow(HalvexACISMesh::GetError()));
    // The second mesh's fault names it, and the first is not written alone.
    meshes.Append(OnlyDegenerate());
    EXPECT_EQ(0, HalvexACISMesh::MeshToSAT(meshes, Wide(path), 1, 1));
    EXPECT_NE(std::string::npos, Narrow(HalvexACISMesh::GetError()).find("mesh 1 has no face"));
    EXPECT_TRUE(dir.Names().empty());
    // A folder that does not exist; a success leaves the last text alone.
    EXPECT_EQ(0, HalvexACISMesh::MeshToSAT(Tetrahedron(), Wide(dir.File("none/x.sat")), 1));
    const std::string text = Narrow(HalvexACISMesh::GetError());
    EXPECT_NE(std::string::npos, text.find("the folder does not exist")) << text;
    EXPECT_EQ(1, HalvexACISMesh::MeshToSAT(Tetrahedron(), Wide(path), 1));
    EXPECT_EQ(text, Narrow(HalvexACISMesh::GetError()));
}

// A grid of n x n unit squares, as triangles: a sheet of 2n^2 faces.
ON_Mesh Grid(int n) {
    ON_Mesh mesh;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            mesh.SetVertex(i * (n + 1) + j, P(0.1f * i, 0.1f * j, 0.01f * ((i * j) % 7)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j, b = a + 1, c = a + n + 2, d = a + n + 1;
            AddTriangles(mesh, {{a, b, c}, {a, c, d}});
        }
    return mesh;
}

// A disk that fills up at any point loses nothing: the old file stays as it
// was and no temporary is left beside it.
TEST(SatFileSafetyTest, FullDiskKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("out.sat");
    const ON_Mesh mesh = Grid(40);  // some 2.5 MB of SAT text
    for (long long limit : {0LL, 1LL, 100LL, (1LL << 20) + 7}) {
        SCOPED_TRACE(limit);
        WriteBytes(path, "the old file");
        halvex::SetWriteFaultAfter(limit);
        EXPECT_EQ(0, HalvexACISMesh::MeshToSAT(mesh, Wide(path), 1));
        halvex::SetWriteFaultAfter(-1);
        EXPECT_EQ("Cannot write " + path + ": the disk is full",
                  Narrow(HalvexACISMesh::GetError()));
        EXPECT_EQ("the old file", ReadBytes(path));
        EXPECT_EQ(std::vector<std::string>{"out.sat"}, dir.Names());
    }
    EXPECT_EQ(1, HalvexACISMesh::MeshToSAT(mesh, Wide(path), 1));
    EXPECT_GT(ReadBytes(path).size(), (1u << 20) + 7);
}

}  // namespace
