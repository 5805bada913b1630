// NURBS curves and surfaces checked against Open CASCADE's B-splines, an
// evaluator written independently of ours: the same control points, weights
// and knots must give the same points and first derivatives everywhere.
#include "opennurbs.h"
#include "PointsNear.h"
#include "CallSite.h"

#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <string>
#include <vector>

namespace {

// Deterministic control points: a wobbly space curve, weights in [0.5, 2].
ON_4dPoint ControlPoint(int i, int j, bool rational) {
    // x, y and z are multiplied by the weight before returning. SetCV therefore stores the
    // homogeneous point, and a Euclidean read gives back (x, y, z) whether or not the curve is
    // rational.
    const double x = i * 1.3 + 0.2 * sin(3.1 * i + j);
    const double y = j * 0.7 + cos(1.7 * i) * 2.0;
    const double z = sin(0.9 * i + 2.3 * j) * 1.5;
    const double w = rational ? 1.25 + 0.75 * sin(2.9 * i + 1.1 * j + 0.4) : 1.0;
    return ON_4dPoint(x * w, y * w, z * w, w);
}

// openNURBS knots (no end knots) to Open CASCADE's distinct knots and
// multiplicities: the full vector repeats the first and last knot once.
void ToOcctKnots(const std::vector<double>& on_knots, TColStd_Array1OfReal*& knots,
                 TColStd_Array1OfInteger*& mults) {
    // The full vector adds one copy of the first and last knot, then equal neighbours collapse
    // while repeats are counted. For example {0, 0, 1, 2, 3, 4, 4} becomes 0 0 0 1 2 3 4 4 4, that
    // is knots 0 1 2 3 4 with multiplicities 3 1 1 1 3. on_knots must be non-empty, and repeats
    // are found by exact equality.
    std::vector<double> full;
    full.push_back(on_knots.front());
    full.insert(full.end(), on_knots.begin(), on_knots.end());
    full.push_back(on_knots.back());
    std::vector<double> k;
    std::vector<int> m;
    for (double v : full) {
        if (!k.empty() && k.back() == v)
            m.back()++;
        else {
            k.push_back(v);
            m.push_back(1);
        }
    }
    // Both arrays are 1-based, as Open CASCADE indexes them, and are allocated here for the caller
    // to delete.
    knots = new TColStd_Array1OfReal(1, (int)k.size());
    mults = new TColStd_Array1OfInteger(1, (int)k.size());
    for (size_t i = 0; i < k.size(); i++) {
        knots->SetValue((int)i + 1, k[i]);
        mults->SetValue((int)i + 1, m[i]);
    }
}

// Open CASCADE takes Euclidean poles plus a separate weight per pole. Each CV is therefore read
// through GetCV into an ON_3dPoint and paired with Weight(i), and the knots are converted from c's
// own array.
Handle(Geom_BSplineCurve) Oracle(const ON_NurbsCurve& c) {
    const int n = c.CVCount();
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; i++) {
        ON_3dPoint p;
        EXPECT_TRUE(c.GetCV(i, p));
        poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
        weights.SetValue(i + 1, c.Weight(i));
    }
    std::vector<double> k(c.Knot(), c.Knot() + c.KnotCount());
    TColStd_Array1OfReal* knots = nullptr;
    TColStd_Array1OfInteger* mults = nullptr;
    ToOcctKnots(k, knots, mults);
    // Only rational curves use the weighted constructor; non-rational curves get the unweighted
    // one.
    Handle(Geom_BSplineCurve) g =
        c.IsRational() ? new Geom_BSplineCurve(poles, weights, *knots, *mults, c.Degree())
                       : new Geom_BSplineCurve(poles, *knots, *mults, c.Degree());
    // The converted arrays are released once the B-spline has been built from them.
    delete knots;
    delete mults;
    return g;
}

struct CurveCase {
    const char* name;
    int degree;
    bool rational;
    std::vector<double> knots;  // openNURBS convention
};

// The cases cover degrees 1 to 5, clamped and unclamped ends, non-uniform spacing, an interior
// knot of multiplicity 3 and rational weights. Each knot count fixes the CV count in Build.
const CurveCase curve_cases[] = {
    {"degree1_nonuniform", 1, false, {0.0, 1.0, 2.5, 4.0, 4.5}},
    {"degree2_clamped_uniform", 2, false, {0, 0, 1, 2, 3, 4, 4}},
    {"degree3_clamped_nonuniform", 3, false, {0, 0, 0, 0.3, 1.1, 1.2, 3, 3, 3}},
    {"degree3_rational", 3, true, {-1, -1, -1, -0.5, 0.25, 2, 2, 2}},
    {"degree3_unclamped", 3, false, {0, 1, 2, 3.5, 4, 5, 6.5, 7, 8}},
    {"degree4_interior_multiplicity3", 4, false, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
    {"degree5_rational_nonuniform", 5, true, {0, 0, 0, 0, 0, 0.2, 0.5, 0.9, 1, 1, 1, 1, 1}},
    {"degree2_rational_unclamped", 2, true, {0, 0.5, 1.5, 2, 3.5, 4}},
};

ON_NurbsCurve Build(const CurveCase& cc, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    const int order = cc.degree + 1;
    // This follows from knot count = order + cv_count - 2: degree 3 with 9 knots gives 9 - 4 + 2 =
    // 7 CVs.
    const int cv_count = (int)cc.knots.size() - order + 2;
    ON_NurbsCurve c;
    // Failures here are EXPECTs, so a broken case still returns a curve and the test goes on to
    // report its mismatches.
    EXPECT_TRUE(c.Create(3, cc.rational, order, cv_count));
    for (int i = 0; i < cv_count; i++)
        EXPECT_TRUE(c.SetCV(i, ControlPoint(i, 0, cc.rational)));
    for (size_t i = 0; i < cc.knots.size(); i++)
        EXPECT_TRUE(c.SetKnot((int)i, cc.knots[i]));
    EXPECT_TRUE(c.IsValid());
    return c;
}

// Parameters across the domain, every knot inside it included.
std::vector<double> Parameters(const ON_NurbsCurve& c, int count = 200) {
    const ON_Interval d = c.Domain();
    // Takes count + 1 evenly spaced values with both ends included, then every knot inside the
    // domain, so span boundaries are evaluated exactly where the basis changes.
    std::vector<double> t;
    for (int i = 0; i <= count; i++)
        t.push_back(d.ParameterAt((double)i / count));
    for (int i = 0; i < c.KnotCount(); i++)
        if (d.Includes(c.Knot(i)))
            t.push_back(c.Knot(i));
    return t;
}

class CurveOracle : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveOracle, PointsAndDerivativesMatch) {
    const ON_NurbsCurve c = Build(GetParam());
    const Handle(Geom_BSplineCurve) g = Oracle(c);
    // Both libraries must agree on the domain, unclamped curves included.
    EXPECT_DOUBLE_EQ(c.Domain()[0], g->FirstParameter());
    EXPECT_DOUBLE_EQ(c.Domain()[1], g->LastParameter());
    for (double t : Parameters(c)) {
        ON_3dPoint p;
        ON_3dVector d;
        // Ev1Der gives the point and first derivative at t, to be compared with Open CASCADE's D1.
        ASSERT_TRUE(c.Ev1Der(t, p, d)) << t;
        gp_Pnt P;
        gp_Vec V;
        g->D1(t, P, V);
        EXPECT_TRUE(testsupport::PointsNear(p, P, 1e-11)) << "point at " + std::to_string(t);
        // The derivative tolerance grows with the oracle's derivative length: about 1e-9 absolute
        // for short derivatives and relative for long ones.
        const double scale = 1.0 + V.Magnitude();
        EXPECT_NEAR(d.x, V.X(), 1e-9 * scale) << t;
        EXPECT_NEAR(d.y, V.Y(), 1e-9 * scale) << t;
        EXPECT_NEAR(d.z, V.Z(), 1e-9 * scale) << t;
    }
    EXPECT_TRUE(testsupport::PointsNear(c.PointAtStart(), g->StartPoint(), 1e-11)) << "start";
    EXPECT_TRUE(testsupport::PointsNear(c.PointAtEnd(), g->EndPoint(), 1e-11)) << "end";
}

TEST_P(CurveOracle, TrimKeepsTheShapeOverTheInterval) {
    const ON_NurbsCurve c = Build(GetParam());
    const Handle(Geom_BSplineCurve) g = Oracle(c);
    const ON_Interval d = c.Domain();
    // The sub-interval runs from 17% to 81% of the domain. The trimmed curve keeps the original
    // parameters, so it is compared with the untrimmed oracle at the same u.
    const ON_Interval sub(d.ParameterAt(0.17), d.ParameterAt(0.81));
    ON_NurbsCurve t = c;
    ASSERT_TRUE(t.Trim(sub));
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(t.Domain(), sub);
    // After Trim both ends are clamped, and the knot count still equals order + CVCount - 2.
    EXPECT_TRUE(t.IsClamped(2));
    EXPECT_EQ(t.KnotCount(), t.Order() + t.CVCount() - 2);
    for (double u : Parameters(t, 60))
        EXPECT_TRUE(testsupport::PointsNear(t.PointAt(u), g->Value(u), 1e-10))
            << "trimmed at " + std::to_string(u);
    // The trimmed curve is a B-spline of its own: the oracle agrees with it too.
    const Handle(Geom_BSplineCurve) gt = Oracle(t);
    for (double u : Parameters(t, 20))
        EXPECT_TRUE(testsupport::PointsNear(t.PointAt(u), gt->Value(u), 1e-10))
            << "own oracle at " + std::to_string(u);
    // The full domain clamps an unclamped curve without moving it.
    ON_NurbsCurve whole = c;
    // Trimming to the whole domain rewrites an unclamped curve with clamped ends, yet must leave
    // every point where it was.
    ASSERT_TRUE(whole.Trim(d));
    EXPECT_TRUE(whole.IsClamped(2));
    for (double u : Parameters(c, 40))
        EXPECT_TRUE(testsupport::PointsNear(whole.PointAt(u), g->Value(u), 1e-10))
            << "clamped at " + std::to_string(u);
}

TEST_P(CurveOracle, KnotInsertionDegreeElevationAndReversalKeepTheShape) {
    const ON_NurbsCurve c = Build(GetParam());
    const Handle(Geom_BSplineCurve) g = Oracle(c);
    const ON_Interval d = c.Domain();

    ON_NurbsCurve k = c;
    // Inserting a new knot degree times adds degree CVs, one per insertion.
    ASSERT_TRUE(k.InsertKnot(d.ParameterAt(0.4137), k.Degree()));
    EXPECT_EQ(k.CVCount(), c.CVCount() + c.Degree());
    ON_NurbsCurve e = c;
    // Raising the degree by 2 must keep every point at the same parameter.
    ASSERT_TRUE(e.IncreaseDegree(c.Degree() + 2));
    EXPECT_EQ(e.Degree(), c.Degree() + 2);
    EXPECT_TRUE(e.IsValid());
    ON_NurbsCurve r = c;
    ASSERT_TRUE(r.Reverse());
    // Reversal negates the domain, [a, b] becoming [-b, -a], so r at -u is c at u.
    EXPECT_DOUBLE_EQ(r.Domain()[0], -d[1]);
    for (double u : Parameters(c, 80)) {
        EXPECT_TRUE(testsupport::PointsNear(k.PointAt(u), g->Value(u), 1e-10))
            << "inserted at " + std::to_string(u);
        EXPECT_TRUE(testsupport::PointsNear(e.PointAt(u), g->Value(u), 1e-10))
            << "elevated at " + std::to_string(u);
        EXPECT_TRUE(testsupport::PointsNear(r.PointAt(-u), g->Value(u), 1e-10))
            << "reversed at " + std::to_string(u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveOracle, ::testing::ValuesIn(curve_cases),
                         [](const ::testing::TestParamInfo<CurveCase>& i) {
                             return std::string(i.param.name);
                         });

// The ellipse's NURBS form is a curve like any other to the oracle, and it
// lies on the ellipse.
TEST(CurveOracleConics, EllipseFormAgreesAndLiesOnTheEllipse) {
    // The ellipse lies in a tilted plane away from the origin, with radii 7.5 and 2.25.
    const ON_Plane plane(ON_3dPoint(10, -4, 2), ON_3dVector(1, 1, 0), ON_3dVector(0, 0.5, 1));
    const ON_Ellipse e(plane, 7.5, 2.25);
    ON_NurbsCurve c;
    ASSERT_EQ(e.GetNurbForm(c), 2);
    const Handle(Geom_BSplineCurve) g = Oracle(c);
    for (double t : Parameters(c, 400)) {
        const ON_3dPoint p = c.PointAt(t);
        EXPECT_TRUE(testsupport::PointsNear(p, g->Value(t), 1e-11))
            << "ellipse at " + std::to_string(t);
        double u = 0.0, v = 0.0;
        // The plane coordinates u, v of each point must satisfy u² / 7.5² + v² / 2.25² = 1, and
        // the point must lie in the plane.
        plane.ClosestPointTo(p, &u, &v);
        EXPECT_NEAR(u * u / (7.5 * 7.5) + v * v / (2.25 * 2.25), 1.0, 1e-13) << t;
        EXPECT_NEAR(plane.DistanceTo(p), 0.0, 1e-12) << t;
    }
}

// Surfaces: openNURBS control point (i, j), i along s.
struct SurfaceCase {
    const char* name;
    int degree[2];
    bool rational;
    // One knot vector per direction, each in the openNURBS convention.
    std::vector<double> knots[2];
};

const SurfaceCase surface_cases[] = {
    {"bilinear", {1, 1}, false, {{0, 1}, {0, 1}}},
    {"degree2x3_nonuniform", {2, 3}, false, {{0, 0, 0.4, 1.5, 2, 2}, {0, 0, 0, 0.2, 0.3, 1, 1, 1}}},
    {"degree3x2_rational", {3, 2}, true, {{0, 0, 0, 1, 1, 1}, {-2, -2, -1, 0.5, 1, 1}}},
    {"degree4x1_rational_unclamped", {4, 1}, true, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 0.5, 3}}},
};

class SurfaceOracle : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceOracle, PointsMatchOverAGrid) {
    const SurfaceCase& sc = GetParam();
    int n[2];
    for (int d = 0; d < 2; d++)
        n[d] = (int)sc.knots[d].size() - sc.degree[d] + 1;
    ON_NurbsSurface s;
    ASSERT_TRUE(s.Create(3, sc.rational, sc.degree[0] + 1, sc.degree[1] + 1, n[0], n[1]));
    TColgp_Array2OfPnt poles(1, n[0], 1, n[1]);
    TColStd_Array2OfReal weights(1, n[0], 1, n[1]);
    for (int i = 0; i < n[0]; i++)
        for (int j = 0; j < n[1]; j++) {
            const ON_4dPoint h = ControlPoint(i, j, sc.rational);
            ASSERT_TRUE(s.SetCV(i, j, h));
            // Open CASCADE gets the Euclidean pole, h divided by its weight, and the weight
            // separately. Non-rational cases pass weights of 1.
            poles.SetValue(i + 1, j + 1, gp_Pnt(h.x / h.w, h.y / h.w, h.z / h.w));
            weights.SetValue(i + 1, j + 1, h.w);
        }
    TColStd_Array1OfReal* knots[2];
    TColStd_Array1OfInteger* mults[2];
    for (int d = 0; d < 2; d++) {
        for (size_t k = 0; k < sc.knots[d].size(); k++)
            ASSERT_TRUE(s.SetKnot(d, (int)k, sc.knots[d][k]));
        ToOcctKnots(sc.knots[d], knots[d], mults[d]);
    }
    ASSERT_TRUE(s.IsValid());
    // The weighted constructor serves every case, since non-rational weights are all 1.
    Handle(Geom_BSplineSurface) g = new Geom_BSplineSurface(
        poles, weights, *knots[0], *knots[1], *mults[0], *mults[1], sc.degree[0], sc.degree[1]);
    for (int d = 0; d < 2; d++) {
        delete knots[d];
        delete mults[d];
    }
    const ON_Interval du = s.Domain(0), dv = s.Domain(1);
    double u0, u1, v0, v1;
    // Bounds gives u0, u1 for the first direction and v0, v1 for the second, to match Domain(0)
    // and Domain(1).
    g->Bounds(u0, u1, v0, v1);
    EXPECT_DOUBLE_EQ(du[0], u0);
    EXPECT_DOUBLE_EQ(du[1], u1);
    EXPECT_DOUBLE_EQ(dv[0], v0);
    EXPECT_DOUBLE_EQ(dv[1], v1);
    // A 25 x 25 grid, domain corners included.
    for (int a = 0; a <= 24; a++)
        for (int b = 0; b <= 24; b++) {
            const double u = du.ParameterAt(a / 24.0), v = dv.ParameterAt(b / 24.0);
            EXPECT_TRUE(testsupport::PointsNear(s.PointAt(u, v), g->Value(u, v), 1e-11))
                << "(" + std::to_string(u) + ", " + std::to_string(v) + ")";
        }
    // a copy evaluates the same and owns its own storage
    ON_NurbsSurface copy = s;
    // Destroying the original before evaluating the copy shows that the copy reads only its own
    // arrays.
    s.Destroy();
    EXPECT_TRUE(testsupport::PointsNear(copy.PointAt(du.Mid(), dv.Mid()),
                                        g->Value(du.Mid(), dv.Mid()), 1e-11))
        << "copy";
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceOracle, ::testing::ValuesIn(surface_cases),
                         [](const ::testing::TestParamInfo<SurfaceCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
