// ON_NurbsCurve's storage conventions: knot count, control point layout,
// weights, and indexes that must never reach outside the arrays.
#include "opennurbs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Knot count follows the openNURBS rule order + CVCount - 2, one knot fewer at each end than the
// textbook order + CVCount. Order 4 with 4 CVs gives 6 knots, and the degree is order - 1.
TEST(ON_NurbsCurveKnots, CountIsOrderPlusCountMinusTwo) {
    ON_NurbsCurve c;
    ASSERT_TRUE(c.Create(3, false, 4, 4));
    EXPECT_EQ(c.KnotCount(), 6);
    EXPECT_EQ(c.Degree(), 3);
    EXPECT_EQ(c.Order(), 4);
    EXPECT_EQ(c.CVCount(), 4);

    // clamped uniform with 5 points, order 4: 0 0 0 1 2 2 2
    const ON_3dPoint p[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    // Clamped uniform knots repeat each end value degree times and step by the spacing in between:
    // degree 3 with 5 points gives 0 0 0 1 2 2 2. Clamped ends make the curve start at p[0] and
    // end at p[4].
    ASSERT_TRUE(c.CreateClampedUniformNurbs(3, 4, 5, p, 1.0));
    const double expected[7] = {0, 0, 0, 1, 2, 2, 2};
    ASSERT_EQ(c.KnotCount(), 7);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(c.Knot(i), expected[i]) << i;
    // The domain runs from Knot(degree - 1) to Knot(CVCount - 1), here Knot(2) = 0 to Knot(4) = 2.
    EXPECT_EQ(c.Domain(), ON_Interval(0.0, 2.0));
    EXPECT_FALSE(c.IsRational());
    EXPECT_EQ(c.PointAtStart(), p[0]);
    EXPECT_EQ(c.PointAtEnd(), p[4]);
    // spacing 0.5 scales the domain
    ASSERT_TRUE(c.CreateClampedUniformNurbs(3, 3, 5, p, 0.5));
    EXPECT_EQ(c.Domain(), ON_Interval(0.0, 1.5));
    EXPECT_EQ(c.KnotMultiplicity(0), 2);
    EXPECT_EQ(c.SpanCount(), 3);
}

TEST(ON_NurbsCurveKnots, RefusedShapesLeaveTheCurveAsItWas) {
    const ON_3dPoint p[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    ON_NurbsCurve c;
    ASSERT_TRUE(c.CreateClampedUniformNurbs(3, 2, 3, p));
    struct Bad {
        int dim, order, count;
    };
    // The bad shapes are dimension 0, order 1, order 4 with only 3 points, and a negative count.
    // Neither creator may change the existing 3-CV, order-2 curve when it refuses.
    for (const Bad& b : {Bad{0, 2, 3}, Bad{3, 1, 3}, Bad{3, 4, 3}, Bad{3, 2, -1}}) {
        EXPECT_FALSE(c.Create(b.dim, false, b.order, b.count));
        EXPECT_FALSE(c.CreateClampedUniformNurbs(b.dim, b.order, b.count, p));
        EXPECT_EQ(c.CVCount(), 3);
        EXPECT_EQ(c.Order(), 2);
    }
    // Null points and a zero spacing are refused too, and after all these refusals the original
    // curve still passes IsValid.
    EXPECT_FALSE(c.CreateClampedUniformNurbs(3, 2, 3, nullptr));
    EXPECT_FALSE(c.CreateClampedUniformNurbs(3, 2, 3, p, 0.0));
    EXPECT_TRUE(c.IsValid());
}

TEST(ON_NurbsCurveLayout, HomogeneousControlPoints) {
    ON_NurbsCurve c;
    ASSERT_TRUE(c.Create(3, true, 3, 3));
    EXPECT_EQ(c.CVSize(), 4);
    // a new rational curve has weights 1
    EXPECT_EQ(c.Weight(1), 1.0);

    // ON_4dPoint is stored as given: (w*x, w*y, w*z, w)
    ASSERT_TRUE(c.SetCV(1, ON_4dPoint(2.0, 4.0, 6.0, 2.0)));
    // CV returns the stored homogeneous values, so the 4d point reads back exactly as given,
    // weight included.
    const double* cv = c.CV(1);
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv[0], 2.0);
    EXPECT_EQ(cv[1], 4.0);
    EXPECT_EQ(cv[2], 6.0);
    EXPECT_EQ(cv[3], 2.0);
    ON_3dPoint e;
    // GetCV into an ON_3dPoint divides by the weight, (2, 4, 6) / 2 = (1, 2, 3); into an
    // ON_4dPoint it returns the stored values.
    ASSERT_TRUE(c.GetCV(1, e));
    EXPECT_EQ(e, ON_3dPoint(1, 2, 3));
    ON_4dPoint h;
    ASSERT_TRUE(c.GetCV(1, h));
    EXPECT_EQ(h, ON_4dPoint(2, 4, 6, 2));
    EXPECT_EQ(c.Weight(1), 2.0);

    // a Euclidean point on a rational curve gets weight 1
    ASSERT_TRUE(c.SetCV(1, ON_3dPoint(5, 6, 7)));
    EXPECT_EQ(c.Weight(1), 1.0);
    ASSERT_TRUE(c.GetCV(1, e));
    EXPECT_EQ(e, ON_3dPoint(5, 6, 7));

    // SetWeight changes the stored weight only, as openNURBS does
    ASSERT_TRUE(c.SetWeight(1, 4.0));
    // The stored (5, 6, 7, 1) becomes (5, 6, 7, 4), so GetCV now divides by 4 and yields (1.25,
    // 1.5, 1.75).
    ASSERT_TRUE(c.GetCV(1, e));
    EXPECT_EQ(e, ON_3dPoint(1.25, 1.5, 1.75));

    // a zero weight has no Euclidean point
    ASSERT_TRUE(c.SetCV(2, ON_4dPoint(1, 1, 1, 0)));
    EXPECT_FALSE(c.GetCV(2, e));
    // Besides GetCV failing, a single zero weight makes IsValid fail for the whole curve.
    EXPECT_FALSE(c.IsValid());
}

TEST(ON_NurbsCurveLayout, NonRationalTakesEuclideanPoints) {
    ON_NurbsCurve c(3, false, 2, 2);
    // Non-rational CVs hold dimension doubles each and have no weight slot.
    EXPECT_EQ(c.CVSize(), 3);
    // a homogeneous point is divided by its weight
    ASSERT_TRUE(c.SetCV(0, ON_4dPoint(2, 4, 6, 2)));
    ON_3dPoint e;
    // (2, 4, 6, 2) was stored as (1, 2, 3), so both reads return that point, with weight 1.
    ASSERT_TRUE(c.GetCV(0, e));
    EXPECT_EQ(e, ON_3dPoint(1, 2, 3));
    EXPECT_EQ(c.Weight(0), 1.0);
    ON_4dPoint h;
    ASSERT_TRUE(c.GetCV(0, h));
    EXPECT_EQ(h.w, 1.0);
    // w = 0 cannot be divided: refused, the point taken as it is
    EXPECT_FALSE(c.SetCV(1, ON_4dPoint(7, 8, 9, 0)));
    // SetCV returned false yet wrote x, y and z unchanged, so CV 1 reads back as (7, 8, 9).
    ASSERT_TRUE(c.GetCV(1, e));
    EXPECT_EQ(e, ON_3dPoint(7, 8, 9));
    // a weight other than 1 makes the curve rational and keeps the others at 1
    ASSERT_TRUE(c.SetWeight(0, 3.0));
    EXPECT_TRUE(c.IsRational());
    EXPECT_EQ(c.Weight(0), 3.0);
    EXPECT_EQ(c.Weight(1), 1.0);
    // With every weight back at 1, MakeNonRational is expected to succeed and leave CV 1 at (7, 8,
    // 9).
    ASSERT_TRUE(c.SetWeight(0, 1.0));
    EXPECT_TRUE(c.MakeNonRational());
    EXPECT_FALSE(c.IsRational());
    ASSERT_TRUE(c.GetCV(1, e));
    EXPECT_EQ(e, ON_3dPoint(7, 8, 9));
}

TEST(ON_NurbsCurveLayout, IndexesOutsideTheArraysFailSafely) {
    ON_NurbsCurve c(3, true, 3, 4);
    // Order 3 with 4 CVs gives kc = 3 + 4 - 2 = 5 knots, indexed 0 to 4.
    const int kc = c.KnotCount();
    ON_3dPoint p(1, 2, 3);
    ON_4dPoint h(1, 2, 3, 1);
    // Valid CV indexes are 0 to 3, so 4 is the first past the end. Each accessor must refuse: CV
    // returns null and Weight falls back to 1.
    for (int i : {-1000000, -1, 4, 5, 1 << 30}) {
        EXPECT_EQ(c.CV(i), nullptr) << i;
        EXPECT_FALSE(c.SetCV(i, p)) << i;
        EXPECT_FALSE(c.SetCV(i, h)) << i;
        EXPECT_FALSE(c.GetCV(i, p)) << i;
        EXPECT_FALSE(c.GetCV(i, h)) << i;
        EXPECT_EQ(c.Weight(i), 1.0) << i;
        EXPECT_FALSE(c.SetWeight(i, 2.0)) << i;
    }
    // kc itself is one past the last knot. Out-of-range knots read as ON_UNSET_VALUE with
    // multiplicity 0, and SetKnot refuses them.
    for (int i : {-1, kc, kc + 1, 1 << 30}) {
        EXPECT_EQ(c.Knot(i), ON_UNSET_VALUE) << i;
        EXPECT_FALSE(c.SetKnot(i, 5.0)) << i;
        EXPECT_EQ(c.KnotMultiplicity(i), 0) << i;
    }
    // and an empty curve answers every query without touching memory
    ON_NurbsCurve empty;
    // Each query returns its failure value: a count of 0, null, false, an invalid domain,
    // ON_3dPoint::UnsetPoint, or 0 from GetNurbForm.
    EXPECT_EQ(empty.KnotCount(), 0);
    EXPECT_EQ(empty.CV(0), nullptr);
    EXPECT_FALSE(empty.SetKnot(0, 1.0));
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.Domain().IsValid());
    EXPECT_EQ(empty.PointAt(0.0), ON_3dPoint::UnsetPoint);
    EXPECT_FALSE(empty.Trim(ON_Interval(0, 1)));
    EXPECT_FALSE(empty.IsClosed());
    ON_NurbsCurve out;
    EXPECT_EQ(empty.GetNurbForm(out), 0);
}

TEST(ON_NurbsCurveValidity, RefusesBrokenKnotsAndWeights) {
    const ON_3dPoint p[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    struct Case {
        const char* what;
        int knot;
        double value;
    };
    // order 3, 5 points: knots 0 0 1 2 3 3
    const Case cases[] = {
        {"decreasing", 3, 0.5},       {"empty first span", 2, 0.0},
        {"empty last span", 3, 3.0},  {"not a number", 2, std::nan("")},
        {"unset", 4, ON_UNSET_VALUE},
    };
    // Each case gets a fresh 0 0 1 2 3 3 curve and breaks one knot of it. Knot 3 = 0.5 falls below
    // knot 2 = 1. Knot 2 = 0 gives 0 0 0 2 3 3, whose first span, Knot(1) to Knot(2), is empty.
    // Knot 3 = 3 gives 0 0 1 3 3 3, whose last span, Knot(3) to Knot(4), is empty. For NaN and
    // unset values SetKnot stores them but IsValid fails.
    for (const Case& k : cases) {
        ON_NurbsCurve c;
        ASSERT_TRUE(c.CreateClampedUniformNurbs(3, 3, 5, p));
        ASSERT_TRUE(c.IsValid());
        ASSERT_TRUE(c.SetKnot(k.knot, k.value));
        EXPECT_FALSE(c.IsValid()) << k.what;
    }
    ON_NurbsCurve m;
    ASSERT_TRUE(m.CreateClampedUniformNurbs(3, 3, 5, p));
    // 0 0 1 1 3 3: an interior knot of multiplicity 2 = degree is allowed ...
    ASSERT_TRUE(m.SetKnot(3, 1.0));
    ASSERT_TRUE(m.SetKnot(4, 3.0));
    EXPECT_TRUE(m.IsValid());
    // ... 0 1 1 1 3 3 is not
    ASSERT_TRUE(m.SetKnot(0, 0.0));
    ASSERT_TRUE(m.SetKnot(1, 1.0));
    ASSERT_TRUE(m.SetKnot(2, 1.0));
    ASSERT_TRUE(m.SetKnot(3, 1.0));
    // Knots 1 to 3 are now all 1, a multiplicity of 3 above degree 2, and IsValid fails.
    EXPECT_FALSE(m.IsValid());
}

TEST(ON_NurbsCurveShape, ClosedAndPeriodic) {
    const ON_3dPoint sq[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ON_NurbsCurve periodic;
    // Periodic creation with 4 points and order 4 adds degree = 3 CVs, 7 in all, and the ends meet
    // without clamped knots.
    ASSERT_TRUE(periodic.CreatePeriodicUniformNurbs(3, 4, 4, sq));
    EXPECT_TRUE(periodic.IsValid());
    EXPECT_EQ(periodic.CVCount(), 7);
    EXPECT_TRUE(periodic.IsPeriodic());
    EXPECT_TRUE(periodic.IsClosed());
    EXPECT_LT(periodic.PointAtStart().DistanceTo(periodic.PointAtEnd()), 1e-14);
    EXPECT_FALSE(periodic.IsClamped());

    ON_NurbsCurve ellipse;
    // The ellipse's NURBS form closes on itself but is expected not to be periodic.
    ASSERT_EQ(ON_Ellipse(ON_xy_plane, 3, 2).GetNurbForm(ellipse), 2);
    EXPECT_TRUE(ellipse.IsClosed());
    EXPECT_FALSE(ellipse.IsPeriodic());

    ON_NurbsCurve open;
    ASSERT_TRUE(open.CreateClampedUniformNurbs(3, 3, 4, sq));
    EXPECT_FALSE(open.IsClosed());
    // degree 1 through the square and back to its start: closed
    const ON_3dPoint loop[5] = {sq[0], sq[1], sq[2], sq[3], sq[0]};
    ON_NurbsCurve poly;
    ASSERT_TRUE(poly.CreateClampedUniformNurbs(3, 2, 5, loop));
    EXPECT_TRUE(poly.IsClosed());
    EXPECT_FALSE(poly.IsPeriodic());
    // a there-and-back line is not closed: its middle comes back to the ends
    const ON_3dPoint back[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    ON_NurbsCurve tb;
    // Both ends are (0, 0, 0), yet IsClosed is expected to be false for this degree-1 line that
    // retraces itself.
    ASSERT_TRUE(tb.CreateClampedUniformNurbs(3, 2, 3, back));
    EXPECT_FALSE(tb.IsClosed());
}

TEST(ON_NurbsCurveShape, CopiesOwnTheirArrays) {
    const ON_3dPoint p[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    ON_NurbsCurve a;
    ASSERT_TRUE(a.CreateClampedUniformNurbs(3, 4, 4, p));
    ON_NurbsCurve b(a);
    ON_NurbsCurve c;
    c = a;
    // Duplicate is called through ON_Object. ON_NurbsCurve::Cast then gives null unless the copy
    // really is an ON_NurbsCurve, which ASSERT_NE checks below.
    std::unique_ptr<ON_Object> d(static_cast<const ON_Object&>(a).Duplicate());
    // a is edited after all three copies exist. No copy may see CV 1 at (9, 9, 9) or knot 0 at -5.
    ASSERT_TRUE(a.SetCV(1, ON_3dPoint(9, 9, 9)));
    ASSERT_TRUE(a.SetKnot(0, -5));
    for (const ON_NurbsCurve* x : {&b, &c, ON_NurbsCurve::Cast(d.get())}) {
        ASSERT_NE(x, nullptr);
        ON_3dPoint q;
        ASSERT_TRUE(x->GetCV(1, q));
        EXPECT_EQ(q, p[1]);
        EXPECT_EQ(x->Knot(0), 0.0);
    }
    ON_NurbsCurve moved(std::move(b));
    // The moved-from curve is left with no CVs, while the new one holds the valid arrays.
    EXPECT_EQ(b.CVCount(), 0);
    EXPECT_TRUE(moved.IsValid());
}

}  // namespace

namespace {

// Members are public, as in openNURBS: counts that outgrow the storage
// must not lead any reader past it.
TEST(ON_NurbsCurveLayout, CountsBeyondTheStorageAreRefused) {
    const ON_3dPoint p[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    ON_NurbsCurve c;
    ASSERT_TRUE(c.CreateClampedUniformNurbs(3, 4, 4, p));
    // Storage exists for 4 CVs only. Claiming 40 makes the knot count report 0, CV(30) return null
    // and every geometric query fail.
    c.m_cv_count = 40;
    EXPECT_EQ(c.KnotCount(), 0);
    EXPECT_EQ(c.CV(30), nullptr);
    EXPECT_FALSE(c.IsValid());
    EXPECT_EQ(c.PointAt(0.5), ON_3dPoint::UnsetPoint);
    EXPECT_FALSE(c.Domain().IsValid());
    EXPECT_FALSE(c.IsClosed());
    EXPECT_FALSE(c.Reverse());
    ON_BoundingBox box;
    EXPECT_FALSE(c.GetBoundingBox(box));
    const ON_NurbsCurve copy(c);  // nothing past the storage is copied
    EXPECT_EQ(copy.CVCount(), 0);
    c.m_cv_count = 4;
    c.m_cv_stride = 1;  // points overlapping
    // A stride of 1 is less than the 3 doubles per point, so CV 0 is refused. Restoring stride 3
    // makes the curve valid again.
    EXPECT_EQ(c.CV(0), nullptr);
    EXPECT_FALSE(c.IsValid());
    c.m_cv_stride = 3;
    EXPECT_TRUE(c.IsValid());

    ON_NurbsSurface s(3, false, 2, 2, 2, 2);
    // An order-2, 2 x 2 surface told it has 9 CVs in direction 1 behaves like the curve: knot
    // count 0, no CVs, invalid, unset points, and its copy holds nothing.
    s.m_cv_count[1] = 9;
    EXPECT_EQ(s.KnotCount(1), 0);
    EXPECT_EQ(s.CV(0, 0), nullptr);
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.PointAt(0.5, 0.5), ON_3dPoint::UnsetPoint);
    const ON_NurbsSurface scopy(s);
    EXPECT_EQ(scopy.CVCount(), 0);
}

}  // namespace
