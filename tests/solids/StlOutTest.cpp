// AcDb3dSolid::stlOut: the host's STL output of one solid.
#include "Admesh.h"
#include "SolidFixture.h"
#include "SolidTestUtil.h"
#include "StlCheck.h"

#include "acrxhost.h"
#include "CallSite.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

using namespace solidtest;

namespace {

class StlOut : public SolidHostTest {
protected:
    TempFolder m_dir;
};

const wchar_t kNotPositive[] = L"The selected solid(s) must be in positive XYZ space";

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each solid sits with its minimum at (1,2,3).
struct Primitive {
    const char* name;
    std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
    double volume;
};

const Primitive kPrimitives[] = {
    {"box", [](AcDb3dSolid& s) { return s.createBox(2, 3, 4); }, 24},
    {"sphere", [](AcDb3dSolid& s) { return s.createSphere(2); }, 4.0 / 3 * M_PI * 8},
    {"cylinder", [](AcDb3dSolid& s) { return s.createFrustum(4, 1, 1, 1); }, M_PI * 4},
    {"cone", [](AcDb3dSolid& s) { return s.createFrustum(3, 2, 2, 0); }, M_PI * 4},
    {"elliptical frustum", [](AcDb3dSolid& s) { return s.createFrustum(2, 2, 1, 1); },
     M_PI * 2 / 3 * (2 + 0.5 + std::sqrt(2 * 0.5))},
    {"torus", [](AcDb3dSolid& s) { return s.createTorus(4, 1); }, 2 * M_PI* M_PI * 4},
    {"wedge", [](AcDb3dSolid& s) { return s.createWedge(2, 3, 4); }, 12},
};

std::unique_ptr<AcDb3dSolid> MakeAtMinimum(const Primitive& p, double x, double y, double z,
                                           testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(Acad::eOk, p.make(*solid));
    AcDbExtents ext;
    EXPECT_EQ(Acad::eOk, solid->getGeomExtents(ext));
    MoveBy(*solid, x - ext.minPoint().x, y - ext.minPoint().y, z - ext.minPoint().z);
    return solid;
}

// Binary output: 84 + 50 bytes a facet, one closed shell with its normals
// outward, where the solid is, at FACETRES's fineness.
TEST_F(StlOut, BinaryFileIsAClosedOutwardShell) {
    for (const auto& p : kPrimitives) {
        SCOPED_TRACE(p.name);
        auto solid = MakeAtMinimum(p, 1, 2, 3);
        const std::string path = m_dir.file("out.stl");
        ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("out.stl").c_str(), Adesk::kFalse));

        stlcheck::StlFile file = stlcheck::Read(path);
        ASSERT_TRUE(file.ok);
        EXPECT_FALSE(file.ascii);
        ASSERT_GT(file.facets.size(), 0u);
        EXPECT_EQ(84 + 50 * file.facets.size(), file.byteSize);
        EXPECT_NE("solid", Slurp(path).substr(0, 5));

        stlcheck::Shell shell = stlcheck::Measure(file.facets);
        EXPECT_EQ(0u, shell.openEdges);
        EXPECT_LT(shell.worstNormal, 1e-4);
        // Facets cut inside curved faces, so the volume is a little short.
        EXPECT_GT(shell.volume, 0.8 * p.volume);
        EXPECT_LT(shell.volume, 1.0001 * p.volume);
        // Corners lie on the surface: inside the extents, and near them
        // where the facets are as fine as the default FACETRES makes them.
        AcDbExtents ext;
        ASSERT_EQ(Acad::eOk, solid->getGeomExtents(ext));
        const double lo[3] = {1, 2, 3};
        const AcGePoint3d hi = ext.maxPoint();
        const double top[3] = {hi.x, hi.y, hi.z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(shell.min[i], lo[i] - 1e-5);
            EXPECT_LE(shell.max[i], top[i] + 1e-5);
            EXPECT_LT(shell.min[i], lo[i] + 0.05 * (top[i] - lo[i]));
            EXPECT_GT(shell.max[i], top[i] - 0.05 * (top[i] - lo[i]));
        }
    }
}

// The wedge stands tall at its -X end and slopes down to +X: its top edge
// lies over the minimum X, as the host builds it.
TEST_F(StlOut, WedgeSlopesDownAlongX) {
    auto solid = MakeAtMinimum(kPrimitives[6], 0, 0, 0);
    ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("w.stl").c_str(), Adesk::kFalse));
    stlcheck::StlFile file = stlcheck::Read(m_dir.file("w.stl"));
    ASSERT_EQ(8u, file.facets.size());
    int topCorners = 0;
    for (const auto& f : file.facets)
        for (const auto& v : f.v)
            if (v[2] == 4.0f) {
                EXPECT_EQ(0.0f, v[0]);
                ++topCorners;
            }
    EXPECT_GT(topCorners, 0);
}

// An independent reader sees one part with every facet connected.
TEST_F(StlOut, AdmeshReadsOnePart) {
    auto solid = MakeAtMinimum(kPrimitives[5], 0, 0, 0);  // torus: seams both ways
    ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("torus.stl").c_str(), Adesk::kFalse));
    const testsupport::AdmeshReport report = testsupport::ReadWithAdmesh(m_dir.file("torus.stl"));
    ASSERT_TRUE(report.read) << report.output;
    EXPECT_NE(std::string::npos, report.output.find("All facets connected")) << report.output;
    EXPECT_EQ(1, report.parts) << report.output;
}

// ASCII output holds the same facets, corner for corner.
TEST_F(StlOut, AsciiMatchesBinary) {
    auto solid = MakeAtMinimum(kPrimitives[1], 0, 0, 0);
    ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("b.stl").c_str(), Adesk::kFalse));
    ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("a.stl").c_str(), Adesk::kTrue));
    stlcheck::StlFile bin = stlcheck::Read(m_dir.file("b.stl"));
    stlcheck::StlFile text = stlcheck::Read(m_dir.file("a.stl"));
    ASSERT_TRUE(text.ok);
    EXPECT_TRUE(text.ascii);
    ASSERT_EQ(bin.facets.size(), text.facets.size());
    for (size_t i = 0; i < bin.facets.size(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(bin.facets[i].v[k], text.facets[i].v[k]) << "facet " << i;
    EXPECT_EQ(0u, stlcheck::Measure(text.facets).openEdges);
}

// FACETRES (0.01..10) sets the fineness: more facets as it grows. The output
// reads it and leaves it as it was.
TEST_F(StlOut, FacetResGovernsTheFacetCount) {
    auto solid = MakeAtMinimum(kPrimitives[1], 0, 0, 0);
    size_t previous = 0;
    for (double res : {0.01, 0.5, 2.0, 10.0}) {
        SCOPED_TRACE(res);
        ASSERT_EQ(RTNORM, SetFacetRes(res));
        ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("s.stl").c_str(), Adesk::kFalse));
        EXPECT_EQ(res, FacetRes());
        size_t count = stlcheck::Read(m_dir.file("s.stl")).facets.size();
        EXPECT_GT(count, previous);
        previous = count;
    }
}

// A maximum surface deviation, when given, tightens the facets further.
TEST_F(StlOut, MaxSurfaceDeviationRefinesTheFacets) {
    auto solid = MakeAtMinimum(kPrimitives[2], 0, 0, 0);
    ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("c.stl").c_str(), Adesk::kFalse, 0.0));
    size_t plain = stlcheck::Read(m_dir.file("c.stl")).facets.size();
    ASSERT_EQ(Acad::eOk, solid->stlOut(m_dir.wfile("c.stl").c_str(), Adesk::kFalse, 0.001));
    EXPECT_GT(stlcheck::Read(m_dir.file("c.stl")).facets.size(), plain);
}

// Like the real host, the output refuses a solid that reaches below any
// axis, says why, and writes nothing; touching the origin is allowed.
TEST_F(StlOut, RefusesASolidOutsideThePositiveOctant) {
    const struct {
        const char* name;
        double x, y, z;
        bool accepted;
    } cases[] = {
        {"at the origin", 0, 0, 0, true}, {"below x", -0.001, 1, 1, false},
        {"below y", 1, -0.5, 1, false},   {"below z", 1, 1, -3, false},
        {"centred", -1, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcHost::instance().clearTranscript();
        auto solid = MakeAtMinimum(kPrimitives[0], c.x, c.y, c.z);
        const std::string path = m_dir.file("box.stl");
        std::remove(path.c_str());
        Acad::ErrorStatus es = solid->stlOut(m_dir.wfile("box.stl").c_str(), Adesk::kFalse);
        const bool mentioned =
            AcHost::instance().transcript().find(kNotPositive) != std::wstring::npos;
        EXPECT_EQ(c.accepted, es == Acad::eOk);
        EXPECT_EQ(!c.accepted, mentioned);
        EXPECT_EQ(c.accepted, std::ifstream(path).good());
    }
}

// A refused or failed output leaves an existing file as it was.
TEST_F(StlOut, RefusalKeepsAnExistingFile) {
    const std::string path = m_dir.file("keep.stl");
    std::ofstream(path) << "old contents";
    auto solid = NewBox(2, 2, 2);
    EXPECT_NE(Acad::eOk, solid->stlOut(m_dir.wfile("keep.stl").c_str(), Adesk::kFalse));
    EXPECT_EQ("old contents", Slurp(path));
}

// A sphere moved by exactly its own negated minimum, as callers shift a
// solid into positive space, still counts as positive.
TEST_F(StlOut, SolidShiftedByItsOwnMinimumIsAccepted) {
    AcDb3dSolid solid;
    ASSERT_EQ(Acad::eOk, solid.createSphere(2.7));
    MoveBy(solid, 1.3, -0.7, -5.1);
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, solid.getGeomExtents(ext));
    MoveBy(solid, -ext.minPoint().x, -ext.minPoint().y, -ext.minPoint().z);
    ASSERT_EQ(Acad::eOk, solid.stlOut(m_dir.wfile("s.stl").c_str(), Adesk::kFalse));
    stlcheck::Shell shell = stlcheck::Measure(stlcheck::Read(m_dir.file("s.stl")).facets);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(shell.min[i], 0.0f);
    EXPECT_EQ(0u, shell.openEdges);
}

// The module names its file the Windows way: both separators work.
TEST_F(StlOut, WindowsStylePathIsWritten) {
    auto solid = MakeAtMinimum(kPrimitives[0], 0, 0, 0);
    std::wstring path = m_dir.wfile("");
    path.pop_back();
    path += L"\\ZYVTemp.stl";
    ASSERT_EQ(Acad::eOk, solid->stlOut(path.c_str(), Adesk::kFalse));
    EXPECT_EQ(12u, stlcheck::Read(m_dir.file("ZYVTemp.stl")).facets.size());
}

// What cannot be written fails with a file-access status and leaves no
// stray file behind.
TEST_F(StlOut, UnwritablePathFails) {
    auto solid = MakeAtMinimum(kPrimitives[0], 0, 0, 0);
    std::ofstream(m_dir.file("plain")) << "x";
    std::filesystem::create_directory(m_dir.file("folder"));
    const char* targets[] = {"missing/out.stl", "plain/out.stl", "folder"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Acad::eFileAccessErr, solid->stlOut(m_dir.wfile(target).c_str(), Adesk::kFalse));
    }
    std::set<std::string> left;
    for (const auto& name : m_dir.entries())
        left.insert(name);
    EXPECT_EQ((std::set<std::string>{"plain", "folder"}), left);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("folder")));

    EXPECT_EQ(Acad::eInvalidInput, solid->stlOut(L"", Adesk::kFalse));
    EXPECT_EQ(Acad::eInvalidInput, solid->stlOut(nullptr, Adesk::kFalse));
}

TEST_F(StlOut, NullSolidWritesNothing) {
    AcDb3dSolid solid;
    EXPECT_NE(Acad::eOk, solid.stlOut(m_dir.wfile("n.stl").c_str(), Adesk::kFalse));
    EXPECT_FALSE(std::ifstream(m_dir.file("n.stl")).good());
}

}  // namespace
