// Curve parameters: lines by distance, polylines by vertex number.
#include <gtest/gtest.h>

#include <cmath>

#include "HostTest.h"
#include "dbents.h"
#include "dbpl.h"
#include "CallSite.h"

namespace {

class Curves : public HostTest {};

struct ParamCase {
    double param;
    AcGePoint3d point;
    double dist;
};

void expectCurve(const AcDbCurve& c, double endParam, const std::vector<ParamCase>& cases,
                 testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    double start = -1, end = -1;
    ASSERT_EQ(Acad::eOk, c.getStartParam(start));
    ASSERT_EQ(Acad::eOk, c.getEndParam(end));
    EXPECT_DOUBLE_EQ(0.0, start);
    EXPECT_DOUBLE_EQ(endParam, end);
    for (const ParamCase& k : cases) {
        SCOPED_TRACE(k.param);
        AcGePoint3d p;
        ASSERT_EQ(Acad::eOk, c.getPointAtParam(k.param, p));
        EXPECT_TRUE(p.isEqualTo(k.point, AcGeTol())) << p.x << "," << p.y << "," << p.z;
        double d = -1;
        ASSERT_EQ(Acad::eOk, c.getDistAtParam(k.param, d));
        EXPECT_NEAR(k.dist, d, 1e-9);
        double back = -1;
        ASSERT_EQ(Acad::eOk, c.getParamAtDist(k.dist, back));
        EXPECT_NEAR(k.param, back, 1e-9);
    }
    AcGePoint3d p;
    EXPECT_EQ(Acad::eInvalidInput, c.getPointAtParam(endParam + 0.5, p));
    EXPECT_EQ(Acad::eInvalidInput, c.getPointAtParam(-0.5, p));
}

TEST_F(Curves, LineParameterIsTheDistance) {
    AcDbLine line(AcGePoint3d(1, 1, 1), AcGePoint3d(4, 5, 1));
    expectCurve(line, 5.0, {{0, {1, 1, 1}, 0}, {2.5, {2.5, 3, 1}, 2.5}, {5, {4, 5, 1}, 5}});
    EXPECT_FALSE(line.isClosed());
}

TEST_F(Curves, Polyline3dParameterCountsVertices) {
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(3, 4, 0));
    pts.append(AcGePoint3d(3, 4, 2));
    AcDb3dPolyline open(AcDb::k3dSimplePoly, pts);
    expectCurve(
        open, 2.0,
        {{0, {0, 0, 0}, 0}, {0.5, {1.5, 2, 0}, 2.5}, {1, {3, 4, 0}, 5}, {1.5, {3, 4, 1}, 6}});

    AcDb3dPolyline closed(AcDb::k3dSimplePoly, pts, Adesk::kTrue);
    EXPECT_TRUE(closed.isClosed());
    // The closing segment runs from (3,4,2) back to the start, sqrt(29) long.
    expectCurve(closed, 3.0, {{2, {3, 4, 2}, 7}, {3, {0, 0, 0}, 7 + std::sqrt(29.0)}});
    AcGePoint3d endPt;
    closed.getEndPoint(endPt);
    EXPECT_EQ(AcGePoint3d(0, 0, 0), endPt);
}

TEST_F(Curves, LightweightPolylineFollowsItsBulges) {
    AcDbPolyline pl;
    // A half circle of radius 1 from (0,0) to (2,0), counterclockwise (below), then a line up.
    ASSERT_EQ(Acad::eOk, pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0));
    ASSERT_EQ(Acad::eOk, pl.addVertexAt(1, AcGePoint2d(2, 0)));
    ASSERT_EQ(Acad::eOk, pl.addVertexAt(2, AcGePoint2d(2, 3)));
    EXPECT_EQ(Acad::eInvalidIndex, pl.addVertexAt(9, AcGePoint2d(0, 0)));
    const double pi = 3.14159265358979323846;
    expectCurve(pl, 2.0, {{0.5, {1, -1, 0}, pi / 2}, {1, {2, 0, 0}, pi}, {2, {2, 3, 0}, pi + 3}});
    EXPECT_EQ(AcDbPolyline::kArc, pl.segType(0));
    EXPECT_EQ(AcDbPolyline::kLine, pl.segType(1));
    AcGeCircArc3d arc;
    ASSERT_EQ(Acad::eOk, pl.getArcSegAt(0, arc));
    EXPECT_TRUE(arc.center().isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_NEAR(1.0, arc.radius(), 1e-12);
    EXPECT_TRUE(
        arc.evalPoint((arc.startAng() + arc.endAng()) / 2).isEqualTo(AcGePoint3d(1, -1, 0)));
    AcGeLineSeg3d seg;
    EXPECT_EQ(Acad::eInvalidIndex, pl.getLineSegAt(0, seg));
    ASSERT_EQ(Acad::eOk, pl.getLineSegAt(1, seg));
    EXPECT_EQ(AcGePoint3d(2, 3, 0), seg.endPoint());
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, pl.getGeomExtents(ext));
    EXPECT_NEAR(-1.0, ext.minPoint().y, 1e-3);
}

TEST_F(Curves, Polyline2dVerticesLieAtItsElevation) {
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(0, 0, 0));
    pts.append(AcGePoint3d(2, 0, 0));
    AcGeDoubleArray bulges;
    bulges.append(1.0);  // a half circle below the chord
    bulges.append(0.0);
    AcDb2dPolyline pl(AcDb::k2dSimplePoly, pts, 4.0, Adesk::kFalse, 0, 0, &bulges);
    AcGePoint3d p;
    ASSERT_EQ(Acad::eOk, pl.getPointAtParam(0.5, p));
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1, -1, 4), AcGeTol())) << p.x << "," << p.y << "," << p.z;
    double d = 0;
    ASSERT_EQ(Acad::eOk, pl.getDistAtParam(1.0, d));
    EXPECT_NEAR(3.14159265358979323846, d, 1e-9);

    AcDbObjectIterator* pIter = pl.vertexIterator();
    ASSERT_FALSE(pIter->done());
    AcDb2dVertex* v = AcDb2dVertex::cast(pIter->entity());
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(AcGePoint3d(0, 0, 4), pl.vertexPosition(*v));
    delete pIter;

    ASSERT_EQ(Acad::eOk, pl.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1))));
    EXPECT_DOUBLE_EQ(5.0, pl.elevation());
    ASSERT_EQ(Acad::eOk, pl.getPointAtParam(0.5, p));
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(2, 0, 5), AcGeTol()));
}

TEST_F(Curves, ElevationAndNormalPlaceALightweightPolyline) {
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(1, 2));
    pl.setElevation(5);
    AcGePoint3d p;
    ASSERT_EQ(Acad::eOk, pl.getPointAt(0, p));
    EXPECT_EQ(AcGePoint3d(1, 2, 5), p);
    // Normal -Z: the arbitrary-axis rule mirrors x.
    pl.setNormal(AcGeVector3d(0, 0, -1));
    ASSERT_EQ(Acad::eOk, pl.getPointAt(0, p));
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(-1, 2, -5)));
}

TEST_F(Curves, TransformingAPolylineMovesItsVertices) {
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    pl.addVertexAt(1, AcGePoint2d(1, 0));
    AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 2)) *
                     AcGeMatrix3d::rotation(AcGe::kHalfPi, AcGeVector3d::kZAxis);
    AcGePoint3d mid, midAfter;
    pl.getPointAtParam(0.5, mid);
    ASSERT_EQ(Acad::eOk, pl.transformBy(m));
    pl.getPointAtParam(0.5, midAfter);
    EXPECT_TRUE(midAfter.isEqualTo(m * mid, AcGeTol()));
    EXPECT_EQ(Acad::eCannotScaleNonUniformly,
              pl.transformBy(AcGeMatrix3d().setToIdentity().setCoordSystem(
                  AcGePoint3d::kOrigin, AcGeVector3d(2, 0, 0), AcGeVector3d::kYAxis,
                  AcGeVector3d::kZAxis)));
}

TEST_F(Curves, BaseCurveAnswersNotImplemented) {
    // A curve class that overrides nothing.
    class Bare : public AcDbCurve {};
    Bare c;
    double d = 0;
    EXPECT_EQ(Acad::eNotImplementedYet, c.getStartParam(d));
    AcGePoint3d p;
    EXPECT_EQ(Acad::eNotImplementedYet, c.getPointAtDist(1.0, p));
}

}  // namespace
