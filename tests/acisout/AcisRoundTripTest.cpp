// Round trips through SAT: a body read (or made by the host's commands),
// written with acisOut and read back with acisIn keeps its faces, edges,
// vertices and its volume (or area), and stays a valid shape.
#include "BodyProbe.h"
#include "acdbhostacis.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include "Corpus.h"
#include "HostTest.h"
#include "ModelSpace.h"

#include "adscodes.h"
#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "winplat/strconv.h"
#include "CallSite.h"

#include <cmath>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const void* BodyOf(const AcDbEntity* e) {
    if (auto* s = AcDb3dSolid::cast(e))
        return s->body();
    if (auto* b = AcDbBody::cast(e))
        return b->body();
    if (auto* r = AcDbRegion::cast(e))
        return r->body();
    return nullptr;
}

std::string Describe(const bodyprobe::Measure& m) {
    return std::to_string(m.faces) + " faces, " + std::to_string(m.edges) + " edges, " +
           std::to_string(m.vertices) + " vertices, volume " + std::to_string(m.volume) +
           ", area " + std::to_string(m.area);
}

void ExpectSameMeasure(const bodyprobe::Measure& a, const bodyprobe::Measure& b,
                       const std::string& what, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    EXPECT_TRUE(b.valid) << what << ": read back invalid";
    EXPECT_EQ(a.solids, b.solids) << what;
    EXPECT_EQ(a.faces, b.faces) << what << ": " << Describe(a) << " / " << Describe(b);
    EXPECT_EQ(a.edges, b.edges) << what << ": " << Describe(a) << " / " << Describe(b);
    EXPECT_EQ(a.vertices, b.vertices) << what << ": " << Describe(a) << " / " << Describe(b);
    if (a.solids > 0) {
        EXPECT_NEAR(a.volume, b.volume, 1e-6 * std::fabs(a.volume)) << what;
    }
    EXPECT_NEAR(a.area, b.area, 1e-6 * a.area) << what;
}

class AcisRoundTrip : public HostTest {
protected:
    // Writes `e` alone with acisOut, reads the file back, and compares.
    void RoundTrip(const AcDbEntity* e, const std::string& what, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        bodyprobe::Measure before;
        ASSERT_TRUE(bodyprobe::Probe(BodyOf(e), before)) << what;
        EXPECT_TRUE(before.valid) << what << ": read invalid";
        const std::wstring file = winplat::FromUtf8(tempDir() + "/roundtrip.sat");
        AcDbVoidPtrArray out;
        out.append(const_cast<AcDbEntity*>(e));
        ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(file.c_str(), out)) << what;
        AcDbVoidPtrArray back;
        ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(file.c_str(), back)) << what;
        ASSERT_EQ(1, back.length()) << what;
        auto* again = static_cast<AcDbEntity*>(back[0]);
        EXPECT_EQ(e->isA(), again->isA()) << what;
        bodyprobe::Measure after;
        EXPECT_TRUE(bodyprobe::Probe(BodyOf(again), after)) << what;
        ExpectSameMeasure(before, after, what);
        for (int i = 0; i < back.length(); ++i)
            delete static_cast<AcDbEntity*>(back[i]);
    }

    static std::vector<AcDbObjectId> ModelSpace() { return testsupport::ModelSpaceIds(db()); }

    // Every ACIS entity of model space, round-tripped.
    int RoundTripModelSpace(const std::string& what) {
        int n = 0;
        for (const AcDbObjectId& id : ModelSpace()) {
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (BodyOf(e)) {
                RoundTrip(e, what + " #" + std::to_string(n));
                ++n;
            }
            e->close();
        }
        return n;
    }
};

// The host's primitives (planes, cylinders, cones, spheres, tori), and
// B-spline faces and edges.
TEST_F(AcisRoundTrip, HostPrimitives) {
    queue({L"0,0,0", L"10,20,30"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    queue({L"40,0,0", L"3"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_SPHERE"));
    queue({L"60,0,0", L"4", L"-7"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_CYLINDER"));
    queue({L"80,0,0", L"4", L"6"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_CONE"));
    queue({L"100,0,0", L"4", L"T", L"1.5", L"6"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_CONE"));
    queue({L"120,5,5", L"6", L"1.5"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_TORUS"));
    EXPECT_EQ(6, RoundTripModelSpace("primitive"));

    // Turned off the axes and mirrored: the frames are left-handed now.
    AcDb3dSolid wedge, prism;
    ASSERT_EQ(Acad::eOk, wedge.createWedge(3, 4, 5));
    // A prism over a profile of a rational B-spline arc and a line: its rim
    // edges go out as intcurves, its curved side as an exact B-spline.
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(2, 5, 0);
    poles(3) = gp_Pnt(7, 4, 0);
    poles(4) = gp_Pnt(10, 0, 0);
    TColStd_Array1OfReal weights(1, 4), knots(1, 2);
    weights(1) = 1, weights(2) = 0.7, weights(3) = 1.3, weights(4) = 1;
    knots(1) = 0, knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineCurve) arc = new Geom_BSplineCurve(poles, weights, knots, mults, 3);
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(arc).Edge(),
                                 BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(0, 0, 0)).Edge());
    acis::BodyShape made;
    made.shape =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire()).Face(), gp_Vec(1, 2, 6)).Shape();
    made.kind = acis::BodyKind::Solid;
    Acad::ErrorStatus es;
    std::unique_ptr<AcDbEntity> holder(acis::NewBodyEntity(made, es));
    ASSERT_EQ(Acad::eOk, es);
    ASSERT_EQ(Acad::eOk, prism.setBody(AcDb3dSolid::cast(holder.get())->body()));
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.4, AcGeVector3d(1, -2, 0.5).normal());
    m.entry[0][0] = -m.entry[0][0];
    m.entry[0][1] = -m.entry[0][1];
    m.entry[0][2] = -m.entry[0][2];
    for (AcDb3dSolid* s : {&wedge, &prism}) {
        RoundTrip(s, "unmoved");
        ASSERT_EQ(Acad::eOk, s->transformBy(m));
        RoundTrip(s, "mirrored");
    }
    for (const AcDbObjectId& id : ModelSpace()) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForWrite));
        EXPECT_EQ(Acad::eOk, e->transformBy(m));
        RoundTrip(e, "primitive mirrored");
        e->close();
    }
}

// Closed B-spline faces, which ACIS states without a seam: the side of an
// elliptical frustum (closed round its axis), also lying on its side so that
// the surface's closed direction is no longer the one the host made it in.
TEST_F(AcisRoundTrip, ClosedBSplineFaces) {
    AcDb3dSolid frustum, cylinder, cone;
    ASSERT_EQ(Acad::eOk, frustum.createFrustum(4, 2, 1, 2));
    ASSERT_EQ(Acad::eOk, cylinder.createFrustum(3, 1.5, 0.5, 1.5));
    ASSERT_EQ(Acad::eOk, cone.createFrustum(5, 3, 1, 0));
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(1.1, AcGeVector3d(1, 2, -0.5).normal()) *
                           AcGeMatrix3d::translation(AcGeVector3d(10, -4, 7));
    for (AcDb3dSolid* s : {&frustum, &cylinder, &cone}) {
        RoundTrip(s, "unmoved");
        ASSERT_EQ(Acad::eOk, s->transformBy(m));
        RoundTrip(s, "turned");
    }
}

// Solids that booleans leave: a plate with a hole through it (a planar face
// with an inner loop, a cylinder bounded by two circles), a cylinder cut half
// away, and two separate boxes made one body (two lumps).
TEST_F(AcisRoundTrip, BooleanResults) {
    auto box = [](double x, double y, double z, AcGeVector3d at) {
        auto* s = new AcDb3dSolid;
        EXPECT_EQ(Acad::eOk, s->createBox(x, y, z));
        EXPECT_EQ(Acad::eOk, s->transformBy(AcGeMatrix3d::translation(at)));
        return s;
    };
    auto rod = [](double r, double h, AcGeVector3d at) {
        auto* s = new AcDb3dSolid;
        EXPECT_EQ(Acad::eOk, s->createFrustum(h, r, r, r));
        EXPECT_EQ(Acad::eOk, s->transformBy(AcGeMatrix3d::translation(at)));
        return s;
    };
    struct Case {
        const char* what;
        AcDb3dSolid* target;
        AcDb::BoolOperType op;
        AcDb3dSolid* operand;
    };
    Case cases[] = {
        {"plate with a hole", box(10, 8, 2, {}), AcDb::kBoolSubtract, rod(2, 4, {1, 0, 0})},
        {"half a cylinder", rod(3, 5, {}), AcDb::kBoolSubtract, box(4, 8, 8, {2, 0, 0})},
        {"two boxes", box(1, 1, 1, {}), AcDb::kBoolUnite, box(1, 2, 3, {5, 0, 0})},
    };
    for (Case& c : cases) {
        ASSERT_EQ(Acad::eOk, c.target->booleanOper(c.op, c.operand)) << c.what;
        RoundTrip(c.target, c.what);
        delete c.target;
        delete c.operand;
    }
}

class AcisRoundTripSat : public AcisRoundTrip, public ::testing::WithParamInterface<const char*> {};

TEST_P(AcisRoundTripSat, EveryBodyOfTheFile) {
    const fs::path path = corpus::Path(std::string("acis/") + GetParam());
    SKIP_WITHOUT_CORPUS(path);
    AcDbVoidPtrArray bodies;
    ASSERT_EQ(Acad::eOk, AcDbBody::acisIn(winplat::FromUtf8(path.string()).c_str(), bodies));
    ASSERT_LT(0, bodies.length());
    for (int i = 0; i < bodies.length(); ++i) {
        auto* e = static_cast<AcDbEntity*>(bodies[i]);
        RoundTrip(e, std::string(GetParam()) + " #" + std::to_string(i));
        delete e;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, AcisRoundTripSat,
                         ::testing::Values("ezdxf__cube777.sat", "inventorloader__Dice.sat",
                                           "meshkit__threeholecube.sat",
                                           "adapy__bsplinesurfacewithknots.sat"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             n = n.substr(0, n.find('.'));
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

struct DrawingCase {
    const char* file;  // inside the corpus folder
    int bodies;        // ACIS entities in model space
};

class AcisRoundTripDxf : public AcisRoundTrip, public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(AcisRoundTripDxf, EverySolidOfTheDrawing) {
    const fs::path path = corpus::Path(GetParam().file);
    SKIP_WITHOUT_CORPUS(path);
    queue({winplat::FromUtf8(path.string())});
    ASSERT_EQ(RTNORM, host().runCommand(L"_dxfin")) << winplat::ToUtf8(transcript());
    EXPECT_FALSE(transcriptHas(L"skipped: ")) << winplat::ToUtf8(transcript());
    EXPECT_EQ(GetParam().bodies, RoundTripModelSpace(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Corpus, AcisRoundTripDxf,
                         ::testing::Values(DrawingCase{"acis/ezdxf__3dsolids.dxf", 4},
                                           DrawingCase{"acis/ezdxf__sphere.dxf", 1},
                                           DrawingCase{"acis/libredwg__example_r14.dxf", 3},
                                           DrawingCase{"acis/libredwg__example_2004.dxf", 3},
                                           DrawingCase{"acis/libredwg__example_2013.dxf", 3},
                                           DrawingCase{"dxf/ezdxf__torus_r2000.dxf", 1}),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) {
                             std::string n = fs::path(info.param.file).stem().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

}  // namespace
