// ZYVNurbsSurface patches and ZYVCurve's shape tests.
#include "ZYVGeo.h"
#include "CallSite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Corner values such as 1/3 and 1e-7 are compared with exact equality, so PointAt at the parameter
// corners must return the given points unchanged.
TEST(ZYVNurbsSurface, QuadAndTriangleCornersAreExact) {
    const ON_3dPoint p[4] = {
        {0.1, 0.2, 0.3}, {10.7, 0.1, 1.0 / 3.0}, {9.9, 8.3, -2.0}, {-0.4, 7.7, 1e-7}};
    ON_NurbsSurface s;
    ASSERT_EQ(ZYVNurbsSurface::CreateQuad(s, p[0], p[1], p[2], p[3]), 1);
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(s.Degree(0), 1);
    EXPECT_EQ(s.Degree(1), 1);
    EXPECT_EQ(s.PointAt(0, 0), p[0]);
    EXPECT_EQ(s.PointAt(1, 0), p[1]);
    EXPECT_EQ(s.PointAt(1, 1), p[2]);
    EXPECT_EQ(s.PointAt(0, 1), p[3]);
    // bilinear: the middle is the mean of the corners, edges are straight
    const ON_3dPoint mid = (p[0] + p[1] + p[2] + p[3]) * 0.25;
    EXPECT_LT(s.PointAt(0.5, 0.5).DistanceTo(mid), 1e-14);
    // At (0.25, 0) the point is three quarters p[0] and one quarter p[1], so the first edge is
    // straight.
    EXPECT_LT(s.PointAt(0.25, 0).DistanceTo(p[0] * 0.75 + p[1] * 0.25), 1e-14);

    // The same surface is reused. The triangle replaces the quad, with its edge at v = 1 collapsed
    // onto p[2].
    ASSERT_EQ(ZYVNurbsSurface::CreateTriangle(s, p[0], p[1], p[2]), 1);
    EXPECT_EQ(s.PointAt(0, 0), p[0]);
    EXPECT_EQ(s.PointAt(1, 0), p[1]);
    EXPECT_EQ(s.PointAt(1, 1), p[2]);
    EXPECT_EQ(s.PointAt(0, 1), p[2]);
    EXPECT_EQ(s.PointAt(0.3, 1), p[2]);  // the collapsed side
}

// Starts from a valid triangle. Each bad corner (unset, NaN or infinite) must make both calls
// return 0 and leave the surface unchanged, which the final PointAt(1, 1) == c checks.
TEST(ZYVNurbsSurface, InvalidCornersLeaveTheSurface) {
    ON_NurbsSurface s;
    const ON_3dPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0);
    ASSERT_EQ(ZYVNurbsSurface::CreateTriangle(s, a, b, c), 1);
    for (const ON_3dPoint& bad :
         {ON_3dPoint::UnsetPoint, ON_3dPoint(std::nan(""), 0, 0), ON_3dPoint(0, HUGE_VAL, 0)}) {
        EXPECT_EQ(ZYVNurbsSurface::CreateQuad(s, a, b, bad, c), 0);
        EXPECT_EQ(ZYVNurbsSurface::CreateTriangle(s, bad, b, c), 0);
    }
    EXPECT_EQ(s.PointAt(1, 1), c);
}

// What each shape test says about one curve.
struct ShapeCase {
    std::string name;
    // Builds a fresh curve each time a case runs, so every test owns its own curve.
    std::function<std::unique_ptr<ON_Curve>()> make;
    bool line, circle, arc, polyline;
};

// Clamped uniform NURBS in three dimensions with the given order (degree order - 1), using pts as
// control points.
std::unique_ptr<ON_Curve> Nurbs(int order, std::initializer_list<ON_3dPoint> pts,
                                testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    auto c = std::make_unique<ON_NurbsCurve>();
    std::vector<ON_3dPoint> v(pts);
    EXPECT_TRUE(c->CreateClampedUniformNurbs(3, order, (int)v.size(), v.data()));
    return c;
}

std::unique_ptr<ON_Curve> EllipseForm(const ON_Plane& plane, double r0, double r1,
                                      const ON_Interval* trim = nullptr,
                                      testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    auto c = std::make_unique<ON_NurbsCurve>();
    EXPECT_EQ(ON_Ellipse(plane, r0, r1).GetNurbForm(*c), 2);
    if (trim) {
        // Trimming to part keeps only a piece of the closed curve, which turns a circle into an
        // arc.
        EXPECT_TRUE(c->Trim(*trim));
    }
    return c;
}

// A plane far from the origin, so the scaled tolerance in the shape test is exercised.
const ON_Plane tilted(ON_3dPoint(1e5, -2e5, 3e4), ON_3dVector(0.3, -0.5, 0.8));
const ON_Interval part(0.4, 2.9);

const ShapeCase shape_cases[] = {
    {"line_curve",
     [] { return std::make_unique<ON_LineCurve>(ON_3dPoint(1, 2, 3), ON_3dPoint(4, 6, 3)); }, true,
     false, false, true},
    {"cubic_on_a_line",
     [] {
         // The control points run along one line in order, so the cubic is a straight segment from
         // first to last.
         return Nurbs(4, {{0, 0, 0}, {1, 1, 1}, {2.5, 2.5, 2.5}, {3, 3, 3}});
     },
     true, false, false, false},
    {"line_that_turns_back",
     [] {
         // All points lie on the x axis, but the curve turns back on itself, so it is not a line.
         return Nurbs(4, {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}});
     },
     false, false, false, false},
    {"degree1_two_points",
     [] {
         return Nurbs(2, {{0, 0, 0}, {5, 0, 0}});
     },
     true, false, false, true},
    {"degree1_zigzag",
     [] {
         return Nurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
     },
     false, false, false, true},
    {"degree1_collinear",
     [] {
         return Nurbs(2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
     },
     true, false, false, true},
    {"circle_from_ellipse", [] { return EllipseForm(ON_xy_plane, 2.0, 2.0); }, false, true, false,
     false},
    {"tilted_far_circle", [] { return EllipseForm(tilted, 25.0, 25.0); }, false, true, false,
     false},
    {"arc_from_trimmed_circle", [] { return EllipseForm(tilted, 25.0, 25.0, &part); }, false, false,
     true, false},
    {"ellipse", [] { return EllipseForm(ON_xy_plane, 2.0, 1.0); }, false, false, false, false},
    {"nearly_a_circle", [] { return EllipseForm(ON_xy_plane, 2.0, 2.0 + 1e-6); }, false, false,
     false, false},
    {"elliptic_arc", [] { return EllipseForm(ON_xy_plane, 2.0, 1.0, &part); }, false, false, false,
     false},
    {"arc_curve_circle", [] { return std::make_unique<ON_ArcCurve>(ON_Circle(tilted, 3.0)); },
     false, true, false, false},
    {"arc_curve_arc",
     [] {
         return std::make_unique<ON_ArcCurve>(
             ON_Arc(ON_Circle(tilted, 3.0), ON_Interval(1.0, 2.0)));
     },
     false, false, true, false},
    {"cubic_spline",
     [] {
         return Nurbs(4, {{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 0, 0}, {6, 2, 2}});
     },
     false, false, false, false},
    {"cubic_through_circle_points",
     [] {
         // interpolating-looking cubic over points of a unit circle: close, but not a circle
         return Nurbs(4, {{1, 0, 0}, {1, 0.55, 0}, {0.55, 1, 0}, {0, 1, 0}});
     },
     false, false, false, false},
    {"polyline_curve",
     [] {
         // Ends where it starts, so the polyline found must be closed too.
         ON_3dPointArray pts;
         pts.Append(0, 0, 0);
         pts.Append(1, 0, 0);
         pts.Append(1, 1, 0);
         pts.Append(0, 0, 0);
         return std::make_unique<ON_PolylineCurve>(pts);
     },
     false, false, false, true},
    {"poly_curve_of_lines",
     [] {
         // Two joined segments at a right angle form a polyline but not a line.
         auto p = std::make_unique<ON_PolyCurve>();
         p->Append(new ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
         p->Append(new ON_LineCurve(ON_3dPoint(1, 0, 0), ON_3dPoint(1, 2, 0)));
         return p;
     },
     false, false, false, true},
    {"poly_curve_with_a_gap",
     [] {
         // The second segment starts 0.5 above the end of the first, so the curve has a gap and is
         // not a polyline.
         auto p = std::make_unique<ON_PolyCurve>();
         p->Append(new ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
         p->Append(new ON_LineCurve(ON_3dPoint(1, 0.5, 0), ON_3dPoint(1, 2, 0)));
         return p;
     },
     false, false, false, false},
    {"negative_weight",
     [] {
         // Dimension 3, rational, order 2, three control points. The middle one, (-1, 0, 0, -1),
         // lies at (1, 0, 0) after dividing by its weight, between its neighbours, yet its
         // negative weight must make every test refuse the curve.
         auto c = std::make_unique<ON_NurbsCurve>(3, true, 2, 3);
         c->SetCV(0, ON_4dPoint(0, 0, 0, 1));
         c->SetCV(1, ON_4dPoint(-1, 0, 0, -1));
         c->SetCV(2, ON_4dPoint(2, 0, 0, 1));
         c->SetKnot(0, 0);
         c->SetKnot(1, 1);
         c->SetKnot(2, 2);
         return c;
     },
     false, false, false, false},
};

class ShapeTests : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTests, RecognisedExactlyAsStated) {
    const ShapeCase& k = GetParam();
    const std::unique_ptr<ON_Curve> curve = k.make();
    ASSERT_TRUE(curve);
    // The tolerance grows with the start's distance from the origin. For the tilted cases, about
    // 2.26e5 away, it is about 2.3e-3.
    const double tol = 1e-8 * (1.0 + curve->PointAtStart().DistanceTo(ON_origin));

    ON_Line line;
    EXPECT_EQ(ZYVCurve::IsLine(curve.get(), line), k.line ? 1 : 0);
    if (k.line) {
        EXPECT_LE(line.from.DistanceTo(curve->PointAtStart()), tol);
        EXPECT_LE(line.to.DistanceTo(curve->PointAtEnd()), tol);
    } else
        EXPECT_EQ(line.from, ON_3dPoint(0, 0, 0));  // untouched

    // A default ON_Circle has radius 1, which the failing case checks to show IsCircle left it
    // alone.
    ON_Circle circle;
    EXPECT_EQ(ZYVCurve::IsCircle(curve.get(), circle), k.circle ? 1 : 0);
    if (k.circle) {
        EXPECT_TRUE(circle.IsValid());
        EXPECT_LE(circle.PointAt(0).DistanceTo(curve->PointAtStart()), tol);
        // runs the same way round as the curve
        const ON_Interval d = curve->Domain();
        // Points at several fractions of the curve's domain must lie on the circle that was found.
        for (double s : {0.1, 0.37, 0.5, 0.8}) {
            const ON_3dPoint p = curve->PointAt(d.ParameterAt(s));
            double t = 0.0;
            ASSERT_TRUE(circle.ClosestPointTo(p, &t));
            EXPECT_LE(circle.PointAt(t).DistanceTo(p), tol);
        }
        // Circle parameters must rise from the 0.2 point to the 0.4 point, so the circle runs in
        // the curve's direction.
        double t1 = 0.0, t2 = 0.0;
        circle.ClosestPointTo(curve->PointAt(d.ParameterAt(0.2)), &t1);
        circle.ClosestPointTo(curve->PointAt(d.ParameterAt(0.4)), &t2);
        EXPECT_LT(t1, t2);
    } else
        EXPECT_EQ(circle.radius, 1.0);

    ON_Arc arc;
    EXPECT_EQ(ZYVCurve::IsArc(curve.get(), arc), k.arc ? 1 : 0);
    if (k.arc) {
        EXPECT_TRUE(arc.IsValid());
        // A found arc must be a proper part of a circle, never the whole circle.
        EXPECT_FALSE(arc.IsCircle());
        EXPECT_LE(arc.StartPoint().DistanceTo(curve->PointAtStart()), tol);
        EXPECT_LE(arc.EndPoint().DistanceTo(curve->PointAtEnd()), tol);
        // the curve's middle lies on the arc, inside its angle interval
        const ON_3dPoint mid = curve->PointAt(curve->Domain().Mid());
        double t = 0.0;
        arc.ClosestPointTo(mid, &t);
        // Strict bounds keep the middle point inside the angle interval, not at either end.
        EXPECT_GT(t, arc.Domain()[0]);
        EXPECT_LT(t, arc.Domain()[1]);
        EXPECT_LE(arc.PointAt(t).DistanceTo(mid), tol);
    }

    ON_Polyline polyline;
    EXPECT_EQ(ZYVCurve::IsPolyline(curve.get(), polyline), k.polyline ? 1 : 0);
    if (k.polyline) {
        ASSERT_GE(polyline.Count(), 2);
        EXPECT_LE(polyline[0].DistanceTo(curve->PointAtStart()), tol);
        EXPECT_LE(polyline[polyline.Count() - 1].DistanceTo(curve->PointAtEnd()), tol);
        // Closedness must match the curve's; among the polyline cases only polyline_curve is
        // closed.
        EXPECT_EQ(polyline.IsClosed(), curve->IsClosed());
    } else
        EXPECT_EQ(polyline.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, ShapeTests, ::testing::ValuesIn(shape_cases),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) { return i.param.name; });

TEST(ZYVCurve, CircleFilledFromAnEllipseForm) {
    ON_NurbsCurve nc;
    ASSERT_EQ(ON_Ellipse(tilted, 25.0, 25.0).GetNurbForm(nc), 2);
    ON_Circle c;
    ASSERT_EQ(ZYVCurve::IsCircle(&nc, c), 1);
    // Centre, radius and normal must all be recovered from the NURBS form, with the normal
    // matching tilted.zaxis to 1e-12.
    EXPECT_LT(c.Center().DistanceTo(tilted.origin), 1e-6);
    EXPECT_NEAR(c.Radius(), 25.0, 1e-9);
    EXPECT_LT((c.Normal() - tilted.zaxis).Length(), 1e-12);
    // the same circle run backwards has the opposite normal
    ASSERT_TRUE(nc.Reverse());
    ASSERT_EQ(ZYVCurve::IsCircle(&nc, c), 1);
    EXPECT_LT((c.Normal() + tilted.zaxis).Length(), 1e-12);
}

TEST(ZYVCurve, NullAndInvalidCurves) {
    ON_Line l;
    ON_Circle c;
    ON_Arc a;
    ON_Polyline p;
    EXPECT_EQ(ZYVCurve::IsLine(nullptr, l), 0);
    EXPECT_EQ(ZYVCurve::IsCircle(nullptr, c), 0);
    EXPECT_EQ(ZYVCurve::IsArc(nullptr, a), 0);
    EXPECT_EQ(ZYVCurve::IsPolyline(nullptr, p), 0);
    // An empty NURBS curve is refused by all four tests, and a line curve of zero length is not a
    // line.
    const ON_NurbsCurve empty;
    EXPECT_EQ(ZYVCurve::IsLine(&empty, l), 0);
    EXPECT_EQ(ZYVCurve::IsCircle(&empty, c), 0);
    EXPECT_EQ(ZYVCurve::IsArc(&empty, a), 0);
    EXPECT_EQ(ZYVCurve::IsPolyline(&empty, p), 0);
    const ON_LineCurve point(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1));
    EXPECT_EQ(ZYVCurve::IsLine(&point, l), 0);
}

}  // namespace
