// Curves, texts, multilines and hatches as the reader understands them, in
// model space and placed by block references.
#include <gtest/gtest.h>

#include <cmath>

#include "DxfTestUtil.h"
#include "CallSite.h"

using dxf::Kind;
using dxftest::Blocks;
using dxftest::Entities;
using dxftest::LineOf;

namespace {

const double kPi = 3.14159265358979323846;

const dxf::Entity& Only(const dxftest::Result& r, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    EXPECT_EQ(r.flat.modelSpace.size(), 1u);
    return r.flat.modelSpace.front();
}

TEST(DxfCurves, CirclesAndArcsComeInWorldCoordinatesWithAnglesAboutTheirNormal) {
    // Extrusion (0,0,-1): the OCS x axis is the world's -x.
    DXF_READ_OK(r, Entities("0\nCIRCLE\n10\n1\n20\n2\n30\n3\n40\n2.5\n210\n0\n220\n0\n230\n-1\n"
                            "0\nARC\n10\n1\n20\n0\n40\n2\n50\n90\n51\n180\n39\n4\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 2u);
    const dxf::Entity& c = r.flat.modelSpace[0];
    EXPECT_EQ(c.kind, Kind::Circle);
    EXPECT_TRUE(testsupport::PointsNear(c.points[0], testsupport::Xyz{-1, 2, -3}));
    EXPECT_DOUBLE_EQ(c.radius, 2.5);
    EXPECT_TRUE(testsupport::PointsNear(c.normal, testsupport::Xyz{0, 0, -1}));
    const dxf::Entity& a = r.flat.modelSpace[1];
    EXPECT_EQ(a.kind, Kind::Arc);
    EXPECT_NEAR(a.startAngle, kPi / 2, 1e-15);
    EXPECT_NEAR(a.endAngle, kPi, 1e-15);
    EXPECT_DOUBLE_EQ(a.thickness, 4.0);
}

TEST(DxfCurves, EllipsesRaysConstructionLinesAndSplines) {
    DXF_READ_OK(
        r,
        Entities(
            // Minor axis longer than the major: the axes swap.
            "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n2\n41\n0\n42\n3.14159265358979\n"
            "0\nRAY\n10\n1\n20\n2\n30\n3\n11\n0\n21\n0\n31\n5\n"
            "0\nXLINE\n10\n0\n20\n0\n11\n3\n21\n4\n"
            "0\nSPLINE\n70\n12\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
            "41\n1\n41\n0.5\n41\n1\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n"
            "0\nSPLINE\n71\n3\n74\n3\n11\n0\n21\n0\n11\n1\n21\n1\n11\n2\n21\n0\n12\n1\n22\n0\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 5u);
    const dxf::Entity& el = r.flat.modelSpace[0];
    EXPECT_EQ(el.kind, Kind::Ellipse);
    EXPECT_TRUE(testsupport::PointsNear(el.points[1], testsupport::Xyz{0, 2, 0}));
    EXPECT_DOUBLE_EQ(el.ratio, 0.5);
    EXPECT_NEAR(el.startAngle, -kPi / 2, 1e-12);
    const dxf::Entity& ray = r.flat.modelSpace[1];
    EXPECT_EQ(ray.kind, Kind::Ray);
    EXPECT_TRUE(testsupport::PointsNear(ray.points[0], testsupport::Xyz{1, 2, 3}));
    EXPECT_TRUE(testsupport::PointsNear(ray.points[1], testsupport::Xyz{0, 0, 1}));
    const dxf::Entity& x = r.flat.modelSpace[2];
    EXPECT_EQ(x.kind, Kind::Xline);
    EXPECT_TRUE(testsupport::PointsNear(x.points[1], testsupport::Xyz{0.6, 0.8, 0}));
    const dxf::Entity& s = r.flat.modelSpace[3];
    EXPECT_EQ(s.kind, Kind::Spline);
    EXPECT_EQ(s.degree, 2);
    EXPECT_EQ(s.splineFlags, 12);
    EXPECT_EQ(s.knots.size(), 6u);
    ASSERT_EQ(s.weights.size(), 3u);
    EXPECT_DOUBLE_EQ(s.weights[1], 0.5);
    EXPECT_TRUE(testsupport::PointsNear(s.points[1], testsupport::Xyz{1, 1, 0}));
    const dxf::Entity& fit = r.flat.modelSpace[4];
    EXPECT_TRUE(fit.points.empty());
    ASSERT_EQ(fit.fitPoints.size(), 3u);
    EXPECT_TRUE(testsupport::PointsNear(fit.fitPoints[2], testsupport::Xyz{2, 0, 0}));
    EXPECT_TRUE(testsupport::PointsNear(fit.startTangent, testsupport::Xyz{1, 0, 0}));
}

TEST(DxfCurves, TextsKeepTheirStringsHeightsAndDirections) {
    DXF_READ_OK(
        r, Entities(
               "0\nTEXT\n10\n1\n20\n2\n40\n0.5\n50\n30\n1\nCaf\xc3\xa9 \n210\n0\n220\n0\n230\n-1\n"
               "0\nMTEXT\n10\n5\n20\n6\n40\n2\n41\n10\n71\n5\n3\nfirst "
               "\n1\nlast\n50\n1.5707963267948966\n"
               "0\nMTEXT\n10\n0\n20\n0\n11\n0\n21\n3\n50\n1\n1\nx\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 3u);
    const dxf::Entity& t = r.flat.modelSpace[0];
    EXPECT_EQ(t.kind, Kind::Text);
    EXPECT_EQ(t.text, L"Caf\u00e9 ");
    EXPECT_TRUE(testsupport::PointsNear(t.points[0], testsupport::Xyz{-1, 2, 0}));
    EXPECT_DOUBLE_EQ(t.height, 0.5);
    EXPECT_DOUBLE_EQ(t.rotation, 30.0);
    const dxf::Entity& m = r.flat.modelSpace[1];
    EXPECT_EQ(m.kind, Kind::MText);
    EXPECT_EQ(m.text, L"first last");
    EXPECT_EQ(m.attachment, 5);
    EXPECT_DOUBLE_EQ(m.refWidth, 10.0);
    // Group 50 of MTEXT is in radians.
    EXPECT_TRUE(testsupport::PointsNear(m.points[1], testsupport::Xyz{0, 1, 0}));
    // A stated direction wins over the rotation.
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[2].points[1], testsupport::Xyz{0, 1, 0}));
}

const char kStyles[] =
    "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n3\nACAD_MLINESTYLE\n350\n18\n"
    "0\nMLINESTYLE\n5\n18\n2\nSTANDARD\n70\n0\n71\n2\n49\n0.5\n62\n256\n6\nBYLAYER\n49\n-0."
    "5\n62\n256\n6\nBYLAYER\n"
    "0\nMLINESTYLE\n5\n2A\n2\nTHREE\n70\n1104\n71\n3\n49\n1\n49\n0\n49\n-1\n"
    "0\nENDSEC\n";

std::string WithStyles(const std::string& entities) {
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n" + kStyles + "0\nEOF\n";
}

TEST(DxfCurves, MultilinesTakeTheirStyleByHandleThenByName) {
    const std::string ml = "72\n2\n11\n0\n21\n0\n11\n10\n21\n0\n";
    DXF_READ_OK(
        r, WithStyles("0\nMLINE\n2\nSTANDARD\n340\n2A\n40\n2\n70\n1\n71\n7\n" + ml +  // handle wins
                      "0\nMLINE\n2\nthree\n340\n99\n" + ml +  // name, any case
                      "0\nMLINE\n2\nNONE\n" + ml));           // STANDARD's two
    ASSERT_EQ(r.flat.modelSpace.size(), 3u);
    const dxf::Entity& a = r.flat.modelSpace[0];
    EXPECT_EQ(a.kind, Kind::Mline);
    EXPECT_EQ(a.style.name, L"THREE");
    EXPECT_EQ(a.style.flags, 1104);
    EXPECT_EQ(a.style.offsets, (std::vector<double>{1, 0, -1}));
    EXPECT_DOUBLE_EQ(a.mlineScale, 2.0);
    EXPECT_EQ(a.justification, 1);
    EXPECT_EQ(a.mlineFlags, 7);
    ASSERT_EQ(a.points.size(), 2u);
    EXPECT_TRUE(testsupport::PointsNear(a.points[1], testsupport::Xyz{10, 0, 0}));
    EXPECT_EQ(r.flat.modelSpace[1].style.name, L"THREE");
    EXPECT_EQ(r.flat.modelSpace[2].style.offsets, (std::vector<double>{0.5, -0.5}));
}

// A square with a half-circle bulge, as a polyline loop and as edges.
TEST(DxfCurves, HatchLoopsBecomePolylinesWithBulges) {
    DXF_READ_OK(
        r,
        Entities(
            "0\nHATCH\n10\n0\n20\n0\n30\n2\n210\n0\n220\n0\n230\n1\n2\nANSI31\n70\n0\n71\n0\n91\n3"
            "\n"
            // Polyline loop with bulges.
            "92\n2\n72\n1\n73\n1\n93\n3\n10\n0\n20\n0\n42\n0\n10\n4\n20\n0\n42\n1\n10\n4\n20\n4\n42"
            "\n0\n97\n0\n"
            // Edges: a line, a counterclockwise arc, a clockwise arc back.
            "92\n1\n93\n3\n72\n1\n10\n0\n20\n0\n11\n2\n21\n0\n"
            "72\n2\n10\n2\n20\n1\n40\n1\n50\n270\n51\n90\n73\n1\n"
            "72\n2\n10\n1\n20\n1\n40\n1.4142135623730951\n50\n315\n51\n135\n73\n0\n97\n1\n330\n1F\n"
            // An ellipse edge, a full turn.
            "92\n1\n93\n1\n72\n3\n10\n10\n20\n10\n11\n2\n21\n0\n40\n0."
            "5\n50\n0\n51\n360\n73\n1\n97\n0\n"
            "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-0.1\n46\n0."
            "1\n79\n2\n"
            "49\n0.5\n49\n-0.25\n98\n1\n10\n1\n20\n1\n"));
    const dxf::Entity& h = Only(r);
    EXPECT_EQ(h.kind, Kind::Hatch);
    EXPECT_EQ(h.pattern, L"ANSI31");
    EXPECT_FALSE(h.solidFill);
    EXPECT_DOUBLE_EQ(h.elevation, 2.0);
    ASSERT_EQ(h.loops.size(), 3u);
    EXPECT_EQ(h.loops[0].bulges, (std::vector<double>{0, 1, 0}));
    const dxf::HatchLoop& edges = h.loops[1];
    ASSERT_EQ(edges.vertices.size(), 3u);
    EXPECT_TRUE(testsupport::PointsNear(edges.vertices[1], testsupport::Xyz{2, 0, 0}));
    EXPECT_TRUE(testsupport::PointsNear(edges.vertices[2], testsupport::Xyz{2, 2, 0}));
    EXPECT_NEAR(edges.bulges[1], 1.0, 1e-12);  // half a turn counterclockwise
    // The clockwise edge from (2,2) back to (0,0): half a turn clockwise.
    EXPECT_NEAR(edges.bulges[2], -1.0, 1e-12);
    // The ellipse in chords, through its axis ends.
    const dxf::HatchLoop& ellipse = h.loops[2];
    EXPECT_GT(ellipse.vertices.size(), 32u);
    EXPECT_TRUE(testsupport::PointsNear(ellipse.vertices.front(), testsupport::Xyz{12, 10, 0}));
    bool top = false;
    for (const dxf::Vec3& p : ellipse.vertices)
        top = top || (std::fabs(p.x - 10) < 1e-9 && std::fabs(p.y - 11) < 1e-9);
    EXPECT_TRUE(top);
    ASSERT_EQ(h.patternLines.size(), 1u);
    EXPECT_DOUBLE_EQ(h.patternLines[0].angle, 45.0);
    EXPECT_TRUE(testsupport::PointsNear(h.patternLines[0].offset, testsupport::Xyz{-0.1, 0.1, 0}));
    EXPECT_EQ(h.patternLines[0].dashes, (std::vector<double>{0.5, -0.25}));
}

TEST(DxfCurves, SplineEdgesAreFollowedAndFitDataSkipped) {
    // A quadratic edge from (0,0) over (1,2) to (2,0), with fit data after it.
    DXF_READ_OK(
        r,
        Entities(
            "0\nHATCH\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n2\n"
            "72\n4\n94\n2\n73\n0\n74\n0\n95\n6\n96\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
            "10\n0\n20\n0\n10\n1\n20\n2\n10\n2\n20\n0\n97\n2\n11\n0\n21\n0\n11\n2\n21\n0\n"
            "12\n1\n22\n2\n13\n1\n23\n-2\n"
            "72\n1\n10\n2\n20\n0\n11\n0\n21\n0\n97\n0\n75\n0\n76\n1\n98\n0\n"));
    const dxf::Entity& h = Only(r);
    EXPECT_TRUE(h.solidFill);
    ASSERT_EQ(h.loops.size(), 1u);
    const auto& v = h.loops[0].vertices;
    EXPECT_TRUE(testsupport::PointsNear(v.front(), testsupport::Xyz{0, 0, 0}));
    // The curve's top, at t = 1/2, is (1, 1).
    bool apex = false;
    for (const dxf::Vec3& p : v)
        apex = apex || (std::fabs(p.x - 1) < 1e-12 && std::fabs(p.y - 1) < 1e-12);
    EXPECT_TRUE(apex);
    EXPECT_TRUE(testsupport::PointsNear(v.back(), testsupport::Xyz{2, 0, 0}));
}

TEST(DxfCurves, MalformedCurvesRefuseTheDrawingAtTheirLine) {
    const struct {
        const char* name;
        std::string body;
        std::string line;  // the value on the line the error names
        int code;
    } cases[] = {
        {"circle of radius 0", "0\nCIRCLE\n10\n0\n20\n0\n40\n0\n", "0\n40\n0", 40},
        {"ellipse of ratio 0", "0\nELLIPSE\n11\n1\n21\n0\n40\n-0.5\n", "-0.5", 40},
        {"ellipse along its normal", "0\nELLIPSE\n11\n0\n21\n0\n31\n4\n40\n0.5\n", "4", 11},
        {"spline knot count",
         "0\nSPLINE\n71\n1\n72\n3\n73\n2\n40\n0\n40\n0\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n", "3",
         72},
        {"spline stated count",
         "0\nSPLINE\n71\n1\n73\n3\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n", "3",
         73},
        {"spline falling knots",
         "0\nSPLINE\n71\n1\n40\n0\n40\n1\n40\n0.5\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n", "SPLINE",
         40},
        {"spline of degree 26", "0\nSPLINE\n71\n26\n40\n0\n10\n0\n20\n0\n10\n1\n20\n0\n", "26", 71},
        {"hatch spline edge of degree 26",
         "0\nHATCH\n91\n1\n92\n1\n93\n1\n72\n4\n94\n26\n73\n0\n74\n0\n95\n0\n96\n0\n", "0\n96\n0",
         94},
        {"spline of one fit point", "0\nSPLINE\n71\n3\n11\n0\n21\n0\n", "SPLINE", 10},
        {"ray without direction", "0\nRAY\n10\n1\n20\n1\n11\n0\n21\n0\n", "0\n21\n0", 11},
        {"hatch loop out of order", "0\nHATCH\n91\n1\n92\n2\n73\n1\n", "73\n1", 73},
        {"hatch edge type", "0\nHATCH\n91\n1\n92\n1\n93\n1\n72\n7\n", "7", 72},
        {"multiline vertex count", "0\nMLINE\n72\n3\n11\n0\n21\n0\n", "3", 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Entities(c.body);
        dxftest::Result r = dxftest::Read(text);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error.groupCode, c.code) << dxf::Describe(r.error);
        // The named line holds the value (the last line of a multi-line needle).
        int expected = LineOf(text, c.line.substr(c.line.rfind('\n') + 1));
        if (c.line.find('\n') != std::string::npos) {
            const std::size_t at = text.find(c.line);
            ASSERT_NE(at, std::string::npos);
            expected = 1 +
                       static_cast<int>(
                           std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
                       static_cast<int>(std::count(c.line.begin(), c.line.end(), '\n'));
        }
        EXPECT_EQ(r.error.line, expected) << dxf::Describe(r.error);
    }
}

// The degree is quoted as the file gives it, however far out of range.
TEST(DxfCurves, SplineDegreeIsQuotedAsRead) {
    const std::string points = "10\n0\n20\n0\n10\n1\n20\n0\n10\n2\n20\n0\n10\n3\n20\n0\n";
    const struct {
        const char* degree;
        const char* message;
    } cases[] = {
        {"2147483648", "spline degree 2147483648 is not from 1 to 25"},
        {"4294967297", "spline degree 4294967297 is not from 1 to 25"},
        {"-2147483649", "spline degree -2147483649 is not from 1 to 25"},
        {"101", "spline degree 101 is not from 1 to 25"},
        {"26", "spline degree 26 is not from 1 to 25"},
        {"0", "spline degree 0 is not from 1 to 25"},
        {"4", "spline degree 4 does not fit its 4 control points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degree);
        const std::string text =
            Entities(std::string("0\nSPLINE\n71\n") + c.degree + "\n" + points);
        dxftest::Result r = dxftest::Read(text);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error.groupCode, 71);
        EXPECT_EQ(r.error.line, LineOf(text, "SPLINE") + 2);
        EXPECT_EQ(r.error.message, c.message);
    }
    dxftest::Result r = dxftest::Read(Entities("0\nSPLINE\n" + points));
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.message, "spline with control points but no degree");
}

TEST(DxfCurves, BlockPlacementKeepsCirclesRoundOnlyWhenItCan) {
    const std::string block =
        "0\nBLOCK\n2\nB\n10\n0\n20\n0\n"
        "0\nCIRCLE\n10\n1\n20\n0\n40\n1\n"
        "0\nARC\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n"
        "0\nTEXT\n10\n0\n20\n0\n40\n1\n50\n0\n1\nT\n"
        "0\nENDBLK\n";
    {
        // Scale 2, turned 90 degrees: still round, the arc turned with it.
        DXF_READ_OK(r,
                    Blocks(block, "0\nINSERT\n2\nB\n10\n5\n20\n5\n41\n2\n42\n2\n43\n2\n50\n90\n"));
        ASSERT_EQ(r.flat.modelSpace.size(), 3u);
        const dxf::Entity& c = r.flat.modelSpace[0];
        EXPECT_EQ(c.kind, Kind::Circle);
        EXPECT_TRUE(testsupport::PointsNear(c.points[0], testsupport::Xyz{5, 7, 0}));
        EXPECT_NEAR(c.radius, 2.0, 1e-12);
        const dxf::Entity& a = r.flat.modelSpace[1];
        EXPECT_EQ(a.kind, Kind::Arc);
        EXPECT_NEAR(a.startAngle, kPi / 2, 1e-12);
        EXPECT_NEAR(a.endAngle, kPi, 1e-12);
        const dxf::Entity& t = r.flat.modelSpace[2];
        EXPECT_NEAR(t.height, 2.0, 1e-12);
        EXPECT_NEAR(t.rotation, 90.0, 1e-9);
    }
    {
        // Scale 3 by 1: the circle and the arc become ellipses.
        DXF_READ_OK(r, Blocks(block, "0\nINSERT\n2\nB\n10\n0\n20\n0\n41\n3\n42\n1\n43\n1\n"));
        const dxf::Entity& c = r.flat.modelSpace[0];
        EXPECT_EQ(c.kind, Kind::Ellipse);
        EXPECT_TRUE(testsupport::PointsNear(c.points[0], testsupport::Xyz{3, 0, 0}));
        EXPECT_NEAR(std::fabs(c.points[1].x), 3.0, 1e-12);
        EXPECT_NEAR(c.ratio, 1.0 / 3.0, 1e-12);
        const dxf::Entity& a = r.flat.modelSpace[1];
        EXPECT_EQ(a.kind, Kind::Ellipse);
        // The arc's ends, (3,0) and (0,1), at its parameters.
        auto at = [&](double t) {
            dxf::Vec3 minor{-a.points[1].y * a.ratio, a.points[1].x * a.ratio, 0};
            return dxf::Vec3{a.points[0].x + std::cos(t) * a.points[1].x + std::sin(t) * minor.x,
                             a.points[0].y + std::cos(t) * a.points[1].y + std::sin(t) * minor.y,
                             0};
        };
        EXPECT_TRUE(testsupport::PointsNear(at(a.startAngle), testsupport::Xyz{3, 0, 0}));
        EXPECT_TRUE(testsupport::PointsNear(at(a.endAngle), testsupport::Xyz{0, 1, 0}));
    }
    {
        // Mirrored in x: the arc keeps running counterclockwise about the flipped normal.
        DXF_READ_OK(r, Blocks(block, "0\nINSERT\n2\nB\n10\n0\n20\n0\n41\n-1\n42\n1\n43\n1\n"));
        const dxf::Entity& a = r.flat.modelSpace[1];
        EXPECT_EQ(a.kind, Kind::Arc);
        EXPECT_TRUE(testsupport::PointsNear(a.normal, testsupport::Xyz{0, 0, -1}));
        // Start (−1,0) and end (0,1) in world terms; OCS x of (0,0,−1) is world −x.
        dxf::Vec3 start{a.points[0].x - std::cos(a.startAngle),
                        a.points[0].y + std::sin(a.startAngle), 0};
        dxf::Vec3 end{a.points[0].x - std::cos(a.endAngle), a.points[0].y + std::sin(a.endAngle),
                      0};
        EXPECT_TRUE(testsupport::PointsNear(start, testsupport::Xyz{-1, 0, 0}));
        EXPECT_TRUE(testsupport::PointsNear(end, testsupport::Xyz{0, 1, 0}));
    }
}

TEST(DxfCurves, BlockPlacementMovesSplinesMultilinesAndHatches) {
    const std::string block =
        "0\nBLOCK\n2\nB\n10\n0\n20\n0\n"
        "0\nSPLINE\n71\n1\n40\n0\n40\n0\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n"
        "0\nMLINE\n40\n1\n72\n2\n11\n0\n21\n0\n11\n1\n21\n0\n"
        "0\nHATCH\n2\nSOLID\n70\n1\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n10\n0\n20\n0\n10\n1\n20\n0\n"
        "10\n1\n20\n1\n"
        "97\n0\n75\n0\n76\n1\n98\n0\n"
        "0\nENDBLK\n";
    DXF_READ_OK(r, Blocks(block, "0\nINSERT\n2\nB\n10\n10\n20\n0\n30\n1\n41\n2\n42\n2\n43\n2\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 3u);
    EXPECT_TRUE(
        testsupport::PointsNear(r.flat.modelSpace[0].points[1], testsupport::Xyz{12, 0, 1}));
    EXPECT_DOUBLE_EQ(r.flat.modelSpace[1].mlineScale, 2.0);
    EXPECT_TRUE(
        testsupport::PointsNear(r.flat.modelSpace[1].points[1], testsupport::Xyz{12, 0, 1}));
    const dxf::Entity& h = r.flat.modelSpace[2];
    EXPECT_DOUBLE_EQ(h.elevation, 1.0);
    EXPECT_TRUE(testsupport::PointsNear(h.loops[0].vertices[2], testsupport::Xyz{12, 2, 0}));
}

}  // namespace
