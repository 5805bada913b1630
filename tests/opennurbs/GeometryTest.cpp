// Planes, conics, polylines and the curve classes behind ON_Curve.
#include "opennurbs.h"
#include "PointsNear.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// ON_Plane(origin, normal): the x axis comes from the normal's two largest
// coordinates, swapped with one negated, the third zeroed.
TEST(ON_Plane, XAxisFromTheNormal) {
    const double r13 = 1.0 / sqrt(13.0);
    struct Case {
        ON_3dVector normal, x;
    };
    // Traced for (1,2,3): y and z are the two largest, so x is zeroed and the axis is (0,3,-2), of
    // length √13, hence r13. For (3,-2,1) x and y win, giving (2,3,0)/√13; for (0.01,0.01,1) x and
    // z win, giving (1,0,-0.01)/√1.0001.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, 0, 5}, {1, 0, 0}},  // length does not matter
        {{1, 2, 3}, {0, 3 * r13, -2 * r13}},
        {{3, -2, 1}, {2 * r13, 3 * r13, 0}},
        {{1, 1, 1}, {-1 / sqrt(2.0), 1 / sqrt(2.0), 0}},  // ties: x and y win
        {{0.01, 0.01, 1}, {1 / sqrt(1.0001), 0, -0.01 / sqrt(1.0001)}},
    };
    for (const Case& c : cases) {
        const ON_Plane p(ON_3dPoint(1, 2, 3), c.normal);
        SCOPED_TRACE(testing::Message()
                     << "normal " << c.normal.x << "," << c.normal.y << "," << c.normal.z);
        EXPECT_TRUE(p.IsValid());
        EXPECT_EQ(p.origin, ON_3dPoint(1, 2, 3));
        ON_3dVector z = c.normal;
        z.Unitize();
        EXPECT_TRUE(testsupport::PointsNear(p.zaxis, z, 1e-15));
        EXPECT_TRUE(testsupport::PointsNear(p.xaxis, c.x, 1e-15));
        // Each case also checks that the frame is right-handed, with y equal to z cross x, and
        // that the plane equation is zero at a point of the plane, here PointAt(3,-4).
        EXPECT_TRUE(testsupport::PointsNear(p.yaxis, ON_CrossProduct(p.zaxis, p.xaxis), 1e-15));
        EXPECT_NEAR(p.plane_equation.ValueAt(p.PointAt(3, -4)), 0.0, 1e-14);
    }
    // a zero normal gives no valid plane
    EXPECT_FALSE(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 0)).IsValid());
}

TEST(ON_Plane, FrameKeepsXAndStraightensY) {
    // The x direction (2,0,0) is unitized to (1,0,0); the y direction (1,3,0) loses its part along
    // x, leaving (0,3,0) and so (0,1,0); z then comes out as +z.
    const ON_Plane p(ON_3dPoint(0, 0, 0), ON_3dVector(2, 0, 0), ON_3dVector(1, 3, 0));
    ASSERT_TRUE(p.IsValid());
    EXPECT_TRUE(testsupport::PointsNear(p.xaxis, ON_3dVector(1, 0, 0), 1e-15));
    EXPECT_TRUE(testsupport::PointsNear(p.yaxis, ON_3dVector(0, 1, 0), 1e-15));
    EXPECT_TRUE(testsupport::PointsNear(p.zaxis, ON_3dVector(0, 0, 1), 1e-15));
    // parallel directions make no plane
    EXPECT_FALSE(
        ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0), ON_3dVector(-2, 0, 0)).IsValid());
}

TEST(ON_Circle, CentreNormalAndPoints) {
    const ON_Plane plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1));
    // Given a centre, the plane's origin moves to (5,6,7) and its axes are kept, so angle 0 lies
    // along +x at radius 2, giving (7,6,7), and a quarter turn lies along +y, giving (5,8,7).
    const ON_Circle c(plane, ON_3dPoint(5, 6, 7), 2.0);
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.Center(), ON_3dPoint(5, 6, 7));
    EXPECT_EQ(c.Normal(), ON_3dVector(0, 0, 1));
    EXPECT_EQ(c.Radius(), 2.0);
    EXPECT_EQ(c.PointAt(0.0), ON_3dPoint(7, 6, 7));
    EXPECT_EQ(c.PointAt(0.5 * ON_PI), ON_3dPoint(5, 8, 7));  // exact at quarter turns
    double t = 0.0;
    // (5,4,100) projects to (5,4,7), straight down -y from the centre, so the angle is 3π/2
    // whatever the height.
    ASSERT_TRUE(c.ClosestPointTo(ON_3dPoint(5, 4, 100), &t));
    EXPECT_NEAR(t, 1.5 * ON_PI, 1e-15);
    EXPECT_FALSE(ON_Circle(plane, 0.0).IsValid());

    // Three points on the unit circle, taken counter-clockwise as seen from +z, so the normal
    // comes out as +z.
    const ON_Circle three(ON_3dPoint(1, 0, 0), ON_3dPoint(0, 1, 0), ON_3dPoint(-1, 0, 0));
    ASSERT_TRUE(three.IsValid());
    EXPECT_TRUE(testsupport::PointsNear(three.Center(), ON_3dPoint(0, 0, 0), 1e-12));
    EXPECT_NEAR(three.Radius(), 1.0, 1e-15);
    EXPECT_TRUE(testsupport::PointsNear(three.Normal(), ON_3dVector(0, 0, 1), 1e-15));
}

TEST(ON_Arc, AnglesAndPoints) {
    const ON_Circle c(ON_xy_plane, 2.0);
    // Radius 2 from π/2 to π: the arc starts on +y at (0,2,0), ends at (-2,0,0), and its length is
    // 2 · π/2 = π.
    const ON_Arc a(c, ON_Interval(0.5 * ON_PI, ON_PI));
    ASSERT_TRUE(a.IsValid());
    EXPECT_FALSE(a.IsCircle());
    EXPECT_DOUBLE_EQ(a.AngleRadians(), 0.5 * ON_PI);
    EXPECT_EQ(a.Domain(), ON_Interval(0.5 * ON_PI, ON_PI));
    EXPECT_EQ(a.StartPoint(), ON_3dPoint(0, 2, 0));
    EXPECT_EQ(a.EndPoint(), ON_3dPoint(-2, 0, 0));
    EXPECT_TRUE(testsupport::PointsNear(a.MidPoint(), ON_3dPoint(-sqrt(2.0), sqrt(2.0), 0), 1e-12));
    EXPECT_DOUBLE_EQ(a.Length(), ON_PI);

    // A sweep of exactly 2π is a full circle; 3π goes past one turn and 0 has no extent, so both
    // are refused.
    EXPECT_TRUE(ON_Arc(c, 2.0 * ON_PI).IsCircle());
    EXPECT_FALSE(ON_Arc(c, 3.0 * ON_PI).IsValid());
    EXPECT_FALSE(ON_Arc(c, 0.0).IsValid());
    // a negative angle runs the other way round: same start, reversed normal
    const ON_Arc neg(c, -0.5 * ON_PI);
    ASSERT_TRUE(neg.IsValid());
    EXPECT_TRUE(testsupport::PointsNear(neg.StartPoint(), ON_3dPoint(2, 0, 0), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(neg.EndPoint(), ON_3dPoint(0, -2, 0), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(neg.Normal(), ON_3dVector(0, 0, -1), 1e-15));

    // start, middle, end
    const ON_Arc three(ON_3dPoint(1, 0, 0), ON_3dPoint(0, 1, 0), ON_3dPoint(-1, 0, 0));
    ASSERT_TRUE(three.IsValid());
    EXPECT_TRUE(testsupport::PointsNear(three.StartPoint(), ON_3dPoint(1, 0, 0), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(three.EndPoint(), ON_3dPoint(-1, 0, 0), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(three.MidPoint(), ON_3dPoint(0, 1, 0), 1e-12));
}

// Exact rational forms: every point of the NURBS lies on the conic.
TEST(ConicNurbForm, EllipseCircleAndArcs) {
    // Normal (1,2,2), of length 3, shared by every conic below.
    const ON_Plane plane(ON_3dPoint(3, -1, 2), ON_3dVector(1, 2, 2));
    {
        ON_NurbsCurve nc;
        // A full ellipse comes back as degree 2 with 9 CVs. Its knots are doubled at each quarter
        // turn h = π/2, so the domain is [0, 2π], and the odd CVs take weight 1/√2 while the even
        // ones keep 1.
        ASSERT_EQ(ON_Ellipse(plane, 4.0, 1.5).GetNurbForm(nc), 2);
        EXPECT_EQ(nc.Degree(), 2);
        EXPECT_EQ(nc.CVCount(), 9);
        EXPECT_TRUE(nc.IsRational());
        const double h = 0.5 * ON_PI;
        const double knots[10] = {0, 0, h, h, 2 * h, 2 * h, 3 * h, 3 * h, 4 * h, 4 * h};
        for (int i = 0; i < 10; i++)
            EXPECT_DOUBLE_EQ(nc.Knot(i), knots[i]);
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(nc.Weight(i), i % 2 ? 1 / sqrt(2.0) : 1.0, 1e-16);
        // the axis ends at the quarter knots
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAt(0), plane.PointAt(4, 0), 1e-12));
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAt(h), plane.PointAt(0, 1.5), 1e-12));
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAt(2 * h), plane.PointAt(-4, 0), 1e-12));
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAt(3 * h), plane.PointAt(0, -1.5), 1e-12));
    }
    {
        // a circle's form: distance to the centre is the radius everywhere
        ON_NurbsCurve nc;
        // An exact rational form means none of the 501 samples may drift from 2.5 by more than
        // rounding.
        ASSERT_EQ(ON_Circle(plane, 2.5).GetNurbForm(nc), 2);
        for (int i = 0; i <= 500; i++)
            EXPECT_NEAR(nc.PointAt(nc.Domain().ParameterAt(i / 500.0)).DistanceTo(plane.origin),
                        2.5, 1e-14);
    }
    // Sweeps up to a quarter turn need 3 CVs, up to a half turn 5, and beyond that 9. So 0.3 and
    // π/2 give 3, 2.0 and π give 5, and 4.0 and 2π give 9; the 1e-7 slack keeps π/2 and π in the
    // lower band.
    for (double sweep : {0.3, 0.5 * ON_PI, 2.0, ON_PI, 4.0, 2.0 * ON_PI}) {
        const ON_Arc arc(ON_Circle(plane, 3.0), ON_Interval(0.25, 0.25 + sweep));
        ON_NurbsCurve nc;
        ASSERT_EQ(arc.GetNurbForm(nc), 2) << sweep;
        // The form keeps the arc's angle domain, here [0.25, 0.25 + sweep].
        EXPECT_EQ(nc.Domain(), arc.Domain());
        EXPECT_EQ(nc.CVCount(), sweep <= 0.5 * ON_PI + 1e-7 ? 3 : (sweep <= ON_PI + 1e-7 ? 5 : 9))
            << sweep;
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAtStart(), arc.StartPoint(), 1e-12));
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAtEnd(), arc.EndPoint(), 1e-12));
        for (int i = 0; i <= 100; i++) {
            const ON_3dPoint p = nc.PointAt(nc.Domain().ParameterAt(i / 100.0));
            EXPECT_NEAR(p.DistanceTo(plane.origin), 3.0, 1e-14);
            // Every sample must stay both at radius 3 and in the plane.
            EXPECT_NEAR(plane.DistanceTo(p), 0.0, 1e-14);
        }
    }
    // an invalid ellipse gives no form and leaves the curve as it was
    ON_NurbsCurve keep;
    const ON_3dPoint pts[2] = {{0, 0, 0}, {1, 0, 0}};
    // A straight line: dimension 3, order 2, two CVs. The zero minor radius makes the ellipse
    // invalid, so GetNurbForm returns 0 and keep's count and order are untouched.
    ASSERT_TRUE(keep.CreateClampedUniformNurbs(3, 2, 2, pts));
    EXPECT_EQ(ON_Ellipse(plane, 4.0, 0.0).GetNurbForm(keep), 0);
    EXPECT_EQ(keep.CVCount(), 2);
    EXPECT_EQ(keep.Order(), 2);
}

TEST(ON_Polyline, ClosedNeedsFourPointsAndARealLoop) {
    struct Case {
        std::vector<ON_3dPoint> points;
        double tolerance;
        bool closed;
    };
    const ON_3dPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    // The first two cases show the minimum: four points, with the last point on the first. A last
    // point 1e-9 off counts only with tolerance 1e-6. A loop whose points all lie within tolerance
    // of one another is not closed, and neither is an open square.
    const Case cases[] = {
        {{a, b, c, a}, 0.0, true},
        {{a, b, c, d, a}, 0.0, true},
        {{a, b, a}, 0.0, false},  // three points
        {{a, b, c, ON_3dPoint(0, 0, 1e-9)}, 0.0, false},
        {{a, b, c, ON_3dPoint(0, 0, 1e-9)}, 1e-6, true},
        {{a, ON_3dPoint(1e-9, 0, 0), ON_3dPoint(0, 1e-9, 0), a},
         1e-6,
         false},  // all within tolerance
        {{a, b, c, d}, 0.0, false},
    };
    for (const Case& k : cases) {
        ON_Polyline pl;
        for (const ON_3dPoint& p : k.points)
            pl.Append(p);
        EXPECT_EQ(pl.IsClosed(k.tolerance), k.closed)
            << pl.Count() << " points, tolerance " << k.tolerance;
    }
}

TEST(CurveClasses, DomainsAndPoints) {
    // A line's domain is its length, 4, so PointAt(1.0) is one unit along; a zero-length line gets
    // [0, 1] but is invalid.
    const ON_LineCurve line(ON_3dPoint(1, 2, 3), ON_3dPoint(1, 2, 7));
    EXPECT_EQ(line.Domain(), ON_Interval(0.0, 4.0));
    EXPECT_EQ(line.PointAt(1.0), ON_3dPoint(1, 2, 4));
    EXPECT_EQ(line.PointAtEnd(), ON_3dPoint(1, 2, 7));
    EXPECT_EQ(ON_LineCurve(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1)).Domain(),
              ON_Interval(0.0, 1.0));
    EXPECT_FALSE(ON_LineCurve(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1)).IsValid());

    const ON_Circle circle(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1)), 2.0);
    const ON_ArcCurve full(circle);
    EXPECT_TRUE(full.IsClosed());
    EXPECT_TRUE(full.IsCircle());
    EXPECT_DOUBLE_EQ(full.Domain()[1], 4.0 * ON_PI);  // arc length
    EXPECT_TRUE(testsupport::PointsNear(full.PointAt(ON_PI), ON_3dPoint(0, 2, 0), 1e-12));
    // The half circle of radius 2 also runs by arc length, over [0, 2π], so trimming to [0, π]
    // keeps a quarter turn ending at (0,2,0), and the trimmed domain keeps those values.
    ON_ArcCurve part(ON_Arc(circle, ON_Interval(0.0, ON_PI)));
    EXPECT_FALSE(part.IsClosed());
    ASSERT_TRUE(part.Trim(ON_Interval(0.0, ON_PI)));  // first half of the half circle
    EXPECT_TRUE(testsupport::PointsNear(part.PointAtEnd(), ON_3dPoint(0, 2, 0), 1e-12));
    EXPECT_EQ(part.Domain(), ON_Interval(0.0, ON_PI));

    ON_3dPointArray pts;
    pts.Append(0, 0, 0);
    pts.Append(2, 0, 0);
    pts.Append(2, 2, 0);
    pts.Append(0, 0, 0);
    const ON_PolylineCurve pc(pts);
    // A polyline's parameter is its point index: four points give [0, 3], and 1.5 is midway from
    // (2,0,0) to (2,2,0). An index past the last point gives UnsetPoint.
    EXPECT_EQ(pc.Domain(), ON_Interval(0.0, 3.0));
    EXPECT_EQ(pc.PointAt(1.5), ON_3dPoint(2, 1, 0));
    EXPECT_TRUE(pc.IsClosed());
    EXPECT_EQ(pc.Point(3), ON_3dPoint(0, 0, 0));
    EXPECT_EQ(pc.Point(4), ON_3dPoint::UnsetPoint);

    // every class's NURBS form runs through the same points
    const ON_Curve* curves[] = {&line, &full, &part, &pc};
    // The line and polyline forms share their curve's parameterisation, so points are compared at
    // equal t. The arc forms run at their own pace, so for them only the distance to the centre is
    // checked.
    for (const ON_Curve* c : curves) {
        ON_NurbsCurve nc;
        ASSERT_GT(c->GetNurbForm(nc), 0);
        EXPECT_EQ(nc.Domain(), c->Domain());
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAtStart(), c->PointAtStart(), 1e-12));
        EXPECT_TRUE(testsupport::PointsNear(nc.PointAtEnd(), c->PointAtEnd(), 1e-12));
        for (int i = 0; i <= 40; i++) {
            const ON_3dPoint p = nc.PointAt(nc.Domain().ParameterAt(i / 40.0));
            if (c == &pc || c == &line)
                EXPECT_TRUE(testsupport::PointsNear(p,
                                                    c->PointAt(c->Domain().ParameterAt(i / 40.0)),
                                                    1e-12));  // same parameterisation
            else
                EXPECT_NEAR(p.DistanceTo(circle.Center()), 2.0, 1e-14);
        }
    }
}

TEST(ON_PolyCurve, AppendTakesOwnershipAndChainsDomains) {
    ON_PolyCurve poly;
    auto* first = new ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(3, 0, 0));  // [0, 3]
    // A unit half circle centred at (3,1,0) from -π/2 to π/2 starts at (3,0,0), where the line
    // ends, and has length π.
    ON_Arc half(ON_Circle(ON_Plane(ON_3dPoint(3, 1, 0), ON_3dVector(0, 0, 1)), 1.0),
                ON_Interval(-0.5 * ON_PI, 0.5 * ON_PI));
    auto* second = new ON_ArcCurve(half);  // [0, pi]
    // The appended segments belong to poly from here on; first and second are never deleted by the
    // test.
    ASSERT_TRUE(poly.Append(first));
    ASSERT_TRUE(poly.Append(second));
    // Null, a segment already held and the polycurve itself are all refused, so poly keeps 2
    // segments.
    EXPECT_FALSE(poly.Append(nullptr));
    EXPECT_FALSE(poly.Append(first));  // already owned
    EXPECT_FALSE(poly.Append(&poly));
    EXPECT_EQ(poly.Count(), 2);
    EXPECT_EQ(poly.SegmentCurve(1), second);
    EXPECT_EQ(poly.SegmentCurve(2), nullptr);
    EXPECT_EQ(poly.SegmentCurve(-1), nullptr);
    EXPECT_TRUE(poly.IsValid());
    // Domains chain end to start: the line keeps [0, 3] and the arc follows as [3, 3 + π], so 3 +
    // π/2 is the arc's middle, (4,1,0).
    EXPECT_DOUBLE_EQ(poly.Domain()[1], 3.0 + ON_PI);
    EXPECT_EQ(poly.SegmentDomain(1), ON_Interval(3.0, 3.0 + ON_PI));
    EXPECT_TRUE(testsupport::PointsNear(poly.PointAt(1.5), ON_3dPoint(1.5, 0, 0), 1e-12));
    EXPECT_TRUE(
        testsupport::PointsNear(poly.PointAt(3.0 + 0.5 * ON_PI), ON_3dPoint(4, 1, 0), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(poly.PointAtEnd(), ON_3dPoint(3, 2, 0), 1e-12));

    // a copy owns copies: the original can go
    std::unique_ptr<ON_PolyCurve> copy(poly.Duplicate());
    // Destroying poly empties it, yet the copy still reaches (3,2,0), so the copy's segments are
    // its own.
    poly.Destroy();
    EXPECT_EQ(poly.Count(), 0);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_TRUE(testsupport::PointsNear(copy->PointAtEnd(), ON_3dPoint(3, 2, 0), 1e-12));

    // one NURBS curve of degree 2 through the same points
    ON_NurbsCurve nc;
    ASSERT_GT(copy->GetNurbForm(nc), 0);
    EXPECT_TRUE(nc.IsValid());
    // Degree 2 for the whole curve means the line part is degree 2 as well. Up to t = 3 it must
    // match the line exactly; beyond that only the radius about (3,1,0) is checked.
    EXPECT_EQ(nc.Degree(), 2);
    EXPECT_EQ(nc.Domain(), copy->Domain());
    for (int i = 0; i <= 100; i++) {
        const double t = copy->Domain().ParameterAt(i / 100.0);
        if (t <= 3.0)
            EXPECT_TRUE(testsupport::PointsNear(nc.PointAt(t), copy->PointAt(t), 1e-12));
        else
            EXPECT_NEAR(nc.PointAt(t).DistanceTo(ON_3dPoint(3, 1, 0)), 1.0, 1e-14);
    }
}

TEST(Objects, DuplicatesKeepTheirClassAndData) {
    ON_InstanceDefinition def;
    def.SetName(L"Door");
    const ON_UUID id = ON_CreateId();
    def.SetUuid(id);
    EXPECT_TRUE(def.IsValid());
    EXPECT_STREQ(def.Name(), L"Door");
    // Setting a null name leaves an empty name, not a null one.
    def.SetName(nullptr);
    EXPECT_STREQ(def.Name(), L"");

    // A default reference has the identity transform and a nil definition id, and it becomes valid
    // only once the id is set.
    ON_InstanceRef ref;
    EXPECT_TRUE(ref.m_xform.IsIdentity());
    EXPECT_TRUE(ON_UuidIsNil(ref.m_instance_definition_uuid));
    EXPECT_FALSE(ref.IsValid());
    ref.m_instance_definition_uuid = id;
    EXPECT_TRUE(ref.IsValid());

    ON_TextEntity2 text;
    EXPECT_STREQ(text.TextValue(), L"");
    EXPECT_TRUE(text.IsValid());

    ON_SimpleArray<ON_Object*> objects;
    objects.Append(new ON_Point(ON_3dPoint(1, 2, 3)));
    objects.Append(new ON_InstanceRef(ref));
    objects.Append(new ON_TextEntity2(text));
    // Dimension 3, non-rational, order 2 by 2, with 2 by 2 CVs.
    objects.Append(new ON_NurbsSurface(3, false, 2, 2, 2, 2));
    for (int i = 0; i < objects.Count(); i++) {
        // Duplicate must keep the dynamic class, compared by the typeid of the objects themselves,
        // and the same ObjectType.
        std::unique_ptr<ON_Object> d(objects[i]->Duplicate());
        ASSERT_NE(d, nullptr);
        const ON_Object& copy = *d;
        const ON_Object& original = *objects[i];
        EXPECT_EQ(typeid(copy), typeid(original));
        EXPECT_EQ(d->ObjectType(), objects[i]->ObjectType());
    }
    std::unique_ptr<ON_Object> r(objects[1]->Duplicate());
    EXPECT_EQ(ON_InstanceRef::Cast(r.get())->m_instance_definition_uuid, id);
    EXPECT_EQ(ON_Point::Cast(objects[0])->point, ON_3dPoint(1, 2, 3));
    // Cast answers null for an object of another class.
    EXPECT_EQ(ON_Curve::Cast(objects[0]), nullptr);
    // The array holds raw pointers, so each object is deleted by hand.
    for (int i = 0; i < objects.Count(); i++)
        delete objects[i];
}

TEST(ON_UUID, TextRoundTripAndNil) {
    const ON_UUID a = ON_CreateId();
    const ON_UUID b = ON_CreateId();
    EXPECT_NE(a, b);
    EXPECT_TRUE(ON_UuidIsNotNil(a));
    // 36 characters of text plus the terminator.
    char s[37];
    ON_UUID back;
    ASSERT_TRUE(ON_UuidFromString(ON_UuidToString(a, s), back));
    EXPECT_EQ(back, a);
    const std::string braced = std::string("{") + s + "}";
    ASSERT_TRUE(ON_UuidFromString(braced.c_str(), back));
    EXPECT_EQ(back, a);
    // Rejected: empty, too short, no hyphens, a first group of seven digits, a non-hex character,
    // and an unclosed brace. back held a before the first of these, so the nil check shows that
    // each failure clears it.
    for (const char* bad :
         {"", "1234", "0123456789ABCDEF0123456789ABCDEF", "0123456-89AB-CDEF-0123-456789ABCDEF",
          "01234567-89AB-CDEF-0123-456789ABCDEG", "{01234567-89AB-CDEF-0123-456789ABCDEF"}) {
        EXPECT_FALSE(ON_UuidFromString(bad, back)) << bad;
        EXPECT_TRUE(ON_UuidIsNil(back));
    }
}

}  // namespace

namespace {

// The NURBS forms run through the conic at their own pace; the parameter
// maps find the NURBS parameter of a conic point and back.
TEST(ConicNurbForm, ParameterMaps) {
    // An ellipse of 5 by 2. Offsets of 0, 0.01 or 0.02 move most samples off the quarter turns.
    // Round trips are compared modulo 2π because the last sample, 2π + 0.01, may come back within
    // the first turn.
    const ON_Plane plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 1, 1));
    const ON_Ellipse e(plane, 5.0, 2.0);
    ON_NurbsCurve nc;
    ASSERT_EQ(e.GetNurbForm(nc), 2);
    for (int i = 0; i <= 64; i++) {
        const double t = 2.0 * ON_PI * i / 64.0 + (i % 3) * 0.01;
        double u = 0.0, back = 0.0;
        ASSERT_TRUE(e.GetNurbFormParameterFromEllipseParameter(t, &u));
        EXPECT_TRUE(nc.Domain().Includes(u));
        EXPECT_LT(nc.PointAt(u).DistanceTo(e.PointAt(t)), 1e-13) << t;
        ASSERT_TRUE(e.GetEllipseParameterFromNurbFormParameter(u, &back));
        EXPECT_NEAR(fmod(back, 2.0 * ON_PI), fmod(t, 2.0 * ON_PI), 1e-13) << t;
    }
    double u = 0.0;
    ASSERT_TRUE(e.GetNurbFormParameterFromEllipseParameter(2.0 * ON_PI, &u));
    EXPECT_EQ(u, 2.0 * ON_PI);  // a full turn ends at the domain's end
    // -π/2 comes back one turn on, as 3π/2 inside the domain.
    ASSERT_TRUE(e.GetNurbFormParameterFromEllipseParameter(-0.5 * ON_PI, &u));
    EXPECT_NEAR(u, 1.5 * ON_PI, 1e-15);

    // Sweeps of 1, 3 and 5 radians from -0.7 take one, two and four spans by the CV counts above.
    // Each radian must map to a NURBS parameter at the same point, and back again, within 1e-13.
    for (double sweep : {1.0, 3.0, 5.0}) {
        const ON_Arc arc(ON_Circle(plane, 2.0), ON_Interval(-0.7, -0.7 + sweep));
        ON_NurbsCurve ac;
        ASSERT_EQ(arc.GetNurbForm(ac), 2);
        for (int i = 0; i <= 20; i++) {
            const double a = arc.Domain().ParameterAt(i / 20.0);
            double v = 0.0, back = 0.0;
            ASSERT_TRUE(arc.GetNurbFormParameterFromRadian(a, &v));
            EXPECT_LT(ac.PointAt(v).DistanceTo(arc.PointAt(a)), 1e-13) << sweep << " " << a;
            ASSERT_TRUE(arc.GetRadianFromNurbFormParameter(v, &back));
            EXPECT_NEAR(back, a, 1e-13);
        }
    }
}

}  // namespace

namespace {

TEST(CurveClasses, TrimAndReverseKeepTheParameterisation) {
    // poly curve: line [0, 3] then a half circle [3, 3 + pi]
    ON_PolyCurve poly;
    poly.Append(new ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(3, 0, 0)));
    poly.Append(
        new ON_ArcCurve(ON_Arc(ON_Circle(ON_Plane(ON_3dPoint(3, 1, 0), ON_3dVector(0, 0, 1)), 1.0),
                               ON_Interval(-0.5 * ON_PI, 0.5 * ON_PI))));
    ON_PolyCurve trimmed = poly;
    // Trimming to [1.5, 3 + π/2] cuts the arc at its middle, (4,1,0), and keeps both segments. The
    // original parameter values are kept rather than restarting at 0.
    ASSERT_TRUE(trimmed.Trim(ON_Interval(1.5, 3.0 + 0.5 * ON_PI)));
    EXPECT_EQ(trimmed.Count(), 2);
    EXPECT_EQ(trimmed.Domain(), ON_Interval(1.5, 3.0 + 0.5 * ON_PI));
    EXPECT_TRUE(testsupport::PointsNear(trimmed.PointAtStart(), ON_3dPoint(1.5, 0, 0), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(trimmed.PointAtEnd(), ON_3dPoint(4, 1, 0), 1e-12));
    for (double t : {1.7, 2.9, 3.2, 4.0})
        EXPECT_TRUE(testsupport::PointsNear(trimmed.PointAt(t), poly.PointAt(t), 1e-12));
    ON_PolyCurve inside = poly;
    ASSERT_TRUE(inside.Trim(ON_Interval(0.5, 1.0)));  // within the first segment only
    // The second segment is dropped entirely.
    EXPECT_EQ(inside.Count(), 1);
    EXPECT_TRUE(testsupport::PointsNear(inside.PointAtEnd(), ON_3dPoint(1, 0, 0), 1e-12));
    ON_PolyCurve back = poly;
    // Reversal negates the domain to [-(3 + π), 0], so t = -1 in back is t = 1 in poly.
    ASSERT_TRUE(back.Reverse());
    EXPECT_TRUE(testsupport::PointsNear(back.PointAtStart(), poly.PointAtEnd(), 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(back.PointAt(-1.0), poly.PointAt(1.0), 1e-12));

    ON_3dPointArray pts;
    pts.Append(0, 0, 0);
    pts.Append(2, 0, 0);
    pts.Append(2, 2, 0);
    ON_PolylineCurve pc(pts);
    // Trimming [0, 2] to [0.5, 1.5] keeps three points: the cut at 0.5, the vertex at 1 and the
    // cut at 1.5, with the domain left as [0.5, 1.5]. An interval outside the domain fails.
    ASSERT_TRUE(pc.Trim(ON_Interval(0.5, 1.5)));
    ASSERT_EQ(pc.PointCount(), 3);
    EXPECT_EQ(pc.Point(0), ON_3dPoint(1, 0, 0));
    EXPECT_EQ(pc.Point(1), ON_3dPoint(2, 0, 0));
    EXPECT_EQ(pc.Point(2), ON_3dPoint(2, 1, 0));
    EXPECT_EQ(pc.Domain(), ON_Interval(0.5, 1.5));
    EXPECT_FALSE(pc.Trim(ON_Interval(5.0, 6.0)));

    ON_LineCurve lc(ON_3dPoint(0, 0, 0), ON_3dPoint(4, 0, 0));
    // The line's start moves to the cut, but the domain stays [1, 3], so t = 2 is still (2,0,0).
    ASSERT_TRUE(lc.Trim(ON_Interval(1.0, 3.0)));
    EXPECT_EQ(lc.m_line.from, ON_3dPoint(1, 0, 0));
    EXPECT_EQ(lc.PointAt(2.0), ON_3dPoint(2, 0, 0));
}

TEST(ON_Arc, FromStartTangentAndEnd) {
    const ON_3dPoint P(1, 0, 0), Q(-1, 0, 0);
    ON_Arc a;
    // From (1,0,0) heading +y to (-1,0,0): the unit half circle through (0,1,0).
    ASSERT_TRUE(a.Create(P, ON_3dVector(0, 1, 0), Q));
    EXPECT_TRUE(testsupport::PointsNear(a.Center(), ON_3dPoint(0, 0, 0), 1e-12));
    EXPECT_NEAR(a.Radius(), 1.0, 1e-15);
    EXPECT_TRUE(testsupport::PointsNear(a.StartPoint(), P, 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(a.EndPoint(), Q, 1e-12));
    EXPECT_TRUE(testsupport::PointsNear(a.MidPoint(), ON_3dPoint(0, 1, 0), 1e-12));
    // the other way round from the same start
    ASSERT_TRUE(a.Create(P, ON_3dVector(0, -1, 0), Q));
    EXPECT_TRUE(testsupport::PointsNear(a.MidPoint(), ON_3dPoint(0, -1, 0), 1e-12));
    // a tangent along the chord makes no arc
    EXPECT_FALSE(a.Create(P, ON_3dVector(-1, 0, 0), Q));
}

TEST(Transforms, ConicsAndNurbsFollowTheTransform) {
    ON_Xform move;
    move.Rotation(0.7, ON_3dVector(1, 1, 0), ON_3dPoint(2, 0, 0));
    ON_Xform scale;
    scale.Scale(3.0, 3.0, 3.0);
    // x = move * scale maps a point by the scale first and then the rotation; the uniform factor 3
    // takes radius 2 to 6.
    const ON_Xform x = move * scale;
    ON_Circle c(ON_Plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 0, 1)), 2.0);
    ON_NurbsCurve nc;
    ASSERT_EQ(c.GetNurbForm(nc), 2);
    ASSERT_TRUE(c.Transform(x));
    // The circle and its NURBS form are transformed separately, and every NURBS sample must still
    // lie 6 from the new centre.
    ASSERT_TRUE(nc.Transform(x));
    EXPECT_NEAR(c.Radius(), 6.0, 1e-13);
    for (int i = 0; i <= 20; i++)
        EXPECT_NEAR(nc.PointAt(nc.Domain().ParameterAt(i / 20.0)).DistanceTo(c.Center()), 6.0,
                    1e-12);
    // a circle cannot be squeezed: refused, unchanged
    ON_Xform squeeze;
    squeeze.Scale(1.0, 2.0, 1.0);
    const ON_Circle before = c;
    EXPECT_FALSE(c.Transform(squeeze));
    EXPECT_EQ(c.radius, before.radius);
}

}  // namespace
