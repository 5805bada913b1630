// AcGe values: tolerance-based equality, transforms, and the small curve
// classes.
#include <gtest/gtest.h>

#include <cmath>

#include "gearc3d.h"
#include "gelnsg3d.h"
#include "gemat3d.h"

namespace {

// The global tolerance is process-wide: restore it after each test.
class Geometry : public ::testing::Test {
protected:
    // A default AcGeTol holds 1e-10 for equalPoint and equalVector, which the first test checks
    // after any earlier test has changed gTol.
    void TearDown() override { AcGeContext::gTol = AcGeTol(); }
};

TEST_F(Geometry, PointsAreEqualWithinEqualPoint) {
    EXPECT_DOUBLE_EQ(1e-10, AcGeContext::gTol.equalPoint());
    EXPECT_DOUBLE_EQ(1e-10, AcGeContext::gTol.equalVector());
    const AcGePoint3d p(1, 2, 3);
    // Offsets of 0.5e-10 and 2e-10 fall on either side of the 1e-10 tolerance.
    EXPECT_TRUE(p == AcGePoint3d(1, 2, 3 + 0.5e-10));
    EXPECT_FALSE(p == AcGePoint3d(1, 2, 3 + 2e-10));
    // The distance is compared, not each coordinate: 0.8e-10 in x and y is 1.13e-10 apart.
    EXPECT_FALSE(p.isEqualTo(AcGePoint3d(1 + 0.8e-10, 2 + 0.8e-10, 3)));

    // A tolerance passed to isEqualTo is used for that call alone; (1.005,2,3) is 0.005 away,
    // within 0.01.
    AcGeTol loose;
    loose.setEqualPoint(0.01);
    EXPECT_TRUE(p.isEqualTo(AcGePoint3d(1.005, 2, 3), loose));
    // operator== uses gTol, so changing it changes the comparison; TearDown puts it back.
    AcGeContext::gTol.setEqualPoint(0.01);
    EXPECT_TRUE(p == AcGePoint3d(1.005, 2, 3));
}

TEST_F(Geometry, TranslationSitsInTheLastColumn) {
    AcGeMatrix3d m;
    m.setToTranslation(AcGeVector3d(1, 2, 3));
    // The translation is held in column 3 of rows 0 to 2, so m * origin = (1,2,3).
    EXPECT_EQ(1.0, m.entry[0][3]);
    EXPECT_EQ(2.0, m.entry[1][3]);
    EXPECT_EQ(3.0, m.entry[2][3]);
    EXPECT_EQ(AcGeVector3d(1, 2, 3), m.translation());
    EXPECT_EQ(AcGePoint3d(1, 2, 3), m * AcGePoint3d::kOrigin);
    // Vectors do not move.
    EXPECT_EQ(AcGeVector3d(1, 0, 0), m * AcGeVector3d(1, 0, 0));
}

TEST_F(Geometry, ProductAppliesTheRightFactorFirst) {
    AcGeMatrix3d rot = AcGeMatrix3d::rotation(AcGe::kHalfPi, AcGeVector3d::kZAxis);
    AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0));
    AcGePoint3d p(1, 0, 0);
    // rot acts first: (1,0,0) turns to (0,1,0) and then moves to (10,1,0); the other order moves
    // to (11,0,0) and then turns to (0,11,0).
    EXPECT_TRUE((move * rot * p).isEqualTo(AcGePoint3d(10, 1, 0)));
    EXPECT_TRUE((rot * move * p).isEqualTo(AcGePoint3d(0, 11, 0)));
}

TEST_F(Geometry, InverseUndoesATransform) {
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3), AcGePoint3d(4, 5, 6)) *
                     AcGeMatrix3d::scaling(2.5, AcGePoint3d(1, 1, 1));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity));
    AcGePoint3d p(3, -2, 8);
    EXPECT_TRUE((m.inverse() * (m * p)).isEqualTo(p));
    // A rotation has determinant 1 and a uniform scale of 2.5 has 2.5^3 = 15.625, so the product
    // has 15.625.
    EXPECT_NEAR(std::pow(2.5, 3), m.det(), 1e-9);
}

TEST_F(Geometry, RotationKeepsItsCentre) {
    // A half turn about (1,1,0): (2,1,0), one unit right of the centre, goes one unit left to
    // (0,1,0).
    AcGeMatrix3d m = AcGeMatrix3d::rotation(AcGe::kPi, AcGeVector3d::kZAxis, AcGePoint3d(1, 1, 0));
    EXPECT_TRUE((m * AcGePoint3d(1, 1, 0)).isEqualTo(AcGePoint3d(1, 1, 0)));
    EXPECT_TRUE((m * AcGePoint3d(2, 1, 0)).isEqualTo(AcGePoint3d(0, 1, 0)));
}

TEST_F(Geometry, VectorBasics) {
    AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
    EXPECT_EQ(AcGeVector3d::kZAxis, x.crossProduct(y));
    EXPECT_TRUE(x.isPerpendicularTo(y));
    EXPECT_TRUE(AcGeVector3d(2, 0, 0).isParallelTo(AcGeVector3d(-3, 0, 0)));
    EXPECT_NEAR(AcGe::kHalfPi, x.angleTo(y), 1e-15);
    // (3,4,0) has length 5, so its unit vector is (0.6,0.8,0).
    EXPECT_EQ(AcGeVector3d(0.6, 0.8, 0), AcGeVector3d(3, 4, 0).normal());
    EXPECT_EQ(AcGeVector3d(), AcGeVector3d().normal());  // zero stays zero
}

TEST_F(Geometry, ArcThroughThreePoints) {
    // Three points on the unit circle through (0,1,0): a counterclockwise half circle, length pi.
    AcGeCircArc3d arc(AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(-1, 0, 0));
    EXPECT_TRUE(arc.center().isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_NEAR(1.0, arc.radius(), 1e-12);
    EXPECT_TRUE(arc.startPoint().isEqualTo(AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(arc.endPoint().isEqualTo(AcGePoint3d(-1, 0, 0)));
    EXPECT_NEAR(AcGe::kPi, arc.length(), 1e-12);
    // Clockwise through the lower half: the normal points down.
    AcGeCircArc3d cw(AcGePoint3d(1, 0, 0), AcGePoint3d(0, -1, 0), AcGePoint3d(-1, 0, 0));
    EXPECT_TRUE(cw.normal().isEqualTo(-AcGeVector3d::kZAxis));
    // The middle angle, taken counterclockwise about the downward normal, lands on the given
    // middle point (0,-1,0).
    EXPECT_TRUE(cw.evalPoint((cw.startAng() + cw.endAng()) / 2).isEqualTo(AcGePoint3d(0, -1, 0)));

    AcGe::ErrorCondition err = AcGe::kOk;
    AcGeCircArc3d line;
    // Collinear points define no circle; set reports it through err.
    line.set(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2), err);
    EXPECT_EQ(AcGe::kLinearlyDependentArg1Arg2Arg3, err);
}

TEST_F(Geometry, LineSegment) {
    // (4,0,3) is 5 from the origin; (0.8,0,0.6) lies a fifth of the way along, while (8,0,6) is on
    // the line but past the end.
    AcGeLineSeg3d seg(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 3));
    EXPECT_DOUBLE_EQ(5.0, seg.length());
    EXPECT_EQ(AcGePoint3d(2, 0, 1.5), seg.midPoint());
    EXPECT_TRUE(seg.isOn(AcGePoint3d(0.8, 0, 0.6)));
    EXPECT_FALSE(seg.isOn(AcGePoint3d(8, 0, 6)));
}

}  // namespace
