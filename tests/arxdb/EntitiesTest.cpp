// Entity geometry: faces and 2D solids, circles, arcs, ellipses, splines,
// rays, multilines, block references.
#include <gtest/gtest.h>

#include <cmath>

#include "HostTest.h"
#include "acutads.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbhatch.h"
#include "dbmline.h"
#include "dbpl.h"
#include "dbray.h"
#include "dbspline.h"
#include "dbsymtb.h"
#include "dbxline.h"
#include "PointsNear.h"
#include "CallSite.h"

namespace {

// Pi to more digits than a double holds; every angle in these tests is built from it and compared
// within 1e-12.
const double kPi = 3.14159265358979323846;

// No members of its own: every test gets HostTest's setup, and only the block reference test
// reaches that database, through db().
class Entities : public HostTest {};

TEST_F(Entities, FaceAndSolidCornersByIndex) {
    AcDbFace tri(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    AcGePoint3d p;
    // A face holds four corners even when built from three, so index 3 is valid and reads back the
    // third point.
    ASSERT_EQ(Acad::eOk, tri.getVertexAt(3, p));
    EXPECT_EQ(AcGePoint3d(0, 1, 0), p);  // a triangle repeats its third corner
    // Corners run 0 to 3; index 4 is past the end and is refused.
    EXPECT_EQ(Acad::eInvalidIndex, tri.getVertexAt(4, p));
    EXPECT_EQ(Acad::eOk, tri.makeEdgeInvisibleAt(1));
    // visible starts true, so the check below proves isEdgeVisibleAt wrote false for edge 1.
    Adesk::Boolean visible = Adesk::kTrue;
    tri.isEdgeVisibleAt(1, visible);
    EXPECT_FALSE(visible);

    // The four corners of the unit square in the given order; the extents must span (0,0,0) to
    // (1,1,0) whatever that order is.
    AcDbSolid solid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0),
                    AcGePoint3d(1, 1, 0));
    // getPointAt returns the points in the order they were given: index 2 is the third argument,
    // (0,1,0).
    ASSERT_EQ(Acad::eOk, solid.getPointAt(2, p));
    EXPECT_EQ(AcGePoint3d(0, 1, 0), p);
    // An index outside 0 to 3 is refused with eInvalidIndex.
    EXPECT_EQ(Acad::eInvalidIndex, solid.setPointAt(7, p));
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, solid.getGeomExtents(ext));
    EXPECT_EQ(AcGePoint3d(1, 1, 0), ext.maxPoint());
}

TEST_F(Entities, CircleAndArcAnglesFollowTheArbitraryAxis) {
    // Radius 2 about (1,1,0): parameter pi/2 gives centre + 2 * (0,1,0) = (1,3,0), and the
    // distance at parameter pi is half the circumference, 2 * pi.
    AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2.0);
    AcGePoint3d p;
    ASSERT_EQ(Acad::eOk, circle.getPointAtParam(kPi / 2, p));
    EXPECT_TRUE(testsupport::PointsNear(p, AcGePoint3d(1, 3, 0)));
    double d = 0;
    circle.getDistAtParam(kPi, d);
    EXPECT_NEAR(2 * kPi, d, 1e-12);
    EXPECT_TRUE(circle.isClosed());

    // Normal -Z: the plane's x axis is world -x.
    AcDbArc arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0, 0.0, kPi / 2);
    // With normal -Z the plane's y axis is world +y, so angle 0 lies at (-1,0,0) and angle pi/2 at
    // (0,1,0).
    ASSERT_EQ(Acad::eOk, arc.getStartPoint(p));
    EXPECT_TRUE(testsupport::PointsNear(p, AcGePoint3d(-1, 0, 0)));
    ASSERT_EQ(Acad::eOk, arc.getEndPoint(p));
    EXPECT_TRUE(testsupport::PointsNear(p, AcGePoint3d(0, 1, 0)));
    double end = 0;
    // For an arc starting at angle 0 the end parameter equals the end angle.
    arc.getEndParam(end);
    EXPECT_NEAR(kPi / 2, end, 1e-12);
}

TEST_F(Entities, ArcCrossingZeroEndsAboveTwoPi) {
    // The end angle pi/2 is below the start 3pi/2, so the end parameter becomes pi/2 + 2pi =
    // 5pi/2; parameter 2pi then lies inside the arc, at angle 0, which is (1,0,0).
    AcDbArc arc(AcGePoint3d(0, 0, 0), 1.0, 3 * kPi / 2, kPi / 2);
    double s = 0, e = 0;
    arc.getStartParam(s);
    arc.getEndParam(e);
    EXPECT_NEAR(3 * kPi / 2, s, 1e-12);
    EXPECT_NEAR(5 * kPi / 2, e, 1e-12);
    AcGePoint3d mid;
    ASSERT_EQ(Acad::eOk, arc.getPointAtParam(2 * kPi, mid));
    EXPECT_TRUE(testsupport::PointsNear(mid, AcGePoint3d(1, 0, 0)));
}

TEST_F(Entities, MirroredArcKeepsItsPointsAndNormal) {
    // Centre (2,0,0), radius 1, from 0 to pi/2: it starts at (3,0,0) and ends at (2,1,0).
    AcDbArc arc(AcGePoint3d(2, 0, 0), 1.0, 0.0, kPi / 2);
    AcGePoint3d s0, e0;
    arc.getStartPoint(s0);
    arc.getEndPoint(e0);
    AcGeMatrix3d mirror;  // about the plane x = 0
    // Only x is negated, so (3,0,0) maps to (-3,0,0) and (2,1,0) to (-2,1,0).
    mirror.entry[0][0] = -1;
    ASSERT_EQ(Acad::eOk, arc.transformBy(mirror));
    AcGePoint3d s1, e1;
    arc.getStartPoint(s1);
    arc.getEndPoint(e1);
    EXPECT_EQ(AcGeVector3d::kZAxis, arc.normal());
    // The ends swap: the arc still runs counterclockwise.
    EXPECT_TRUE(testsupport::PointsNear(s1, mirror * e0));
    EXPECT_TRUE(testsupport::PointsNear(e1, mirror * s0));
    // setCoordSystem with x axis (2,0,0) doubles x only; the arc refuses this non-uniform scale
    // with eCannotScaleNonUniformly.
    EXPECT_EQ(Acad::eCannotScaleNonUniformly, arc.transformBy(AcGeMatrix3d().setCoordSystem(
                                                  AcGePoint3d::kOrigin, AcGeVector3d(2, 0, 0),
                                                  AcGeVector3d::kYAxis, AcGeVector3d::kZAxis)));
}

TEST_F(Entities, AngleToMeasuresAboutTheReference) {
    AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
    // Measured counterclockwise about the reference vector: x to y is pi/2 about +Z and 2pi - pi/2
    // = 3pi/2 about -Z.
    EXPECT_NEAR(kPi / 2, x.angleTo(y, AcGeVector3d::kZAxis), 1e-12);
    EXPECT_NEAR(3 * kPi / 2, x.angleTo(y, -AcGeVector3d::kZAxis), 1e-12);
    EXPECT_NEAR(0.0, x.angleTo(x, AcGeVector3d::kZAxis), 1e-12);
}

TEST_F(Entities, EllipseParametersAndAngles) {
    // Major axis (2,0,0) and ratio 0.5 give a minor axis of length 1 along Z x X = (0,1,0), so
    // parameter pi/2 lands at (0,1,0).
    AcDbEllipse full(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
    EXPECT_TRUE(full.isClosed());
    EXPECT_TRUE(full.minorAxis().isEqualTo(AcGeVector3d(0, 1, 0)));
    AcGePoint3d p;
    ASSERT_EQ(Acad::eOk, full.getPointAtParam(kPi / 2, p));
    EXPECT_TRUE(testsupport::PointsNear(p, AcGePoint3d(0, 1, 0)));
    // At 45 degrees the point (x, x) lies on the ellipse: x = 2 cos t, x = sin t.
    double t = full.paramAtAngle(kPi / 4);
    // Solving 2 cos t = sin t gives tan t = 2, so t = atan 2, about 1.107 rather than pi/4;
    // angleAtParam maps it back to pi/4.
    EXPECT_NEAR(std::atan(2.0), t, 1e-12);
    EXPECT_NEAR(kPi / 4, full.angleAtParam(t), 1e-12);

    // The same ellipse cut from parameter 0 to pi/2 is open and ends at the minor axis tip
    // (0,1,0).
    AcDbEllipse arc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0.0,
                    kPi / 2);
    EXPECT_FALSE(arc.isClosed());
    ASSERT_EQ(Acad::eOk, arc.getEndPoint(p));
    EXPECT_TRUE(testsupport::PointsNear(p, AcGePoint3d(0, 1, 0)));

    AcDbEllipse bad;
    // A major axis along the normal has no in-plane direction, and a radius ratio of 1.5 is above
    // 1; set refuses both.
    EXPECT_EQ(Acad::eInvalidInput,
              bad.set(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d(0, 0, 1), 0.5));
    EXPECT_EQ(Acad::eInvalidInput,
              bad.set(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d(1, 0, 0), 1.5));
}

TEST_F(Entities, SplineEvaluatesItsNurbsData) {
    // A quadratic rational quarter circle.
    AcGePoint3dArray cps;
    cps.append(AcGePoint3d(1, 0, 0));
    cps.append(AcGePoint3d(1, 1, 0));
    cps.append(AcGePoint3d(0, 1, 0));
    // Degree 2 with 3 control points needs 3 + 2 + 1 = 6 knots; clamped 0,0,0,1,1,1 makes it a
    // single Bezier piece.
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        knots.append(k);
    // A middle weight of sqrt(0.5), the cosine of 45 degrees, makes the rational quadratic an
    // exact quarter of the unit circle.
    AcGeDoubleArray weights;
    for (double w : {1.0, std::sqrt(0.5), 1.0})
        weights.append(w);
    // Degree 2, rational, not closed, not periodic.
    AcDbSpline spline(2, Adesk::kTrue, Adesk::kFalse, Adesk::kFalse, cps, knots, weights);
    ASSERT_EQ(3, spline.numControlPoints());
    // Interior samples stay at distance 1 from the origin only if the weights enter the
    // evaluation; an unweighted curve would bulge inward.
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        AcGePoint3d p;
        ASSERT_EQ(Acad::eOk, spline.getPointAtParam(t, p));
        EXPECT_NEAR(1.0, p.distanceTo(AcGePoint3d::kOrigin), 1e-12) << t;
    }
    AcGePoint3d end;
    spline.getEndPoint(end);
    EXPECT_TRUE(testsupport::PointsNear(end, AcGePoint3d(0, 1, 0)));

    int degree = 0;
    Adesk::Boolean rational, closed, periodic;
    AcGePoint3dArray cps2;
    AcGeDoubleArray knots2, weights2;
    double tol1, tol2;
    ASSERT_EQ(Acad::eOk, spline.getNurbsData(degree, rational, closed, periodic, cps2, knots2,
                                             weights2, tol1, tol2));
    EXPECT_EQ(2, degree);
    EXPECT_TRUE(rational);
    EXPECT_EQ(6, knots2.length());
    EXPECT_EQ(3, weights2.length());

    // Five knots is short of the 6 needed, so setNurbsData refuses the data.
    knots.removeLast();  // one knot short
    EXPECT_EQ(Acad::eInvalidInput, spline.setNurbsData(2, Adesk::kTrue, Adesk::kFalse,
                                                       Adesk::kFalse, cps, knots, weights));
}

TEST_F(Entities, RayAndXlineHaveNoExtents) {
    AcDbRay ray;
    ray.setBasePoint(AcGePoint3d(1, 1, 1));
    // setUnitDir stores (0,3,0) scaled to length 1.
    ray.setUnitDir(AcGeVector3d(0, 3, 0));
    EXPECT_EQ(AcGeVector3d(0, 1, 0), ray.unitDir());
    AcGePoint3d p;
    // The parameter is distance from the base along the unit direction: (1,1,1) + 2 * (0,1,0) =
    // (1,3,1).
    ASSERT_EQ(Acad::eOk, ray.getPointAtParam(2.0, p));
    EXPECT_EQ(AcGePoint3d(1, 3, 1), p);
    // A negative parameter lies behind the ray's base point and is refused.
    EXPECT_EQ(Acad::eInvalidInput, ray.getPointAtParam(-1.0, p));
    AcDbExtents ext;
    // Unbounded curves report eInvalidExtents instead of filling ext.
    EXPECT_EQ(Acad::eInvalidExtents, ray.getGeomExtents(ext));
    AcDbXline xline;
    EXPECT_EQ(Acad::eInvalidExtents, xline.getGeomExtents(ext));
    // An xline runs both ways, so -2 is accepted; the result (-2,0,0) shows the default base is
    // the origin with direction +x.
    ASSERT_EQ(Acad::eOk, xline.getPointAtParam(-2.0, p));
    EXPECT_EQ(AcGePoint3d(-2, 0, 0), p);
}

TEST_F(Entities, MultilineExplodesIntoItsElementLines) {
    struct Case {
        // At scale 2 the two element lines are 2 apart; kTop puts the drawn path on the upper
        // line, kZero midway, kBottom on the lower one.
        Mline::MlineJustification just;
        double upperY, lowerY;
    };
    const Case cases[] = {
        {Mline::kTop, 0.0, -2.0}, {Mline::kZero, 1.0, -1.0}, {Mline::kBottom, 2.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.just);
        AcDbMline ml;
        ml.setScale(2.0);
        ml.setJustification(c.just);
        ml.appendSeg(AcGePoint3d(0, 0, 0));
        ml.appendSeg(AcGePoint3d(10, 0, 0));
        ml.appendSeg(AcGePoint3d(10, 10, 0));
        AcDbVoidPtrArray pieces;
        ASSERT_EQ(Acad::eOk, ml.explode(pieces));
        // Two segments times two element lines gives 4 lines, ordered element by element, so
        // pieces[2] starts back at x = 0 on the lower line.
        ASSERT_EQ(4, pieces.length());
        AcDbLine* first = AcDbLine::cast(static_cast<AcRxObject*>(pieces[0]));
        AcDbLine* third = AcDbLine::cast(static_cast<AcRxObject*>(pieces[2]));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, third);
        EXPECT_TRUE(testsupport::PointsNear(first->startPoint(), AcGePoint3d(0, c.upperY, 0)));
        EXPECT_TRUE(testsupport::PointsNear(third->startPoint(), AcGePoint3d(0, c.lowerY, 0)));
        // The mitre at the corner: the upper line turns at (10 - y, y).
        EXPECT_TRUE(
            testsupport::PointsNear(first->endPoint(), AcGePoint3d(10 - c.upperY, c.upperY, 0)));
        // The exploded lines are returned to the caller and closed here one by one.
        for (int i = 0; i < pieces.length(); ++i)
            static_cast<AcDbLine*>(pieces[i])->close();
    }
}

TEST_F(Entities, BlockReferencePlacesAndExplodesItsBlock) {
    // A block "B" with one line, its origin at (1,0,0).
    AcDbBlockTable* pBt = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getBlockTable(pBt, AcDb::kForWrite));
    AcDbBlockTableRecord* pBlock = new AcDbBlockTableRecord;
    pBlock->setName(L"B");
    // The block origin (1,0,0) is the point that lands on the reference's position.
    pBlock->setOrigin(AcGePoint3d(1, 0, 0));
    AcDbObjectId blockId;
    ASSERT_EQ(Acad::eOk, pBt->add(blockId, pBlock));
    // The table is closed once the record is added; the record stays open so the line can be
    // appended to it.
    pBt->close();
    AcDbLine* pLine = new AcDbLine(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0));
    ASSERT_EQ(Acad::eOk, pBlock->appendAcDbEntity(pLine));
    pLine->close();
    pBlock->close();

    // The reference is not added to the database; it only names the block by id.
    AcDbBlockReference ref(AcGePoint3d(5, 5, 0), blockId);
    ref.setRotation(kPi / 2);
    ref.setScaleFactors(AcGeScale3d(3.0));
    // Subtract the block origin, scale by 3, turn a quarter, move to (5,5,0): (2,0,0) becomes
    // (1,0,0), then (3,0,0), then (0,3,0), then (5,8,0).
    AcGeMatrix3d m = ref.blockTransform();
    EXPECT_TRUE(testsupport::PointsNear(m * AcGePoint3d(1, 0, 0), AcGePoint3d(5, 5, 0)));
    EXPECT_TRUE(testsupport::PointsNear(m * AcGePoint3d(2, 0, 0), AcGePoint3d(5, 8, 0)));

    AcDbVoidPtrArray pieces;
    // Exploding gives the block's one line, already transformed, as an object outside any
    // database.
    ASSERT_EQ(Acad::eOk, ref.explode(pieces));
    ASSERT_EQ(1, pieces.length());
    AcDbLine* piece = AcDbLine::cast(static_cast<AcRxObject*>(pieces[0]));
    ASSERT_NE(nullptr, piece);
    EXPECT_EQ(nullptr, piece->database());
    EXPECT_TRUE(testsupport::PointsNear(piece->endPoint(), AcGePoint3d(5, 8, 0)));
    piece->close();

    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, ref.getGeomExtents(ext));
    // The extents are those of the transformed line (5,5,0)-(5,8,0).
    EXPECT_TRUE(testsupport::PointsNear(ext.maxPoint(), AcGePoint3d(5, 8, 0)));
    // A zero scale factor is refused.
    EXPECT_EQ(Acad::eInvalidInput, ref.setScaleFactors(AcGeScale3d(0.0)));
}

TEST_F(Entities, TextStringIsCopiedForTheCaller) {
    AcDbText text(AcGePoint3d(0, 0, 0), L"Hello", AcDbObjectId::kNull, 2.0);
    // textString returns a fresh buffer that the caller frees with acutDelString, which also sets
    // s to null.
    ACHAR* s = text.textString();
    EXPECT_STREQ(L"Hello", s);
    acutDelString(s);
    EXPECT_EQ(nullptr, s);
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, text.getGeomExtents(ext));
    // Text of height 2 set at the origin reaches y = 2.
    EXPECT_NEAR(2.0, ext.maxPoint().y, 1e-12);
}

// A planar entity keeps its normal as a unit vector and refuses a zero one,
// keeping the normal it had.
template <class ENT>
void checkNormal(const char* name, testsupport::CallSite at = {}) {
    // Failures inside are reported against the caller's site given in at.
    TRACE_CALL_SITE(at);
    ENT e;
    // A normal of length 4 is stored scaled to length 1.
    EXPECT_EQ(Acad::eOk, e.setNormal(AcGeVector3d(0, 0, -4))) << name;
    EXPECT_TRUE(e.normal().isEqualTo(AcGeVector3d(0, 0, -1))) << name;
    // A zero vector is refused and the previous normal survives.
    EXPECT_EQ(Acad::eInvalidInput, e.setNormal(AcGeVector3d(0, 0, 0))) << name;
    EXPECT_TRUE(e.normal().isEqualTo(AcGeVector3d(0, 0, -1))) << name;
}

TEST_F(Entities, NormalsAreKeptUnitAndAZeroOneIsRefused) {
    checkNormal<AcDbPoint>("point");
    checkNormal<AcDbLine>("line");
    checkNormal<AcDbSolid>("2D solid");
    checkNormal<AcDbCircle>("circle");
    checkNormal<AcDbArc>("arc");
    checkNormal<AcDbText>("text");
    checkNormal<AcDbBlockReference>("block reference");
    checkNormal<AcDbPolyline>("lightweight polyline");
    checkNormal<AcDb2dPolyline>("2D polyline");
    checkNormal<AcDbHatch>("hatch");
    checkNormal<AcDbMline>("multiline");
}

}  // namespace
