// The readers turn points, lines, rays, construction lines, circles, arcs,
// ellipses and lightweight polylines into openNURBS objects that trace the
// same geometry as the entity.
#include "ConversionFixture.h"
#include "CallSite.h"

#include <dbelipse.h>
#include <dbpl.h>
#include <dbray.h>
#include <dbxline.h>

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Fixture for the reader tests. Every conversion here is expected to return 1 and to overwrite or
// extend the openNURBS object it is given.
class CurveReaderTest : public ConversionTest {
protected:
    static void ExpectAt(const ON_3dPoint& a, const AcGePoint3d& b, double tol,
                         const std::string& what, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // Each axis is checked on its own, so points can be up to tol * sqrt(3) apart and still
        // pass.
        EXPECT_NEAR(a.x, b.x, tol) << what;
        EXPECT_NEAR(a.y, b.y, tol) << what;
        EXPECT_NEAR(a.z, b.z, tol) << what;
    }

    // The distance from p to the curve, by dense sampling refined around
    // the nearest sample.
    static double DistanceTo(const ON_Curve& curve, const AcGePoint3d& p) {
        const ON_Interval d = curve.Domain();
        // 2001 samples, both ends included, find the region of the nearest point before refining.
        const int n = 2000;
        double best = 1e300;
        double bestT = d[0];
        for (int i = 0; i <= n; i++) {
            const double t = d.ParameterAt(double(i) / n);
            const double dist = curve.PointAt(t).DistanceTo(AcadOnConvert::ToOn3dPoint(p));
            if (dist < best) {
                best = dist;
                bestT = t;
            }
        }
        // Bracket the best sample by one sample step on each side, clamped so PointAt is never
        // asked for a parameter outside the domain.
        double lo = std::max(d[0], bestT - d.Length() / n),
               hi = std::min(d[1], bestT + d.Length() / n);
        // Each round keeps 0.618 of the bracket, so 200 rounds shrink it far below double
        // precision. This assumes the distance has a single minimum inside the bracket.
        for (int k = 0; k < 200; k++)  // golden-section on the bracket
        {
            const double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            // Keep the side whose inner probe is nearer to p.
            if (curve.PointAt(m1).DistanceTo(AcadOnConvert::ToOn3dPoint(p)) <
                curve.PointAt(m2).DistanceTo(AcadOnConvert::ToOn3dPoint(p)))
                hi = m2;
            else
                lo = m1;
        }
        // Taking the min with the best sample means the refinement never makes the result worse.
        return std::min(best,
                        curve.PointAt((lo + hi) / 2).DistanceTo(AcadOnConvert::ToOn3dPoint(p)));
    }

    // Every sample of the curve lies on the entity's ellipse.
    static void ExpectOnEllipse(const ON_Curve& curve, const AcDbEllipse* pEllipse,
                                testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // majorAxis and minorAxis are full-length vectors of lengths a and b, perpendicular to
        // each other.
        const AcGeVector3d X = pEllipse->majorAxis(), Y = pEllipse->minorAxis();
        const double a = X.length(), b = Y.length();
        const ON_Interval d = curve.Domain();
        for (int i = 0; i <= 200; i++) {
            const ON_3dPoint q = curve.PointAt(d.ParameterAt(i / 200.0));
            const AcGeVector3d v = AcadOnConvert::ToAcGePoint3d(q) - pEllipse->center();
            // For a point at angle theta on the ellipse, u = cos theta and w = sin theta, so u*u +
            // w*w equals 1 only on the ellipse.
            const double u = v.dotProduct(X) / (a * a), w = v.dotProduct(Y) / (b * b);
            EXPECT_NEAR(u * u + w * w, 1.0, 1e-9) << "sample " << i;
            // A zero component along the normal keeps the sample in the ellipse's plane.
            EXPECT_NEAR(v.dotProduct(pEllipse->normal()), 0.0, 1e-9) << "sample " << i;
        }
    }
};

TEST_F(CurveReaderTest, PointAndStraightCurvesReplaceTheDestination) {
    // The destination starts at (9,9,9), so a conversion that did nothing would fail the check.
    ON_Point point(ON_3dPoint(9, 9, 9));
    AcDbPoint entityPoint(AcGePoint3d(1, 2, 3));
    ASSERT_EQ(AcadOnConvert::AcDbPointToOnPoint(&entityPoint, point), 1);
    EXPECT_EQ(point.point, ON_3dPoint(1, 2, 3));

    struct Case {
        const char* name;
        AcGePoint3d from, to;
    };
    AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 6, 3));
    AcDbRay ray;
    ray.setBasePoint(AcGePoint3d(1, 2, 3));
    ray.setUnitDir(AcGeVector3d(0, 0, 1));
    AcDbXline xline;
    xline.setBasePoint(AcGePoint3d(0, 0, 0));
    xline.setUnitDir(AcGeVector3d(1, 0, 0));
    // One curve, starting from (7,7,7) to (8,8,8), is reused for the line, the ray and the
    // construction line. Each call must replace what was there.
    ON_LineCurve curve(ON_3dPoint(7, 7, 7), ON_3dPoint(8, 8, 8));
    ASSERT_EQ(AcadOnConvert::AcDbLineToLineCurve(&line, curve), 1);
    EXPECT_EQ(curve.m_line.from, ON_3dPoint(1, 2, 3));
    EXPECT_EQ(curve.m_line.to, ON_3dPoint(4, 6, 3));
    // A ray: length 1 along its direction.
    ASSERT_EQ(AcadOnConvert::AcDbRayToLineCurve(&ray, curve), 1);
    EXPECT_EQ(curve.m_line.from, ON_3dPoint(1, 2, 3));
    // (1,2,3) + (0,0,1).
    EXPECT_EQ(curve.m_line.to, ON_3dPoint(1, 2, 4));
    // A construction line: length 2 about its base, against its direction.
    ASSERT_EQ(AcadOnConvert::AcDbXlineToLineCurve(&xline, curve), 1);
    EXPECT_EQ(curve.m_line.from, ON_3dPoint(1, 0, 0));
    // From base + dir to base - dir: (0,0,0) plus or minus (1,0,0).
    EXPECT_EQ(curve.m_line.to, ON_3dPoint(-1, 0, 0));
}

TEST_F(CurveReaderTest, CircleComesWhole) {
    const AcGeVector3d normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 1, 1}};
    for (const AcGeVector3d& n : normals) {
        // Normals are made unit before use. The -z and (1,1,1) cases show the direction is kept,
        // not flipped or snapped to +z.
        AcDbCircle circle(AcGePoint3d(3, -1, 2), n.normal(), 2.5);
        ON_ArcCurve curve;
        ASSERT_EQ(AcadOnConvert::AcDbCircleToArcCurve(&circle, curve), 1);
        EXPECT_TRUE(curve.IsClosed());
        EXPECT_EQ(curve.m_arc.Center(), ON_3dPoint(3, -1, 2));
        EXPECT_DOUBLE_EQ(curve.Radius(), 2.5);
        EXPECT_TRUE(AcadOnConvert::ToAcGeVector3d(curve.m_arc.Normal()).isCodirectionalTo(n));
        // Samples at eighths of the domain all lie at radius 2.5 from the centre.
        for (int i = 0; i < 8; i++) {
            const ON_3dPoint q = curve.PointAt(curve.Domain().ParameterAt(i / 8.0));
            EXPECT_NEAR(q.DistanceTo(ON_3dPoint(3, -1, 2)), 2.5, 1e-12);
        }
    }
}

// The arc curve runs where the entity runs: same start, end and middle.
TEST_F(CurveReaderTest, ArcMatchesTheEntitysStartEndAndMiddle) {
    struct Case {
        const char* name;
        AcGeVector3d normal;
        double start, end;
    };
    // "through zero" sweeps pi/2 across angle 0. With normal -z, counterclockwise about the normal
    // looks clockwise from above. The tilted case sweeps 2*pi - 0.5, about 5.78 radians.
    const Case cases[] = {
        {"quarter, +z", {0, 0, 1}, 0.0, kPi / 2},
        {"through zero", {0, 0, 1}, 1.75 * kPi, 0.25 * kPi},
        {"clockwise seen from above", {0, 0, -1}, 0.5, 2.0},
        {"tilted, most of a turn", {1, -2, 0.5}, 1.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbArc arc(AcGePoint3d(1, 2, 3), c.normal.normal(), 4.0, c.start, c.end);
        ON_ArcCurve curve;
        ASSERT_EQ(AcadOnConvert::AcDbArcToArcCurve(&arc, curve), 1);
        AcGePoint3d start, end, mid;
        double t0 = 0, t1 = 0;
        arc.getStartPoint(start);
        arc.getEndPoint(end);
        arc.getStartParam(t0);
        arc.getEndParam(t1);
        // The middle is taken from the entity's own parameters, which guards against the reader
        // covering the complementary arc.
        arc.getPointAtParam((t0 + t1) / 2, mid);
        ExpectAt(curve.PointAtStart(), start, 1e-9, "start");
        ExpectAt(curve.PointAtEnd(), end, 1e-9, "end");
        ExpectAt(curve.PointAt(curve.Domain().Mid()), mid, 1e-9, "middle");
        EXPECT_FALSE(curve.IsClosed());
    }
}

TEST_F(CurveReaderTest, FullEllipsePassesThroughItsAxisEnds) {
    // Major axis (3,4,0) has length 5; ratio 0.4 gives a minor axis of length 2.
    AcDbEllipse ellipse(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), AcGeVector3d(3, 4, 0), 0.4);
    ON_NurbsCurve curve;
    ASSERT_EQ(AcadOnConvert::AcDbEllipseToNurbsCurve(&ellipse, curve), 1);
    EXPECT_TRUE(curve.IsClosed());
    ExpectOnEllipse(curve, &ellipse);
    const AcGePoint3d c = ellipse.center();
    const AcGeVector3d X = ellipse.majorAxis(), Y = ellipse.minorAxis();
    // The ends of both axes must lie on the curve. DistanceTo is used because the NURBS parameters
    // need not match the ellipse's angles.
    const AcGePoint3d ends[] = {c + X, c + Y, c - X, c - Y};
    for (const AcGePoint3d& p : ends)
        EXPECT_LT(DistanceTo(curve, p), 1e-9);
}

// An elliptical arc runs from the entity's start to its end through its
// middle, also when it passes the ellipse's zero parameter.
TEST_F(CurveReaderTest, EllipticalArcMatchesTheEntity) {
    struct Case {
        const char* name;
        AcGeVector3d normal, major;
        double ratio, start, end;
    };
    // "past zero" runs from 1.5*pi through 0 to 0.5*pi. The tilted case runs from 0.3 almost all
    // the way round to 0.1.
    const Case cases[] = {
        {"first quadrant", {0, 0, 1}, {5, 0, 0}, 0.5, 0.0, kPi / 2},
        {"past zero", {0, 0, 1}, {2, 2, 0}, 0.3, 1.5 * kPi, 0.5 * kPi},
        {"tilted, most of it", {0, 1, 1}, {4, 0, 0}, 0.7, 0.3, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbEllipse ellipse(AcGePoint3d(-1, 0, 2), c.normal.normal(), c.major, c.ratio, c.start,
                            c.end);
        ON_NurbsCurve curve;
        ASSERT_EQ(AcadOnConvert::AcDbEllipseToNurbsCurve(&ellipse, curve), 1);
        EXPECT_FALSE(curve.IsClosed());
        ExpectOnEllipse(curve, &ellipse);
        AcGePoint3d start, end, mid;
        double t0 = 0, t1 = 0;
        ellipse.getStartPoint(start);
        ellipse.getEndPoint(end);
        ellipse.getStartParam(t0);
        ellipse.getEndParam(t1);
        ellipse.getPointAtParam((t0 + t1) / 2, mid);
        ExpectAt(curve.PointAtStart(), start, 1e-9, "start");
        ExpectAt(curve.PointAtEnd(), end, 1e-9, "end");
        // Checked by distance rather than at the NURBS mid-parameter, since a rational curve's
        // parameters need not match the entity's.
        EXPECT_LT(DistanceTo(curve, mid), 1e-9);
        // ... and not the rest of the ellipse: the point opposite the middle
        // is far from it.
        const double tOpposite = (t0 + t1) / 2 + kPi;
        const AcGePoint3d opposite = ellipse.center() + ellipse.majorAxis() * std::cos(tOpposite) +
                                     ellipse.minorAxis() * std::sin(tOpposite);
        EXPECT_GT(DistanceTo(curve, opposite), 0.1);
    }
}

TEST_F(CurveReaderTest, PolylinePiecesFollowTheSegments) {
    // A line, a half-circle bulge, a zero-length segment, a line back.
    AcDbPolyline polyline;
    polyline.addVertexAt(0, AcGePoint2d(0, 0));
    polyline.addVertexAt(1, AcGePoint2d(4, 0), 1.0);
    polyline.addVertexAt(2, AcGePoint2d(4, 4));
    polyline.addVertexAt(3, AcGePoint2d(4, 4));
    polyline.addVertexAt(4, AcGePoint2d(0, 4));
    // The elevation gives every piece z = 2.
    polyline.setElevation(2.0);

    ON_PolyCurve curve;
    // The segment already in the destination stays first; the polyline's pieces are appended after
    // it.
    curve.Append(new ON_LineCurve(ON_3dPoint(-5, 0, 0), ON_3dPoint(0, 0, 0)));  // already there
    ASSERT_EQ(AcadOnConvert::AcDbPolylineToPolyCurve(&polyline, curve), 1);
    // 4 = the existing line + line + arc + line. The zero-length segment from (4,4) to (4,4) adds
    // nothing.
    ASSERT_EQ(curve.Count(), 4);
    EXPECT_NE(ON_LineCurve::Cast(curve[0]), nullptr);
    EXPECT_EQ(curve[0]->PointAtStart(), ON_3dPoint(-5, 0, 0));
    const ON_LineCurve* pFirst = ON_LineCurve::Cast(curve[1]);
    const ON_ArcCurve* pArc = ON_ArcCurve::Cast(curve[2]);
    const ON_LineCurve* pLast = ON_LineCurve::Cast(curve[3]);
    ASSERT_TRUE(pFirst && pArc && pLast);
    EXPECT_EQ(pFirst->m_line.from, ON_3dPoint(0, 0, 2));
    EXPECT_EQ(pFirst->m_line.to, ON_3dPoint(4, 0, 2));
    ExpectAt(pArc->PointAtStart(), AcGePoint3d(4, 0, 2), 1e-9, "arc start");
    ExpectAt(pArc->PointAtEnd(), AcGePoint3d(4, 4, 2), 1e-9, "arc end");
    // Bulge 1 on the left turn: the half circle swells to +x.
    ExpectAt(pArc->PointAt(pArc->Domain().Mid()), AcGePoint3d(6, 2, 2), 1e-9, "arc middle");
    EXPECT_EQ(pLast->m_line.from, ON_3dPoint(4, 4, 2));
    EXPECT_EQ(pLast->m_line.to, ON_3dPoint(0, 4, 2));

    // A clockwise bulge runs the other way round.
    AcDbPolyline cw;
    // Bulge -1 on the chord from (0,0) to (2,0) gives a half circle about (1,0) that passes (1,1).
    // A counterclockwise one would pass (1,-1).
    cw.addVertexAt(0, AcGePoint2d(0, 0), -1.0);
    cw.addVertexAt(1, AcGePoint2d(2, 0));
    ON_PolyCurve cwCurve;
    ASSERT_EQ(AcadOnConvert::AcDbPolylineToPolyCurve(&cw, cwCurve), 1);
    ASSERT_EQ(cwCurve.Count(), 1);
    ExpectAt(cwCurve[0]->PointAt(cwCurve[0]->Domain().Mid()), AcGePoint3d(1, 1, 0), 1e-9,
             "clockwise middle");
    ExpectAt(cwCurve[0]->PointAtStart(), AcGePoint3d(0, 0, 0), 1e-9, "clockwise start");

    AcDbPolyline empty;
    ON_PolyCurve untouched;
    untouched.Append(new ON_LineCurve(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
    // An empty polyline still returns 1 and leaves the existing segment alone.
    ASSERT_EQ(AcadOnConvert::AcDbPolylineToPolyCurve(&empty, untouched), 1);
    EXPECT_EQ(untouched.Count(), 1);
}

TEST_F(CurveReaderTest, ClosedPolylineTakesItsClosingSegment) {
    AcDbPolyline polyline;
    polyline.addVertexAt(0, AcGePoint2d(0, 0));
    polyline.addVertexAt(1, AcGePoint2d(3, 0));
    // This bulge belongs to the segment that starts at (3,3), which is the closing segment back to
    // (0,0).
    polyline.addVertexAt(2, AcGePoint2d(3, 3), 0.5);
    polyline.setClosed(Adesk::kTrue);
    ON_PolyCurve curve;
    ASSERT_EQ(AcadOnConvert::AcDbPolylineToPolyCurve(&polyline, curve), 1);
    // Closing adds a third segment after the two lines.
    ASSERT_EQ(curve.Count(), 3);
    EXPECT_NE(ON_ArcCurve::Cast(curve[2]), nullptr);
    ExpectAt(curve[2]->PointAtEnd(), AcGePoint3d(0, 0, 0), 1e-9, "closing end");
}

}  // namespace
