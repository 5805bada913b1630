// Tolerant topology (tvertex-vertex, tedge-edge, tcoedge-coedge), as healed or
// translated bodies carry it: each reads as its base kind with the tolerance
// it states, and an edge without a curve takes its coedges' curve.
#include "AcisFixtures.h"

#include "acdbhostacis.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace acistest;

namespace {

std::vector<acis::BodyShape> Read(const std::string& data, std::string& error) {
    const auto read = acis::ReadAcisShapes(data.data(), data.size());
    error = read.Why();
    return read ? *read : std::vector<acis::BodyShape>();
}

// The least and the largest tolerance over a shape's vertices and edges.
struct Tolerances {
    double vertexMin = 1e300, vertexMax = 0, edgeMin = 1e300, edgeMax = 0;
};
Tolerances TolerancesOf(const TopoDS_Shape& s) {
    Tolerances t;
    for (TopExp_Explorer ex(s, TopAbs_VERTEX); ex.More(); ex.Next()) {
        const double x = BRep_Tool::Tolerance(TopoDS::Vertex(ex.Current()));
        t.vertexMin = std::min(t.vertexMin, x);
        t.vertexMax = std::max(t.vertexMax, x);
    }
    for (TopExp_Explorer ex(s, TopAbs_EDGE); ex.More(); ex.Next()) {
        const double x = BRep_Tool::Tolerance(TopoDS::Edge(ex.Current()));
        t.edgeMin = std::min(t.edgeMin, x);
        t.edgeMax = std::max(t.edgeMax, x);
    }
    return t;
}

// Whether every face of the shape gets triangles, as the export meshes it.
bool MeshesEveryFace(const TopoDS_Shape& s) {
    BRepMesh_IncrementalMesh mesh(s, 0.1, false, 0.5);
    for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (tri.IsNull() || tri->NbTriangles() == 0)
            return false;
    }
    return true;
}

SatForm Version(int version, double mmPerUnit = 1.0) {
    SatForm f;
    f.version = version;
    f.mmPerUnit = mmPerUnit;
    return f;
}

// A prism over a polygon given counter-clockwise in z = 0.
Polyhedron Prism(const std::vector<std::array<double, 2>>& polygon, double height) {
    Polyhedron p;
    const int n = static_cast<int>(polygon.size());
    for (double z : {0.0, height})
        for (const auto& q : polygon)
            p.points.push_back({q[0], q[1], z});
    std::vector<int> bottom, top;
    for (int i = 0; i < n; ++i) {
        bottom.push_back(n - 1 - i);
        top.push_back(n + i);
        const int j = (i + 1) % n;
        p.faces.push_back({i, j, n + j, n + i});
    }
    p.faces.push_back(bottom);
    p.faces.push_back(top);
    return p;
}

}  // namespace

TEST(AcisTolerant, BoxOfTolerantTopologyReadsClosedWithItsTolerances) {
    // The 700 form states one number per vertex and edge; later ones three
    // vertex slots (-1: unset) and two stamps after the edge's.
    TolerantForm v700;
    v700.vertexSlots = "0.001";
    v700.edgeTail = "0.001";
    TolerantForm asm227;
    asm227.vertexSlots = "-1 0.001 0.001 0";
    TolerantForm unset;
    unset.vertexSlots = "-1 -1 -1 0";
    unset.edgeTail = "-1 22601 0";
    const double inch = 25.4;
    struct Case {
        const char* name;
        std::string sat;
        double volume, tolerance;  // tolerance: least expected on vertices and edges
    } cases[] = {
        {"700", TolerantSat(PolyhedronSat(Cube(10), Version(700)), v700), 1000, 1e-3},
        {"22700", TolerantSat(PolyhedronSat(Cube(10), Version(22700)), asm227), 1000, 1e-3},
        {"22700 in inches", TolerantSat(PolyhedronSat(Cube(10), Version(22700, inch)), asm227),
         1000 * inch * inch * inch, 1e-3 * inch},
        {"22700 slots unset", TolerantSat(PolyhedronSat(Cube(10), Version(22700)), unset), 1000, 0},
    };
    for (const Case& c : cases) {
        for (bool sab : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sab ? " SAB" : " SAT"));
            ASSERT_FALSE(c.sat.empty());
            const std::string data = sab ? SatToSab(c.sat) : c.sat;
            ASSERT_FALSE(data.empty());
            std::string error;
            auto bodies = Read(data, error);
            ASSERT_EQ(bodies.size(), 1u) << error;
            EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
            Measure m = Measured(bodies[0].shape);
            EXPECT_TRUE(m.valid);
            EXPECT_EQ(m.faces, 6);
            EXPECT_EQ(m.edges, 12);
            EXPECT_EQ(m.vertices, 8);
            EXPECT_NEAR(m.volume, c.volume, c.volume * 1e-9);
            Tolerances t = TolerancesOf(bodies[0].shape);
            EXPECT_GE(t.vertexMin, c.tolerance * (1 - 1e-9));
            EXPECT_GE(t.edgeMin, c.tolerance * (1 - 1e-9));
            if (c.tolerance == 0) {
                EXPECT_LT(t.vertexMax, 1e-6);
            }
        }
    }
}

// A healed body's vertex may sit off its edges' curves by more than an exact
// one may, as long as its tolerance covers the gap.
TEST(AcisTolerant, GapsWithinTheStatedToleranceAreBridged) {
    std::string plain = PolyhedronSat(Cube(10), Version(22700));
    const std::string corner = "point $-1 -1 $-1 0 0 0 #";
    const std::size_t at = plain.find(corner);
    ASSERT_NE(at, std::string::npos);
    plain.replace(at, corner.size(), "point $-1 -1 $-1 0 0 0.005 #");  // lifted off two edges
    struct Case {
        const char* name;
        std::string sat;
        bool read;
    };
    TolerantForm wide;
    wide.vertexSlots = "-1 0.01 0.01 0";
    const Case cases[] = {
        {"exact topology", plain, false},
        {"tolerance under the gap", TolerantSat(plain), false},  // 0.001
        {"tolerance over the gap", TolerantSat(plain, wide), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto bodies = Read(c.sat, error);
        if (!c.read) {
            EXPECT_TRUE(bodies.empty());
            EXPECT_NE(error.find("vertex far from its edge's curve"), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(bodies.size(), 1u) << error;
        EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
        Measure m = Measured(bodies[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_NEAR(m.volume, 1000.0, 0.1);
        EXPECT_TRUE(MeshesEveryFace(bodies[0].shape));
    }
}

// A tolerant edge may state no curve; its coedges carry one: a pointer to a
// curve record, a B-spline inline (later versions), or only a pcurve on their
// face. Either way the edge is made from it, whichever way the coedge runs.
TEST(AcisTolerant, EdgeWithoutCurveTakesItsCoedgesCurve) {
    struct Case {
        const char* name;
        int edge;
        TolerantForm::Curve curve;
        bool partnerOnly;
    } cases[] = {
        {"pointer, first edge", 0, TolerantForm::Pointer, false},
        {"pointer, on the partner only", 11, TolerantForm::Pointer, true},
        {"inline, first edge", 0, TolerantForm::Inline, false},
        {"inline, on the partner only", 5, TolerantForm::Inline, true},
        {"pcurves on the faces' planes", 3, TolerantForm::Pcurve, false},
        {"pcurve on the partner's plane only", 7, TolerantForm::Pcurve, true},
    };
    for (const Case& c : cases) {
        TolerantForm f;
        f.curvelessEdge = c.edge;
        f.coedgeCurve = c.curve;
        f.partnerOnly = c.partnerOnly;
        const std::string sat = TolerantSat(PolyhedronSat(Cube(10), Version(22700)), f);
        ASSERT_NE(sat.find("$-1 forward @7"), std::string::npos) << "no edge lost its curve";
        for (bool sab : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sab ? " SAB" : " SAT"));
            std::string error;
            auto bodies = Read(sab ? SatToSab(sat) : sat, error);
            ASSERT_EQ(bodies.size(), 1u) << error;
            EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
            Measure m = Measured(bodies[0].shape);
            EXPECT_TRUE(m.valid);
            EXPECT_EQ(m.edges, 12);
            EXPECT_NEAR(m.volume, 1000.0, 1e-6);
        }
    }
}

// Tolerant records a reader could misread: each is taken within bounds or
// refused with its reason, never a crash or a body made of a wrong guess.
TEST(AcisTolerant, HostileTolerantRecordsAreBoundedOrRefused) {
    struct Case {
        const char* name;
        TolerantForm form;
        const char* refusal;  // null: read, its tolerances bounded
    };
    auto form = [](const char* slots, const char* edge, int curveless = -1,
                   TolerantForm::Curve curve = TolerantForm::Pointer) {
        TolerantForm f;
        f.vertexSlots = slots;
        f.edgeTail = edge;
        f.curvelessEdge = curveless;
        f.coedgeCurve = curve;
        return f;
    };
    const Case cases[] = {
        {"huge tolerances", form("1e300 1e300 1e300", "1e300 0 0"), nullptr},
        {"negative tolerances", form("-7 -1 -1", "-3"), nullptr},
        {"vertex tolerance not a number", form("nan", "0.001"), "without its tolerance"},
        {"vertex without slots", form("", "0.001"), "without its tolerance"},
        {"edge without tolerance", form("0.001", ""), "without its tolerance"},
        {"edge tolerance a word", form("0.001", "big"), "without its tolerance"},
        {"no curve anywhere", form("0.001", "0.001", 2, TolerantForm::Nothing),
         "nor a coedge curve"},
        {"coedge curve names a body", form("0.001", "0.001", 2, TolerantForm::NotACurve),
         "pointer to curve names a body"},
        {"coedge curve cut short", form("0.001", "0.001", 2, TolerantForm::BrokenInline),
         "unreadable curve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sat = TolerantSat(PolyhedronSat(Cube(10), Version(22700)), c.form);
        std::string error;
        auto bodies = Read(sat, error);
        if (c.refusal) {
            EXPECT_TRUE(bodies.empty());
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(bodies.size(), 1u) << error;
        Measure m = Measured(bodies[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_NEAR(m.volume, 1000.0, 1e-6);
        // Nothing beyond a tenth of the body's diagonal.
        EXPECT_LE(TolerancesOf(bodies[0].shape).vertexMax, 0.1 * std::sqrt(300.0) * 1.01);
        EXPECT_TRUE(MeshesEveryFace(bodies[0].shape));
    }
}

// A tolerance larger than a short edge: the edge's vertices' tolerance
// spheres overlap, yet the solid stays closed and meshes on every face.
TEST(AcisTolerant, ToleranceLargerThanAShortEdge) {
    // A square with one corner cut by an edge 0.028 long.
    const Polyhedron p = Prism({{0, 0}, {10, 0}, {10, 10}, {0.02, 10}, {0, 9.98}}, 10);
    const double volume = 10 * (100 - 0.5 * 0.02 * 0.02);
    TolerantForm f;
    f.vertexSlots = "-1 0.05 0.05 0";
    f.edgeTail = "0.05 22601 0";
    const std::string sat = TolerantSat(PolyhedronSat(p, Version(22700)), f);
    for (bool sab : {false, true}) {
        SCOPED_TRACE(sab ? "SAB" : "SAT");
        std::string error;
        auto bodies = Read(sab ? SatToSab(sat) : sat, error);
        ASSERT_EQ(bodies.size(), 1u) << error;
        EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
        Measure m = Measured(bodies[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_EQ(m.faces, 7);
        EXPECT_EQ(m.edges, 15);
        EXPECT_NEAR(m.volume, volume, 1e-6);
        EXPECT_GE(TolerancesOf(bodies[0].shape).vertexMin, 0.05 * (1 - 1e-9));
        EXPECT_TRUE(MeshesEveryFace(bodies[0].shape));
    }
}
