// Each surface and curve kind, written by hand as the smallest body that
// shows it, read and measured against its analytic size.
#include "AcisFixtures.h"

#include "acdbhostacis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace acistest;

namespace {

// Every hand-written body starts with this header; the texts built below append their records
// straight after it and end with the end marker.
const char* kHeader =
    "700 0 1 0\n@4 test @8 ACIS 7.0 @24 Sat Dec 12 12:00:00 2026\n1 9.9999999999999995e-07 1e-10\n";

// A whole surface as one face without loops.
std::string WholeFace(const std::string& surface) {
    // Records number from 0 in file order, so the face is record 3 and refers to the surface
    // appended as record 4. With no loop, the face is the whole surface, which is only bounded for
    // closed kinds such as spheres and tori.
    return std::string(kHeader) +
           "body $-1 -1 $-1 $1 $-1 $-1 #\n"
           "lump $-1 -1 $-1 $-1 $2 $0 #\n"
           "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
           "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 forward single #\n" +
           surface + "\nEnd-of-ACIS-data\n";
}

// A solid of revolution about z from z=0 (radius r0) to z=h (radius r1): a
// cone face (a cylinder when r0 == r1) and two planar caps bounded by circles.
std::string Frustum(double r0, double r1, double h) {
    // h is a divisor, so callers pass a nonzero height. Frustum(2, 1, 5) gives slope -0.2.
    const double slope = (r1 - r0) / h;
    // c and s are the cosine and sine of the cone's half-angle. For slope -0.2, c = 1/sqrt(1.04) ≈
    // 0.9806 and s ≈ -0.1961. A cylinder has slope 0, so c = 1 and s = 0.
    const double c = 1 / std::sqrt(1 + slope * slope), s = slope * c;
    // %.17g writes each double with enough digits to read back to the same value.
    auto n = [](double v) {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", v);
        return std::string(b);
    };
    // Records run in this order: body 0, lump 1, shell 2, faces 3 to 5, loops 6 to 8, surfaces 9
    // to 11, the cone's second loop 12, coedges 13 to 16, edges 17 and 18, vertices 19 and 20,
    // circles 21 and 22, points 23 and 24. Each loop holds one coedge that is its own next and
    // previous. Each edge is a full circle from its one vertex back to itself over 0 to 2π.
    return std::string(kHeader) +
           "body $-1 -1 $-1 $1 $-1 $-1 #\n"
           "lump $-1 -1 $-1 $-1 $2 $0 #\n"
           "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
           "face $-1 -1 $-1 $4 $6 $2 $-1 $9 forward single #\n"
           "face $-1 -1 $-1 $5 $7 $2 $-1 $10 forward single #\n"
           "face $-1 -1 $-1 $-1 $8 $2 $-1 $11 forward single #\n"
           "loop $-1 -1 $-1 $12 $13 $3 #\n"
           "loop $-1 -1 $-1 $-1 $14 $4 #\n"
           "loop $-1 -1 $-1 $-1 $15 $5 #\n"
           "cone-surface $-1 -1 $-1 0 0 0 0 0 1 " +
           n(r0) + " 0 0 1 I I " + n(s) + " " + n(c) + " " + n(r0) +
           " forward I I I I #\n"
           "plane-surface $-1 -1 $-1 0 0 " +
           n(h) +
           " 0 0 1 1 0 0 forward_v I I I I #\n"
           "plane-surface $-1 -1 $-1 0 0 0 0 0 -1 1 0 0 forward_v I I I I #\n"
           "loop $-1 -1 $-1 $-1 $16 $3 #\n"
           "coedge $-1 -1 $-1 $13 $13 $14 $17 reversed $6 $-1 #\n"
           "coedge $-1 -1 $-1 $14 $14 $13 $17 forward $7 $-1 #\n"
           "coedge $-1 -1 $-1 $15 $15 $16 $18 reversed $8 $-1 #\n"
           "coedge $-1 -1 $-1 $16 $16 $15 $18 forward $12 $-1 #\n"
           "edge $-1 -1 $-1 $19 0 $19 6.2831853071795862 $13 $21 forward @7 unknown #\n"
           "edge $-1 -1 $-1 $20 0 $20 6.2831853071795862 $15 $22 forward @7 unknown #\n"
           "vertex $-1 -1 $-1 $17 $23 #\n"
           "vertex $-1 -1 $-1 $18 $24 #\n"
           "ellipse-curve $-1 -1 $-1 0 0 " +
           n(h) + " 0 0 1 " + n(r1) +
           " 0 0 1 I I #\n"
           "ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 " +
           n(r0) +
           " 0 0 1 I I #\n"
           "point $-1 -1 $-1 " +
           n(r1) + " 0 " + n(h) +
           " #\n"
           "point $-1 -1 $-1 " +
           n(r0) +
           " 0 0 #\n"
           "End-of-ACIS-data\n";
}

// A unit square sheet on a bilinear B-spline surface (rational when `w` is
// not 1: equal weights keep the same square), two edges straight, two on
// intcurves.
std::string SplineSheet(double w) {
    // With all weights equal, the rational surface describes the same square as the plain one, so
    // both read to area 1.
    const bool rational = w != 1.0;
    // std::to_string(2.0) gives "2.000000". The zero-weight case below depends on that exact
    // spelling.
    const std::string W = rational ? " " + std::to_string(w) : "";
    const std::string kind = rational ? "nurbs" : "nubs";
    // Records: face 3, loop 4, surface 5, coedges 6 to 9, edges 10 to 13, vertices 14 to 17,
    // curves 18 to 21, points 22 to 25.
    return std::string(kHeader) +
           "body $-1 -1 $-1 $1 $-1 $-1 #\n"
           "lump $-1 -1 $-1 $-1 $2 $0 #\n"
           "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
           "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward single #\n"
           "loop $-1 -1 $-1 $-1 $6 $3 #\n"
           "spline-surface $-1 -1 $-1 forward { exactsur full " +
           kind +
           " 1 1 open open none none 2 2 0 1 1 1 0 1 1 1\n"
           " 0 0 0" +
           W + " 1 0 0" + W + " 0 1 0" + W + " 1 1 0" + W +
           "\n 0 0 0 0 } I I I I #\n"
           // coedges 6..9 around (0,0) (1,0) (1,1) (0,1)
           "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #\n"
           "coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #\n"
           "coedge $-1 -1 $-1 $9 $7 $-1 $12 reversed $4 $-1 #\n"
           "coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $4 $-1 #\n"
           "edge $-1 -1 $-1 $14 0 $15 1 $6 $18 forward @7 unknown #\n"
           "edge $-1 -1 $-1 $15 0 $16 1 $7 $19 forward @7 unknown #\n"
           "edge $-1 -1 $-1 $17 0 $16 1 $8 $20 forward @7 unknown #\n"
           "edge $-1 -1 $-1 $17 0 $14 1 $9 $21 forward @7 unknown #\n"
           "vertex $-1 -1 $-1 $10 $22 #\n"
           "vertex $-1 -1 $-1 $10 $23 #\n"
           "vertex $-1 -1 $-1 $11 $24 #\n"
           "vertex $-1 -1 $-1 $12 $25 #\n"
           "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n"
           "intcurve-curve $-1 -1 $-1 forward { exactcur full nubs 1 open 2 0 1 1 1 1 0 0 1 1 0 0 "
           "} I I #\n"
           "straight-curve $-1 -1 $-1 0 1 0 1 0 0 I I #\n"
           // Written backwards: the edge runs from (0,1) down to (0,0).
           "intcurve-curve $-1 -1 $-1 reversed { exactcur full nubs 1 open 2 0 1 1 1 0 0 0 0 1 0 0 "
           "} I I #\n"
           "point $-1 -1 $-1 0 0 0 #\n"
           "point $-1 -1 $-1 1 0 0 #\n"
           "point $-1 -1 $-1 1 1 0 #\n"
           "point $-1 -1 $-1 0 1 0 #\n"
           "End-of-ACIS-data\n";
}

// The same sheet whose surface only refers to B-spline data written in an
// earlier record (a subtype reference).
std::string SplineSheetByReference() {
    // The find calls assume the spline-surface record is present in the text.
    std::string t = SplineSheet(1.0);
    const std::string from = "spline-surface $-1 -1 $-1 forward { exactsur";
    std::size_t at = t.find(from);
    // The surface record spans two lines, so the search runs to the first "#\n" after its start
    // rather than to the end of a line.
    std::size_t end = t.find("#\n", at) + 2;
    std::string data = t.substr(at, end - at);
    // The data moves to an unused record at the end; the face's surface refers to it.
    t.replace(at, end - at, "spline-surface $-1 -1 $-1 forward { ref 2 } I I I I #\n");
    // The moved record goes just before the end marker, where no pointer refers to it.
    t.insert(t.find("End-of-ACIS-data"), data);
    // Definitions are numbered in file order, references not counted: the two
    // intcurves' blocks are 0 and 1, the moved data 2.
    return t;
}

// One expected result for a body that must read cleanly.
struct GeomCase {
    const char* name;
    std::string text;
    acis::BodyKind kind;
    int faces;
    double volume;  // 0: area checked instead
    double area;
};

}  // namespace

// Each case must read to exactly one body of the stated kind and face count, then match its
// volume, or its area for sheets, to a relative tolerance of 1e-6.
TEST(AcisGeometry, EachKindReadsToItsAnalyticSize) {
    const double pi = M_PI;
    // Torus volume is 2π²Rr². For R = 10 and r = 2 that is about 789.6. Volume depends only on the
    // radii, so the tilted torus checks that an odd centre and axis leave the size unchanged. A
    // frustum holds πh/3·(r0² + r0r1 + r1²); Frustum(2, 1, 5) gives about 36.65.
    const GeomCase cases[] = {
        {"whole sphere",
         WholeFace("sphere-surface $-1 -1 $-1 1 2 3 5 1 0 0 0 0 1 forward_v I I I I #"),
         acis::BodyKind::Solid, 1, 4.0 / 3 * pi * 125, 0},
        {"whole torus",
         WholeFace("torus-surface $-1 -1 $-1 0 0 0 0 0 1 10 2 1 0 0 forward_v I I I I #"),
         acis::BodyKind::Solid, 1, 2 * pi * pi * 10 * 4, 0},
        {"tilted torus",
         WholeFace("torus-surface $-1 -1 $-1 5 5 5 1 1 0 7 3 0 0 1 forward_v I I I I #"),
         acis::BodyKind::Solid, 1, 2 * pi * pi * 7 * 9, 0},
        {"cylinder", Frustum(2, 2, 5), acis::BodyKind::Solid, 3, pi * 4 * 5, 0},
        {"cone frustum", Frustum(2, 1, 5), acis::BodyKind::Solid, 3, pi * 5 / 3 * (4 + 2 + 1), 0},
        {"widening cone", Frustum(1, 3, 2), acis::BodyKind::Solid, 3, pi * 2 / 3 * (1 + 3 + 9), 0},
        {"B-spline sheet", SplineSheet(1.0), acis::BodyKind::Sheet, 1, 0, 1.0},
        {"rational B-spline sheet", SplineSheet(2.0), acis::BodyKind::Sheet, 1, 0, 1.0},
        {"B-spline data by reference", SplineSheetByReference(), acis::BodyKind::Sheet, 1, 0, 1.0},
        // SAB states the closure and singularity words as enumerations.
        {"B-spline sheet, SAB", SatToSab(SplineSheet(1.0)), acis::BodyKind::Sheet, 1, 0, 1.0},
        {"rational B-spline sheet, SAB", SatToSab(SplineSheet(2.0)), acis::BodyKind::Sheet, 1, 0,
         1.0},
    };
    for (const GeomCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = acis::ReadAcisShapes(c.text.data(), c.text.size());
        ASSERT_TRUE(read) << read.Why();
        const std::vector<acis::BodyShape>& bodies = *read;
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].kind, c.kind);
        Measure m = Measured(bodies[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_EQ(m.faces, c.faces);
        // A zero in either field skips that check, so a solid's area and a sheet's volume go
        // untested.
        if (c.volume > 0) {
            EXPECT_NEAR(m.volume, c.volume, c.volume * 1e-6);
        }
        if (c.area > 0) {
            EXPECT_NEAR(m.area, c.area, c.area * 1e-6);
        }
    }
}

TEST(AcisGeometry, ReversedFacesTurnTheSolidInsideOut) {
    // The same sphere with its face reversed bounds the space outside: a
    // negative volume, never a silent positive one.
    std::string text =
        WholeFace("sphere-surface $-1 -1 $-1 0 0 0 2 1 0 0 0 0 1 forward_v I I I I #");
    // Only the seven letters of "forward" are replaced, so the face reads "reversed single".
    text.replace(text.find("forward single"), 7, "reversed");
    const auto read = acis::ReadAcisShapes(text.data(), text.size());
    ASSERT_TRUE(read) << read.Why();
    const std::vector<acis::BodyShape>& bodies = *read;
    // A radius-2 sphere holds 4/3·π·8 ≈ 33.51, expected here with a minus sign.
    EXPECT_NEAR(Measured(bodies[0].shape).volume, -4.0 / 3 * M_PI * 8, 1e-6);
}

// Each text is a valid body with one field broken. The reader must return failure with a reason
// and no bodies.
TEST(AcisGeometry, BadGeometryIsRefused) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"zero sphere radius",
         WholeFace("sphere-surface $-1 -1 $-1 0 0 0 0 1 0 0 0 0 1 forward_v I I I I #")},
        {"zero torus axis",
         WholeFace("torus-surface $-1 -1 $-1 0 0 0 0 0 0 10 2 1 0 0 forward_v I I I I #")},
        {"unbounded plane",
         WholeFace("plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #")},
        {"zero cone axis",
         [] {
             std::string t = Frustum(2, 2, 5);
             // The 13 replaced characters are the cone's origin, axis and the start of its radius;
             // the axis becomes 0 0 0.
             t.replace(t.find("0 0 0 0 0 1 2"), 13, "0 0 0 0 0 0 2");
             return t;
         }()},
        {"decreasing knots",
         [] {
             std::string t = SplineSheet(1.0);
             // Swaps the order of the first knots so the sequence decreases.
             t.replace(t.find("2 2 0 1 1 1 0 1 1 1"), 19, "2 2 1 1 0 1 0 1 1 1");
             return t;
         }()},
        {"too few poles",
         [] {
             std::string t = SplineSheet(1.0);
             // The 17 replaced characters hold the last pole and the numbers after it. That leaves
             // three of the four poles a bilinear patch needs.
             t.replace(t.find(" 1 1 0\n 0 0 0 0 }"), 17, "\n }");
             return t;
         }()},
        {"zero weight",
         [] {
             std::string t = SplineSheet(2.0);
             // The 9 characters are the first weight " 2.000000", so one pole gets weight zero.
             t.replace(t.find(" 2.000000"), 9, " 0.000000");
             return t;
         }()},
        {"reference to no definition",
         [] {
             std::string t = SplineSheetByReference();
             // Only definitions 0 to 2 exist, so reference 7 points at nothing.
             t.replace(t.find("{ ref 2 }"), 9, "{ ref 7 }");
             return t;
         }()},
        {"absurd degree",
         [] {
             std::string t = SplineSheet(1.0);
             // Raises the surface's first degree from 1 to 99 while keeping the knots and poles
             // sized for degree 1.
             t.replace(t.find("nubs 1 1 open"), 13, "nubs 99 1 open");
             return t;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = acis::ReadAcisShapes(c.text.data(), c.text.size());
        // The bodies are copied only on success, so the emptiness check holds whether or not the
        // reader wrongly succeeds.
        std::vector<acis::BodyShape> bodies = read ? *read : std::vector<acis::BodyShape>();
        const std::string error = read.Why();
        EXPECT_FALSE(bool(read));
        EXPECT_TRUE(bodies.empty());
        EXPECT_FALSE(error.empty());
    }
}
