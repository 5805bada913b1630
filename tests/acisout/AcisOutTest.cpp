// AcDbBody::acisOut: what it refuses, the ACIS topology it writes for each
// primitive, and an independent reader (ezdxf) on its planar bodies.
#include "HostTest.h"
#include "SatText.h"

#include "dbbody.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "gemat3d.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using namespace acisouttest;
namespace fs = std::filesystem;

namespace {

class AcisOut : public HostTest {
protected:
    std::string path(const std::string& name) const { return tempDir() + "/" + name; }

    static Acad::ErrorStatus Out(const std::string& file, std::vector<AcDbEntity*> ents) {
        AcDbVoidPtrArray list;
        for (AcDbEntity* e : ents)
            list.append(e);
        std::wstring wide(file.begin(), file.end());
        return AcDbBody::acisOut(wide.c_str(), list);
    }
};

TEST_F(AcisOut, RefusalsWriteNothingAndKeepAnExistingFile) {
    const std::string file = path("keep.sat");
    { std::ofstream(file) << "precious"; }
    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDb3dSolid empty;
    AcDbBody emptyBody;
    AcDbRegion emptyRegion;
    auto box = std::make_unique<AcDb3dSolid>();
    ASSERT_EQ(Acad::eOk, box->createBox(1, 2, 3));
    struct Case {
        const char* what;
        std::vector<AcDbEntity*> ents;
        Acad::ErrorStatus expected;
    };
    const Case cases[] = {
        {"empty list", {}, Acad::eInvalidInput},
        {"null entry", {box.get(), nullptr}, Acad::eNullEntityPointer},
        {"a line", {box.get(), &line}, Acad::eNotApplicable},
        {"a solid without a body", {&empty}, Acad::eNotApplicable},
        {"a body without a body", {&emptyBody}, Acad::eNotApplicable},
        {"a region without a body", {&emptyRegion}, Acad::eNotApplicable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Out(file, c.ents)) << c.what;
        EXPECT_EQ("precious", ReadText(file)) << c.what;
    }
    AcDbVoidPtrArray one;
    one.append(box.get());
    EXPECT_EQ(Acad::eInvalidInput, AcDbBody::acisOut(nullptr, one));
    EXPECT_EQ(Acad::eInvalidInput, AcDbBody::acisOut(L"", one));
    // A folder that does not exist: no file, no temporary left behind.
    EXPECT_EQ(Acad::eFileAccessErr, Out(path("missing/out.sat"), {box.get()}));
    EXPECT_EQ(Acad::eFileAccessErr, Out(tempDir(), {box.get()}));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(tempDir()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(1u, files);
}

// ACIS states periodic faces without seams and poles: a cylinder's side has
// its two circles as loops, a whole sphere or torus has no loop at all.
TEST_F(AcisOut, EachPrimitiveInAcisTopology) {
    struct Case {
        const char* what;
        std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
        std::map<std::string, int> census;
    };
    const Case cases[] = {
        {"box",
         [](AcDb3dSolid& s) { return s.createBox(1, 2, 3); },
         {{"face", 6},
          {"loop", 6},
          {"coedge", 24},
          {"edge", 12},
          {"vertex", 8},
          {"point", 8},
          {"plane-surface", 6},
          {"straight-curve", 12}}},
        {"wedge",
         [](AcDb3dSolid& s) { return s.createWedge(3, 2, 1); },
         {{"face", 5},
          {"loop", 5},
          {"coedge", 18},
          {"edge", 9},
          {"vertex", 6},
          {"plane-surface", 5},
          {"straight-curve", 9}}},
        {"sphere",
         [](AcDb3dSolid& s) { return s.createSphere(2); },
         {{"face", 1}, {"sphere-surface", 1}}},
        {"torus",
         [](AcDb3dSolid& s) { return s.createTorus(5, 1); },
         {{"face", 1}, {"torus-surface", 1}}},
        {"cylinder",
         [](AcDb3dSolid& s) { return s.createFrustum(4, 1, 1, 1); },
         {{"face", 3},
          {"loop", 4},
          {"coedge", 4},
          {"edge", 2},
          {"vertex", 2},
          {"point", 2},
          {"plane-surface", 2},
          {"cone-surface", 1},
          {"ellipse-curve", 2}}},
        {"cone",
         [](AcDb3dSolid& s) { return s.createFrustum(4, 2, 2, 0); },
         {{"face", 2},
          {"loop", 2},
          {"coedge", 2},
          {"edge", 1},
          {"vertex", 1},
          {"point", 1},
          {"plane-surface", 1},
          {"cone-surface", 1},
          {"ellipse-curve", 1}}},
        {"frustum",
         [](AcDb3dSolid& s) { return s.createFrustum(4, 2, 2, 1); },
         {{"face", 3},
          {"loop", 4},
          {"coedge", 4},
          {"edge", 2},
          {"vertex", 2},
          {"plane-surface", 2},
          {"cone-surface", 1},
          {"ellipse-curve", 2}}},
    };
    for (const Case& c : cases) {
        AcDb3dSolid solid;
        ASSERT_EQ(Acad::eOk, c.make(solid)) << c.what;
        const std::string file = path(std::string(c.what) + ".sat");
        ASSERT_EQ(Acad::eOk, Out(file, {&solid})) << c.what;
        const std::string sat = ReadText(file);
        EXPECT_EQ(0u, sat.rfind("700 0 1 0\n", 0)) << c.what;
        EXPECT_NE(std::string::npos, sat.find("\nEnd-of-ACIS-data\n")) << c.what;
        std::map<std::string, int> census = Census(sat);
        EXPECT_EQ(1, census["body"]) << c.what;
        EXPECT_EQ(1, census["lump"]) << c.what;
        EXPECT_EQ(1, census["shell"]) << c.what;
        for (const auto& [name, count] : c.census)
            EXPECT_EQ(count, census[name]) << c.what << ": " << name;
        for (const char* absent : {"edge", "vertex", "loop"})
            if (!c.census.count(absent)) {
                EXPECT_EQ(0, census[absent]) << c.what << ": " << absent;
            }
    }
}

// An elliptical frustum has neither a cone nor a circle in it any more: its
// side and rims go out as exact B-splines.
TEST_F(AcisOut, OtherGeometryAsExactBSplines) {
    AcDb3dSolid solid;
    ASSERT_EQ(Acad::eOk, solid.createFrustum(4, 2, 1, 2));
    const std::string file = path("elliptic.sat");
    ASSERT_EQ(Acad::eOk, Out(file, {&solid}));
    const std::string sat = ReadText(file);
    std::map<std::string, int> census = Census(sat);
    EXPECT_EQ(3, census["face"]);
    EXPECT_LE(1, census["spline-surface"]);
    EXPECT_LE(2, census["intcurve-curve"]);
    EXPECT_NE(std::string::npos, sat.find("exactsur full nu")) << sat.substr(0, 2000);
    EXPECT_NE(std::string::npos, sat.find("exactcur full nu"));
}

// Several entities: one body each, in list order.
TEST_F(AcisOut, OneBodyPerEntity) {
    AcDb3dSolid a, b;
    ASSERT_EQ(Acad::eOk, a.createBox(1, 1, 1));
    ASSERT_EQ(Acad::eOk, b.createSphere(1));
    const std::string file = path("two.sat");
    ASSERT_EQ(Acad::eOk, Out(file, {&a, &b}));
    const std::string sat = ReadText(file);
    EXPECT_EQ(0u, sat.rfind("700 0 2 0\n", 0));
    std::vector<std::string> names = RecordNames(sat);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("body", names[0]);
    EXPECT_EQ(2, Census(sat)["body"]);
}

// ezdxf, an independent reader, reads the planar bodies back: closed, with
// outward normals and the solid's volume, wherever the solid stands.
TEST_F(AcisOut, EzdxfReadsPlanarBodies) {
    const fs::path script = fs::path(ACISOUT_TEST_DIR) / "ezdxf_sat_check.py";
    if (std::system(TRIVANE_PYTHON3 " -c \"import ezdxf.acis.api\" 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    struct Case {
        const char* what;
        std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
        int faces, vertices;
        double volume;
    };
    const Case cases[] = {
        {"box", [](AcDb3dSolid& s) { return s.createBox(1, 2, 3); }, 6, 8, 6.0},
        {"wedge", [](AcDb3dSolid& s) { return s.createWedge(3, 2, 1); }, 5, 6, 3.0},
    };
    for (const Case& c : cases) {
        AcDb3dSolid solid;
        ASSERT_EQ(Acad::eOk, c.make(solid));
        // Turned and moved off the origin, mirrored too: the writer follows
        // the faces' orientation, not the frame's.
        AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(10, -20, 5)) *
                         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal());
        ASSERT_EQ(Acad::eOk, solid.transformBy(m));
        for (bool mirrored : {false, true}) {
            if (mirrored) {
                AcGeMatrix3d mirror;
                mirror.entry[0][0] = -1;
                ASSERT_EQ(Acad::eOk, solid.transformBy(mirror));
            }
            const std::string file = path(std::string(c.what) + ".sat");
            ASSERT_EQ(Acad::eOk, Out(file, {&solid}));
            const std::string cmd = std::string(TRIVANE_PYTHON3 " ") + script.string() + " " + file;
            FILE* p = popen(cmd.c_str(), "r");
            ASSERT_NE(nullptr, p);
            char buf[512] = {};
            std::string out;
            while (fgets(buf, sizeof buf, p))
                out += buf;
            ASSERT_EQ(0, pclose(p)) << c.what << ": " << out;
            std::istringstream line(out);
            int faces = 0, vertices = 0, closed = 0;
            double volume = 0;
            double normals = 0;  // 1 when every face normal points out
            line >> faces >> vertices >> closed >> volume >> normals;
            EXPECT_EQ(c.faces, faces) << c.what << " mirrored " << mirrored;
            EXPECT_EQ(c.vertices, vertices) << c.what;
            EXPECT_EQ(1, closed) << c.what;
            EXPECT_NEAR(c.volume, volume, 1e-9 * c.volume) << c.what << " mirrored " << mirrored;
            EXPECT_GT(normals, 0.5) << c.what << " mirrored " << mirrored;
        }
    }
}

}  // namespace
