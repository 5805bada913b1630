// HalvexSTL::STLToMesh: both forms, welding, and the files it refuses.
#include <cmath>

#include "StlTestUtil.h"
#include "CallSite.h"

using namespace stltest;

namespace {

std::string Le32(std::uint32_t x) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(x >> (8 * i));
    return s;
}

std::string LeFloat(float f) { return Le32(Bits(f)); }

// A binary file: the header text, the count to claim, and the facets' corners.
std::string Binary(const std::string& header, std::uint32_t count,
                   const std::vector<std::array<float, 9>>& facets) {
    std::string s = header;
    s.resize(80, ' ');
    s += Le32(count);
    for (const auto& f : facets) {
        s += LeFloat(0) + LeFloat(0) + LeFloat(0);
        for (float x : f)
            s += LeFloat(x);
        s += std::string(2, '\0');
    }
    return s;
}

const std::array<float, 9> kTri1 = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const std::array<float, 9> kTri2 = {1, 0, 0, 1, 1, 0, 0, 1, 0};

const char kFacet[] =
    "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n"
    "  vertex 0 1 0\n endloop\nendfacet\n";

// The mesh a caller may hand in: an earlier object's mesh with colour and
// normals, to see that a failure leaves it alone.
ON_Mesh EarlierMesh() {
    ON_Mesh mesh = Square(7.0f);
    mesh.m_C.Append(ON_Color(1, 2, 3));
    for (int i = 0; i < 4; ++i)
        mesh.m_N.Append(ON_3fVector(0.0f, 0.0f, 1.0f));
    return mesh;
}

void ExpectEarlierMesh(const ON_Mesh& mesh, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    ON_Mesh earlier = EarlierMesh();
    ASSERT_EQ(earlier.VertexCount(), mesh.VertexCount());
    ASSERT_EQ(earlier.FaceCount(), mesh.FaceCount());
    for (int i = 0; i < mesh.VertexCount(); ++i)
        EXPECT_EQ(earlier.m_V[i], mesh.m_V[i]);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(earlier.m_F[0].vi[k], mesh.m_F[0].vi[k]);
    ASSERT_EQ(1, mesh.m_C.Count());
    EXPECT_EQ(static_cast<unsigned>(earlier.m_C[0]), static_cast<unsigned>(mesh.m_C[0]));
    EXPECT_EQ(4, mesh.m_N.Count());
}

struct BadFile {
    const char* name;
    std::string bytes;
    std::string text;  // what GetError must say after the path
};

class StlReadBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(StlReadBadFileTest, RefusedWithAClearTextAndTheMeshUntouched) {
    const BadFile& c = GetParam();
    TempDir dir;
    std::string path = dir.File("bad.stl");
    WriteBytes(path, c.bytes);
    ON_Mesh mesh = EarlierMesh();
    HalvexSTL::MeshToSTL(ON_ClassArray<ON_Mesh>(), L"/dev/null", 1);  // a success first
    EXPECT_EQ(0, HalvexSTL::STLToMesh(Wide(path), mesh));
    std::string error = Narrow(HalvexSTL::GetError());
    EXPECT_NE(std::string::npos, error.find(path)) << error;
    EXPECT_NE(std::string::npos, error.find(c.text)) << error;
    ExpectEarlierMesh(mesh);
}

const std::string kHead = "solid t\n";
const std::string kTail = "endsolid t\n";

INSTANTIATE_TEST_SUITE_P(
    Files, StlReadBadFileTest,
    ::testing::Values(
        BadFile{"Empty", "", " is empty"},
        BadFile{"OneByte", "s", " is too short to be an STL file (1 bytes)"},
        BadFile{"HeaderOnly", std::string(80, 'h'), " is too short to be an STL file (80 bytes)"},
        BadFile{"CountLargerThanFile", Binary("x", 3, {kTri1, kTri2}),
                " is truncated: its header counts 3 facets (234 bytes) but the file has 184 bytes"},
        BadFile{"CountBeyondAnyFile", Binary("x", 0xFFFFFFFFu, {kTri1}),
                " is truncated: its header counts 4294967295 facets"},
        BadFile{
            "CountSmallerThanFile", Binary("x", 1, {kTri1, kTri2}),
            " has an inconsistent size: its header counts 1 facets (134 bytes) but the file has 184 bytes"},
        BadFile{"BinaryNaN", Binary("x", 2, {kTri1, {0, 0, 0, 1, NAN, 0, 0, 1, 0}}),
                " has a non-finite coordinate in facet 2"},
        BadFile{"BinaryInfinity", Binary("x", 1, {{0, 0, 0, 1, 0, 0, 0, -INFINITY, 0}}),
                " has a non-finite coordinate in facet 1"},
        BadFile{"AsciiTruncatedMidFacet",
                kHead + kFacet + "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1",
                " ends in the middle of a facet at line 12"},
        BadFile{"AsciiWithoutEndsolid", kHead + kFacet, " ends without \"endsolid\""},
        BadFile{"AsciiNaN",
                kHead + "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex nan 0 0\n",
                " has a non-finite coordinate at line 5"},
        BadFile{
            "AsciiInfinity",
            kHead + "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 -inf 0\n",
            " has a non-finite coordinate at line 6"},
        BadFile{"AsciiOutOfFloatRange", kHead + "facet normal 0 0 1\nouter loop\nvertex 1e39 0 0\n",
                " has a non-finite coordinate at line 4"},
        BadFile{"AsciiVertexWithTwoNumbers",
                kHead + "facet normal 0 0 1\nouter loop\nvertex 0 0\nvertex 1 0 0\n",
                " at line 5: expected a number but found \"vertex\""},
        BadFile{"AsciiFourVertices",
                kHead +
                    "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                    "vertex 1 1 0\nvertex 0 1 0\nendloop\nendfacet\n" +
                    kTail,
                " has a facet with more than 3 vertices at line 7"},
        BadFile{"AsciiTwoVertices",
                kHead + "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\n",
                " has a facet with 2 vertices at line 6"},
        BadFile{"AsciiMisspelledKeyword",
                kHead + kFacet + "facet normal 0 0 1\n outer lop\n" + kTail,
                " at line 10: expected \"loop\" but found \"lop\""},
        BadFile{"AsciiGarbageNumber", kHead + "facet normal 0 0 1\nouter loop\nvertex 0 0x1 0\n",
                " at line 4: expected a number but found \"0x1\""},
        BadFile{"AsciiTextAfterEndsolid", kHead + kFacet + kTail + "garbage\n",
                " at line 10: expected \"solid\" but found \"garbage\""},
        BadFile{"NeitherForm", std::string(200, '\x01'),
                " is truncated: its header counts 16843009 facets"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// Paths that name no readable file; a pipe is refused without waiting for a
// writer.
TEST(StlRead, PathsThatAreNoFile) {
    TempDir dir;
    ::mkfifo(dir.File("pipe.stl").c_str(), 0600);
    ::mkdir(dir.File("folder.stl").c_str(), 0755);
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {dir.File("none.stl"), "The file " + dir.File("none.stl") + " does not exist"},
        {dir.File("pipe.stl"), "Cannot read " + dir.File("pipe.stl") + ": not a regular file"},
        {dir.File("folder.stl"),
         "Cannot read " + dir.File("folder.stl") + ": the path is a folder"},
    };
    for (const Case& c : cases) {
        ON_Mesh mesh = EarlierMesh();
        EXPECT_EQ(0, HalvexSTL::STLToMesh(Wide(c.path), mesh));
        EXPECT_EQ(c.error, Narrow(HalvexSTL::GetError()));
        ExpectEarlierMesh(mesh);
    }
}

// The forms that real files take; each must read as the same two triangles
// sharing an edge (4 welded vertices).
TEST(StlRead, AsciiVariants) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string two =
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 "
        "0\nendloop\nendfacet\n"
        "facet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 "
        "0\nendloop\nendfacet\n";
    auto crlf = [](std::string s) {
        std::string out;
        for (char c : s)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    auto tabs = [](std::string s) {
        for (char& c : s)
            if (c == ' ')
                c = '\t';
        return s;
    };
    auto upper = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const Case cases[] = {
        {"plain", "solid x\n" + two + "endsolid x\n"},
        {"CRLF", crlf("solid x\n" + two + "endsolid x\n")},
        {"tabs", tabs("solid x\n" + two + "endsolid x\n")},
        {"upper case", upper("solid x\n" + two + "endsolid x\n")},
        {"no final newline, no names", "solid\n" + two + "endsolid"},
        {"name with spaces and colour",
         "solid my part color=FF0000 \n" + two + "endsolid my part\n"},
        {"two solids", "solid a\n" + two.substr(0, two.size() / 2) + "endsolid a\nsolid b\n" +
                           two.substr(two.size() / 2) + "endsolid b\n"},
        {"normals ignored, signs and exponents",
         "solid x\nfacet normal nan 9 -inf\nouter loop\nvertex +0 0e0 0\nvertex 1E0 0 0e5\n"
         "vertex 0 +1.0 0\nendloop\nendfacet\nfacet normal 0 0 0\nouter loop\nvertex 10e-1 0 0\n"
         "vertex 1 1 0\nvertex .0 1 0\nendloop\nendfacet\nendsolid\n"},
        {"facets on one line", "solid x\n" +
                                   [&] {
                                       std::string s = two;
                                       for (char& c : s)
                                           if (c == '\n')
                                               c = ' ';
                                       return s;
                                   }() +
                                   "\n endsolid x"},
        {"leading blank lines", "\n\n  solid x\n" + two + "endsolid x\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File("a.stl");
        WriteBytes(path, c.text);
        ON_Mesh mesh;
        ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), mesh)) << Narrow(HalvexSTL::GetError());
        ASSERT_EQ(2, mesh.FaceCount());
        ASSERT_EQ(4, mesh.VertexCount());
        EXPECT_EQ(ON_3fPoint(1.0f, 1.0f, 0.0f), mesh.m_V[mesh.m_F[1].vi[1]]);
        EXPECT_EQ(mesh.m_F[0].vi[1], mesh.m_F[1].vi[0]);
        EXPECT_EQ(mesh.m_F[0].vi[2], mesh.m_F[1].vi[2]);
    }
}

// Binary wins when the size fits the count, even after a header that begins
// with "solid", as many exporters write.
TEST(StlRead, BinaryWhoseHeaderStartsWithSolid) {
    TempDir dir;
    std::string path = dir.File("b.stl");
    WriteBytes(path, Binary("solid exported by some CAD", 2, {kTri1, kTri2}));
    ON_Mesh mesh;
    ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), mesh)) << Narrow(HalvexSTL::GetError());
    EXPECT_EQ(2, mesh.FaceCount());
    EXPECT_EQ(4, mesh.VertexCount());
}

// On success nothing of the earlier mesh survives: not its vertices, faces,
// colours or normals.
TEST(StlRead, ReplacesWhatTheMeshHeldBefore) {
    TempDir dir;
    std::string path = dir.File("b.stl");
    WriteBytes(path, Binary("x", 1, {kTri1}));
    ON_Mesh mesh = EarlierMesh();
    mesh.m_FN.Append(ON_3fVector(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), mesh));
    ASSERT_EQ(3, mesh.VertexCount());
    ASSERT_EQ(1, mesh.FaceCount());
    EXPECT_EQ(ON_3fPoint(1.0f, 0.0f, 0.0f), mesh.m_V[mesh.m_F[0].vi[1]]);
    EXPECT_EQ(0, mesh.m_C.Count());
    EXPECT_EQ(0, mesh.m_N.Count());
    EXPECT_EQ(0, mesh.m_FN.Count());
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(mesh.m_F[0].vi[k], 3);
}

// Welding is by exact float bits: a grid of shared corners collapses to one
// vertex per corner; a position one ulp away stays apart.
TEST(StlRead, WeldsOnlyIdenticalVertices) {
    const int n = 120;  // enough corners to make the weld table grow
    ON_ClassArray<ON_Mesh> meshes;
    ON_Mesh& grid = meshes.AppendNew();
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            grid.SetVertex(y * (n + 1) + x, ON_3fPoint(x * 0.1f, y * 0.1f, 0.0f));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int a = y * (n + 1) + x;
            grid.SetQuad(grid.FaceCount(), a, a + 1, a + n + 2, a + n + 1);
        }
    ON_Mesh& apart = meshes.AppendNew();
    apart.SetVertex(0, ON_3fPoint(0.0f, 0.0f, 0.0f));
    apart.SetVertex(1, ON_3fPoint(std::nextafter(0.1f, 1.0f), 0.0f, 0.0f));
    apart.SetVertex(2, ON_3fPoint(0.0f, 0.1f, 0.0f));
    apart.SetTriangle(0, 0, 1, 2);

    TempDir dir;
    for (int type : {HalvexSTL::kAscii, HalvexSTL::kBinary}) {
        SCOPED_TRACE(type);
        std::string path = dir.File("grid.stl");
        ASSERT_EQ(1, HalvexSTL::MeshToSTL(meshes, Wide(path), type));
        ON_Mesh back;
        ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), back));
        EXPECT_EQ(2 * n * n + 1, back.FaceCount());
        EXPECT_EQ((n + 1) * (n + 1) + 1, back.VertexCount());
    }
}

// Every number in an ASCII file reads as the float nearest to its decimal
// value, whichever way another program printed it; strtof is the reference.
TEST(StlRead, AsciiNumbersReadAsTheNearestFloat) {
    std::vector<std::string> texts = {
        "16777217",
        "-16777219",
        "33554434",
        "0.1",
        "-0",
        "1E-5",
        "1.5e+02",
        "+2.5",
        "3.4028235e38",
        "3.4028236e38",
        "1e-45",
        "1.17549435e-38",
        "12345678901234567890",
        "0.000000000000000000000000000001",
        "0.100000001490116119384765625",
        "1.000000059604644775390625",
        "9007199254740993",
        "1e22",
        "1e23",
        "123456789e-30",
        "1e-50",
        "-1e-400",
        "7.0064923216240854e-46",
    };
    std::uint32_t state = 2463534242u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = next();
        float any;
        std::memcpy(&any, &bits, 4);
        if (std::isfinite(any)) {  // also the extremes: subnormals, huge exponents
            std::snprintf(buf, sizeof buf, "%.9g", any);
            texts.push_back(buf);
        }
        double typical = (static_cast<double>(next()) / 4294967296.0 - 0.5) * 2000.0;
        const char* formats[] = {"%.17g", "%.6e", "%.3f", "%.8g", "%.12g"};
        std::snprintf(buf, sizeof buf, formats[i % 5], typical);
        texts.push_back(buf);
    }
    // Texts beyond float's range are the reader's errors, tested elsewhere.
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [](const std::string& t) {
                                   return !std::isfinite(std::strtof(t.c_str(), nullptr));
                               }),
                texts.end());
    while (texts.size() % 9)
        texts.push_back("0");

    std::string file = "solid numbers\n";
    for (std::size_t i = 0; i < texts.size(); i += 9) {
        file += "facet normal 0 0 0\nouter loop\n";
        for (int c = 0; c < 3; ++c)
            file += "vertex " + texts[i + 3 * c] + " " + texts[i + 3 * c + 1] + " " +
                    texts[i + 3 * c + 2] + "\n";
        file += "endloop\nendfacet\n";
    }
    file += "endsolid numbers\n";
    TempDir dir;
    WriteBytes(dir.File("n.stl"), file);
    ON_Mesh mesh;
    ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(dir.File("n.stl")), mesh))
        << Narrow(HalvexSTL::GetError());
    ASSERT_EQ(static_cast<int>(texts.size() / 9), mesh.FaceCount());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ON_3fPoint& v = mesh.m_V[mesh.m_F[static_cast<int>(i / 9)].vi[(i % 9) / 3]];
        float expected = std::strtof(texts[i].c_str(), nullptr);
        ASSERT_EQ(Bits(expected), Bits(v[static_cast<int>(i % 3)])) << texts[i];
    }
}

TEST(StlRead, SuccessKeepsTheLastErrorText) {
    TempDir dir;
    ON_Mesh mesh;
    EXPECT_EQ(0, HalvexSTL::STLToMesh(Wide(dir.File("none.stl")), mesh));
    CString before = HalvexSTL::GetError();
    WriteBytes(dir.File("ok.stl"), Binary("x", 1, {kTri1}));
    EXPECT_EQ(1, HalvexSTL::STLToMesh(Wide(dir.File("ok.stl")), mesh));
    EXPECT_EQ(Narrow(before), Narrow(HalvexSTL::GetError()));
}

}  // namespace
