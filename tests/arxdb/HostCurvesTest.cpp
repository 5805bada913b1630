// Curve queries that readers of the host's entities rely on: ellipse angles
// and parameters across whole turns, lightweight polyline segments, and the
// block transform with a normal.
#include <gtest/gtest.h>

#include <cmath>

#include "HostTest.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbpl.h"

namespace {

const double kPi = 3.14159265358979323846;

class HostCurves : public HostTest {};

TEST_F(HostCurves, EllipseAnglesAndParametersKeepWholeTurns) {
    AcDbEllipse e(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5);
    const struct {
        double angle, param;
    } cases[] = {
        {0.0, 0.0},
        {kPi / 2, kPi / 2},
        {kPi, kPi},
        {2 * kPi, 2 * kPi},  // the end of a full ellipse is not folded back to 0
        {3 * kPi / 2, 3 * kPi / 2},
        {kPi / 4, std::atan(2.0)},
        {2 * kPi + kPi / 4, 2 * kPi + std::atan(2.0)},
        {-kPi / 4, -std::atan(2.0)},
        {7 * kPi / 4, 2 * kPi - std::atan(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(c.param, e.paramAtAngle(c.angle), 1e-12);
        EXPECT_NEAR(c.angle, e.angleAtParam(c.param), 1e-12);
    }
    // An arc from 3/4 of a turn across 0 to a quarter: the end comes after the start.
    AcDbEllipse arc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5,
                    3 * kPi / 2, kPi / 2);
    double t0 = 0, t1 = 0;
    ASSERT_EQ(Acad::eOk, arc.getStartParam(t0));
    ASSERT_EQ(Acad::eOk, arc.getEndParam(t1));
    EXPECT_NEAR(3 * kPi / 2, t0, 1e-12);
    EXPECT_NEAR(5 * kPi / 2, t1, 1e-12);
    AcGePoint3d s, m;
    ASSERT_EQ(Acad::eOk, arc.getStartPoint(s));
    ASSERT_EQ(Acad::eOk, arc.getPointAtParam(2 * kPi, m));
    EXPECT_TRUE(s.isEqualTo(AcGePoint3d(0, -1, 0)));
    EXPECT_TRUE(m.isEqualTo(AcGePoint3d(2, 0, 0)));
}

TEST_F(HostCurves, PolylineSegmentsFollowTheirBulges) {
    // (0,0) -> (2,0) bulge 1, counterclockwise: a half circle below the chord;
    // -> (2,2) bulge -1, clockwise: a half circle left of the chord; -> (2,2)
    // again (a zero-length segment); closed back to (0,0).
    AcDbPolyline pl;
    pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    pl.addVertexAt(1, AcGePoint2d(2, 0), -1.0);
    pl.addVertexAt(2, AcGePoint2d(2, 2));
    pl.addVertexAt(3, AcGePoint2d(2, 2));
    pl.setClosed(Adesk::kTrue);
    pl.setElevation(3.0);
    const AcDbPolyline::SegType types[] = {AcDbPolyline::kArc, AcDbPolyline::kArc,
                                           AcDbPolyline::kCoincident, AcDbPolyline::kLine,
                                           AcDbPolyline::kEmpty};
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(types[i], pl.segType(i)) << i;
    const struct {
        unsigned int index;
        AcGePoint3d start, mid, end;
    } arcs[] = {{0, {0, 0, 3}, {1, -1, 3}, {2, 0, 3}}, {1, {2, 0, 3}, {1, 1, 3}, {2, 2, 3}}};
    for (const auto& c : arcs) {
        SCOPED_TRACE(c.index);
        AcGeCircArc3d arc;
        ASSERT_EQ(Acad::eOk, pl.getArcSegAt(c.index, arc));
        EXPECT_TRUE(arc.startPoint().isEqualTo(c.start, AcGeTol()));
        EXPECT_TRUE(arc.endPoint().isEqualTo(c.end, AcGeTol()));
        // The arc runs counterclockwise about its own normal from start to end.
        EXPECT_TRUE(arc.evalPoint((arc.startAng() + arc.endAng()) / 2).isEqualTo(c.mid, AcGeTol()));
        EXPECT_NEAR(1.0, arc.radius(), 1e-12);
    }
    AcGeLineSeg3d seg;
    ASSERT_EQ(Acad::eOk, pl.getLineSegAt(3, seg));
    EXPECT_TRUE(seg.startPoint().isEqualTo(AcGePoint3d(2, 2, 3)));
    EXPECT_TRUE(seg.endPoint().isEqualTo(AcGePoint3d(0, 0, 3)));
    AcGeCircArc3d none;
    EXPECT_EQ(Acad::eInvalidIndex, pl.getArcSegAt(3, none));

    AcDbPolyline single;
    single.addVertexAt(0, AcGePoint2d(1, 1));
    EXPECT_EQ(AcDbPolyline::kPoint, single.segType(0));
    EXPECT_EQ(AcDbPolyline::kEmpty, AcDbPolyline().segType(0));
}

TEST_F(HostCurves, BlockTransformPlacesScalesTurnsAndTilts) {
    const struct {
        const char* name;
        AcGePoint3d position;
        AcGeScale3d scale;
        double rotation;
        AcGeVector3d normal;
        AcGePoint3d from, to;
    } cases[] = {
        {"identity", {0, 0, 0}, {1, 1, 1}, 0, {0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
        {"moved and scaled", {5, 0, 0}, {2, 3, 4}, 0, {0, 0, 1}, {1, 1, 1}, {7, 3, 4}},
        {"turned a quarter", {0, 0, 0}, {1, 1, 1}, kPi / 2, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        // Normal -z: the plane's x axis is the world's -x (arbitrary-axis rule).
        {"upside down", {1, 1, 1}, {1, 1, 1}, 0, {0, 0, -1}, {1, 0, 1}, {0, 1, 0}},
        // Normal +x: x axis (0,1,0), y axis (0,0,1).
        {"standing on x", {0, 0, 0}, {2, 2, 2}, 0, {1, 0, 0}, {1, 1, 0}, {0, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbBlockReference ref(c.position, AcDbObjectId::kNull);
        ASSERT_EQ(Acad::eOk, ref.setScaleFactors(c.scale));
        ASSERT_EQ(Acad::eOk, ref.setRotation(c.rotation));
        ASSERT_EQ(Acad::eOk, ref.setNormal(c.normal));
        AcGePoint3d p = ref.blockTransform() * c.from;
        EXPECT_TRUE(p.isEqualTo(c.to, AcGeTol())) << p.x << "," << p.y << "," << p.z;
    }
}

}  // namespace
