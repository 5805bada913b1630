// Splines: NURBS data in and out, the curve through fit points, and the
// curve's queries, with Open CASCADE as the independent evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include "HostTest.h"
#include "dbspline.h"
#include "CallSite.h"

namespace {

class Splines : public HostTest {};

AcGePoint3dArray Points(const std::vector<AcGePoint3d>& pts) {
    AcGePoint3dArray a;
    for (const AcGePoint3d& p : pts)
        a.append(p);
    return a;
}

AcGeDoubleArray Doubles(const std::vector<double>& v) {
    AcGeDoubleArray a;
    for (double d : v)
        a.append(d);
    return a;
}

double Dist(const AcGePoint3d& a, const gp_Pnt& b) {
    return a.distanceTo(AcGePoint3d(b.X(), b.Y(), b.Z()));
}

// The spline's own NURBS data rebuilt as an Open CASCADE curve.
Handle(Geom_BSplineCurve) Oracle(const AcDbSpline& s) {
    // Reads the data back through getNurbsData, so the reference curve is built from what the
    // spline stores rather than from the test's input. A failed read is recorded, but the build
    // goes on.
    int degree = 0;
    Adesk::Boolean rational, closed, periodic;
    AcGePoint3dArray cps;
    AcGeDoubleArray knots, weights;
    double tol1, tol2;
    EXPECT_EQ(Acad::eOk,
              s.getNurbsData(degree, rational, closed, periodic, cps, knots, weights, tol1, tol2));
    std::vector<double> values;
    std::vector<int> mults;
    // Open CASCADE takes distinct knot values with multiplicities, while getNurbsData gives a flat
    // vector with repeats. Equal neighbours (compared exactly) fold into one value, so
    // {0,0,0,0,1,1,3,3,3,3} becomes values {0,1,3} with multiplicities {4,2,4}.
    for (int i = 0; i < knots.length(); ++i) {
        if (!values.empty() && knots[i] == values.back())
            ++mults.back();
        else {
            values.push_back(knots[i]);
            mults.push_back(1);
        }
    }
    // These Open CASCADE arrays are built 1-based here, hence the i + 1 below.
    TColgp_Array1OfPnt poles(1, cps.length());
    TColStd_Array1OfReal w(1, cps.length());
    for (int i = 0; i < cps.length(); ++i) {
        poles.SetValue(i + 1, gp_Pnt(cps[i].x, cps[i].y, cps[i].z));
        // A non-rational spline hands back an empty weight array (the first test expects that), so
        // weights[i] is read only when rational; otherwise every pole gets weight 1.
        w.SetValue(i + 1, rational ? weights[i] : 1.0);
    }
    TColStd_Array1OfReal kv(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger km(1, static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        kv.SetValue(static_cast<int>(i) + 1, values[i]);
        km.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    return new Geom_BSplineCurve(poles, w, kv, km, degree);
}

// The host's evaluation agrees with Open CASCADE's over the whole domain.
void ExpectSameCurve(const AcDbSpline& s, const Handle(Geom_BSplineCurve) & oracle, double tol,
                     testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    double t0 = 0, t1 = 0;
    ASSERT_EQ(Acad::eOk, s.getStartParam(t0));
    ASSERT_EQ(Acad::eOk, s.getEndParam(t1));
    // Both sides are sampled at the same t below, so their parameter ranges must agree first.
    EXPECT_NEAR(oracle->FirstParameter(), t0, 1e-9);
    EXPECT_NEAR(oracle->LastParameter(), t1, 1e-9);
    // 101 samples including both ends; for a domain [0, 3] the step is 0.03.
    for (int k = 0; k <= 100; ++k) {
        double t = t0 + (t1 - t0) * k / 100.0;
        AcGePoint3d p;
        ASSERT_EQ(Acad::eOk, s.getPointAtParam(t, p));
        EXPECT_LT(Dist(p, oracle->Value(t)), tol) << "at t = " << t;
    }
}

TEST_F(Splines, NurbsDataComeBackAsSetAndEvaluateAsOpenCascadeDoes) {
    // A quarter circle of radius 2 as a rational quadratic, and a cubic with
    // an inner double knot.
    const double w = std::sqrt(0.5);
    // weights stays empty for non-rational cases, and Doubles turns that into an empty array.
    struct Case {
        const char* name;
        int degree;
        bool rational;
        std::vector<AcGePoint3d> cps;
        std::vector<double> knots, weights;
    } cases[] = {
        {"rational quarter circle",
         2,
         true,
         {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {0, 0, 0, 1, 1, 1},
         {1, w, 1}},
        {"cubic with a double knot",
         3,
         false,
         {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 3}},
         {0, 0, 0, 0, 1, 1, 3, 3, 3, 3},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbSpline s;
        EXPECT_TRUE(s.isNull());
        // The two tolerances differ (0.5 and 0.25), so a swap between the control-point and knot
        // tolerances would show in the read-back.
        ASSERT_EQ(Acad::eOk, s.setNurbsData(c.degree, c.rational, false, false, Points(c.cps),
                                            Doubles(c.knots), Doubles(c.weights), 0.5, 0.25));
        EXPECT_FALSE(s.isNull());
        int degree = 0;
        Adesk::Boolean rational, closed, periodic;
        AcGePoint3dArray cps;
        AcGeDoubleArray knots, weights;
        double cpTol = 0, knotTol = 0;
        ASSERT_EQ(Acad::eOk, s.getNurbsData(degree, rational, closed, periodic, cps, knots, weights,
                                            cpTol, knotTol));
        EXPECT_EQ(c.degree, degree);
        EXPECT_EQ(c.rational, bool(rational));
        EXPECT_EQ(Points(c.cps), cps);
        EXPECT_EQ(Doubles(c.knots), knots);
        EXPECT_EQ(c.rational ? Doubles(c.weights) : AcGeDoubleArray(), weights);
        EXPECT_DOUBLE_EQ(0.5, cpTol);
        EXPECT_DOUBLE_EQ(0.25, knotTol);
        // weightAt counts from zero, so index 1 is the middle control point: sqrt(0.5) for the
        // circle, 1.0 without weights. One past the last index gives -1.0.
        EXPECT_DOUBLE_EQ(c.rational ? w : 1.0, s.weightAt(1));
        EXPECT_DOUBLE_EQ(-1.0, s.weightAt(c.cps.size()));
        // Both curves come from the same stored data, so only rounding may separate them, hence
        // 1e-12.
        ExpectSameCurve(s, Oracle(s), 1e-12);
    }
    // The rational case really is a circle.
    AcDbSpline arc(2, true, false, false, Points(cases[0].cps), Doubles(cases[0].knots),
                   Doubles(cases[0].weights));
    AcGePoint3d mid;
    // Parameter 0.5 is halfway through [0, 1]. On a true circle it lies exactly at radius 2, which
    // a polynomial curve through these points would not.
    ASSERT_EQ(Acad::eOk, arc.getPointAtParam(0.5, mid));
    EXPECT_NEAR(2.0, mid.distanceTo(AcGePoint3d::kOrigin), 1e-12);
    double length = 0;
    // The length up to the end parameter is the whole quarter arc: 2·π·2 / 4 = π. The 1e-6 allows
    // for numerical integration.
    ASSERT_EQ(Acad::eOk, arc.getDistAtParam(1.0, length));
    EXPECT_NEAR(3.14159265358979323846, length, 1e-6);
}

TEST_F(Splines, BadNurbsDataAreRefusedAndChangeNothing) {
    // A valid cubic: 4 control points need 4 + 3 + 1 = 8 knots.
    const AcGePoint3dArray cps = Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    AcDbSpline s(3, false, false, false, cps, Doubles({0, 0, 0, 0, 1, 1, 1, 1}), AcGeDoubleArray());
    ASSERT_FALSE(s.isNull());
    struct Case {
        const char* name;
        int degree;
        std::vector<double> knots;
        bool rational;
        std::vector<double> weights;
    } cases[] = {
        {"knot count", 3, {0, 0, 0, 1, 1, 1, 1}, false, {}},
        {"falling knots", 3, {0, 0, 0, 0, 2, 1, 1, 1}, false, {}},
        {"degree 0", 0, {0, 0, 0, 1, 1}, false, {}},
        {"degree beyond the points", 4, {0, 0, 0, 0, 0, 1, 1, 1, 1}, false, {}},
        {"weight count", 3, {0, 0, 0, 0, 1, 1, 1, 1}, true, {1, 1, 1}},
        {"zero weight", 3, {0, 0, 0, 0, 1, 1, 1, 1}, true, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Acad::eInvalidInput, s.setNurbsData(c.degree, c.rational, false, false, cps,
                                                      Doubles(c.knots), Doubles(c.weights)));
        // After every refusal the earlier cubic is still there, so a refused set applies nothing
        // at all.
        EXPECT_EQ(3, s.degree());
        EXPECT_EQ(8, s.numKnots());
    }
}

TEST_F(Splines, FitPointsGiveTheCurveThroughThemThatOpenCascadeInterpolates) {
    const std::vector<std::vector<AcGePoint3d>> cases = {
        {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 0, 0}, {6, 1, 0}},
        {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}, {0, 0, 4}, {5, 5, 5}, {7, -3, 2}},
        {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}},
        {{0, 0, 0}, {4, 3, 0}},
        // First and last equal: a closed curve.
        {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}},
    };
    for (const auto& fit : cases) {
        SCOPED_TRACE(fit.size());
        // Order 4 with 0.0; FitPointsThatMakeNoCurveLeaveItNull shows order 3 is refused.
        AcDbSpline s(Points(fit), 4, 0.0);
        ASSERT_FALSE(s.isNull());
        // Only the last case repeats its first point at the end, and only it must come out closed.
        EXPECT_EQ(fit.front() == fit.back(), bool(s.isClosed()));
        EXPECT_FALSE(s.isRational());
        ASSERT_TRUE(s.hasFitData());
        // The repeated closing point is kept as a fit point of its own.
        ASSERT_EQ(static_cast<int>(fit.size()), s.numFitPoints());

        // Through every fit point, in order along the curve.
        double last = -1;
        for (size_t i = 0; i < fit.size(); ++i) {
            AcGePoint3d onFile;
            ASSERT_EQ(Acad::eOk, s.getFitPointAt(static_cast<int>(i), onFile));
            EXPECT_EQ(fit[i], onFile);
            double t = 0;
            // The ends use the start and end parameters instead of a point lookup. In the closed
            // case the first and last fit points coincide, so a lookup by point could not tell
            // which end is meant.
            if (i + 1 == fit.size() || i == 0) {
                ASSERT_EQ(Acad::eOk, i == 0 ? s.getStartParam(t) : s.getEndParam(t));
            } else {
                ASSERT_EQ(Acad::eOk, s.getParamAtPoint(fit[i], t));
            }
            AcGePoint3d p;
            ASSERT_EQ(Acad::eOk, s.getPointAtParam(t, p));
            EXPECT_LT(p.distanceTo(fit[i]), 1e-9) << "fit point " << i;
            // Parameters must rise strictly, which proves the curve passes the points in the given
            // order; last starts at -1 so the first t passes.
            EXPECT_GT(t, last);
            last = t;
        }

        // The same curve as Open CASCADE's interpolation of the points.
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, static_cast<int>(fit.size()));
        for (size_t i = 0; i < fit.size(); ++i)
            pts->SetValue(static_cast<int>(i) + 1, gp_Pnt(fit[i].x, fit[i].y, fit[i].z));
        // Non-periodic interpolation, so even the closed case must match the ordinary interpolant
        // whose ends meet. 1e-7 is the tolerance Open CASCADE uses to reject coincident points.
        GeomAPI_Interpolate interp(pts, Standard_False, 1e-7);
        interp.Perform();
        ASSERT_TRUE(interp.IsDone());
        // Looser than the 1e-12 used above, since each side solves the interpolation on its own.
        ExpectSameCurve(s, interp.Curve(), 1e-9);
    }
}

TEST_F(Splines, FitTangentsSetTheEndDirections) {
    const AcGePoint3dArray fit = Points({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
    // The fit points rise and fall, while the end tangents point straight up at the start and
    // straight down at the end.
    AcDbSpline s(fit, AcGeVector3d(0, 1, 0), AcGeVector3d(0, -1, 0));
    ASSERT_FALSE(s.isNull());
    double t0 = 0, t1 = 0;
    s.getStartParam(t0);
    s.getEndParam(t1);
    AcGeVector3d d0, d1;
    ASSERT_EQ(Acad::eOk, s.getFirstDeriv(t0, d0));
    ASSERT_EQ(Acad::eOk, s.getFirstDeriv(t1, d1));
    // Only the direction is compared, not the length of the derivative.
    EXPECT_TRUE(d0.isCodirectionalTo(AcGeVector3d(0, 1, 0), AcGeTol())) << d0.x << "," << d0.y;
    EXPECT_TRUE(d1.isCodirectionalTo(AcGeVector3d(0, -1, 0), AcGeTol())) << d1.x << "," << d1.y;
    AcGePoint3dArray back;
    int degree = 0;
    double tol = -1;
    Adesk::Boolean tangents = false;
    AcGeVector3d st, et;
    ASSERT_EQ(Acad::eOk, s.getFitData(back, degree, tol, tangents, st, et));
    EXPECT_EQ(fit, back);
    // A spline built from fit points and tangents, without an order, reports degree 3.
    EXPECT_EQ(3, degree);
    EXPECT_TRUE(tangents);
    EXPECT_EQ(AcGeVector3d(0, 1, 0), st);
}

TEST_F(Splines, FitPointsThatMakeNoCurveLeaveItNull) {
    struct Case {
        const char* name;
        std::vector<AcGePoint3d> fit;
        int order;
    } cases[] = {
        {"no point", {}, 4},
        {"one point", {{1, 1, 1}}, 4},
        {"a point repeated", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 4},
        {"order 3", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbSpline s(Points(c.fit), c.order, 0.0);
        EXPECT_TRUE(s.isNull());
        EXPECT_FALSE(s.hasFitData());
        AcGePoint3d p;
        // A null spline refuses queries instead of returning a point or a parameter.
        EXPECT_NE(Acad::eOk, s.getStartPoint(p));
        double t = 0;
        EXPECT_NE(Acad::eOk, s.getParamAtPoint(p, t));
    }
}

TEST_F(Splines, NurbsDataReplaceTheFitDataAndTransformsMoveBoth) {
    AcDbSpline s(Points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 2, 0}}));
    ASSERT_TRUE(s.hasFitData());
    // The translation must move both the stored fit points and the curve.
    ASSERT_EQ(Acad::eOk, s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))));
    AcGePoint3d fp, start;
    ASSERT_EQ(Acad::eOk, s.getFitPointAt(1, fp));
    // The stored fit point is compared exactly, while the evaluated start point below is compared
    // with a tolerance.
    EXPECT_EQ(AcGePoint3d(1, 1, 5), fp);
    ASSERT_EQ(Acad::eOk, s.getStartPoint(start));
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(0, 0, 5)));

    // A line segment of degree 1: 2 points and 2 + 1 + 1 = 4 knots. Setting NURBS data drops the
    // fit data, so fit queries then give eNotApplicable.
    ASSERT_EQ(Acad::eOk, s.setNurbsData(1, false, false, false, Points({{0, 0, 0}, {1, 0, 0}}),
                                        Doubles({0, 0, 1, 1}), AcGeDoubleArray()));
    EXPECT_FALSE(s.hasFitData());
    EXPECT_EQ(Acad::eNotApplicable, s.getFitPointAt(0, fp));
    // A point off the curve has no parameter.
    double t = 0;
    // (0.5, 1, 0) lies 1 unit off the segment.
    EXPECT_EQ(Acad::eInvalidInput, s.getParamAtPoint(AcGePoint3d(0.5, 1, 0), t));
    // On a degree-1 segment with knots [0, 1] the parameter grows linearly with x, so x = 0.25
    // gives t = 0.25.
    ASSERT_EQ(Acad::eOk, s.getParamAtPoint(AcGePoint3d(0.25, 0, 0), t));
    EXPECT_NEAR(0.25, t, 1e-12);
}

}  // namespace
