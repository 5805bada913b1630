// The point, line, circle and arc setters fill host entities from openNURBS
// values; the arc's angles are measured afresh from the reference axis that
// its normal fixes.
#include "ConversionFixture.h"
#include "PointsNear.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

using CurveSetterTest = ConversionTest;

double Turn(double angle) {
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

// A unit z component for a normal whose x is b and y is 0, chosen so that
// the vector's length comes out exactly 1 and normalising leaves x at b.
double UnitZ(double b) {
    double z = std::sqrt(1.0 - b * b);
    for (int i = 0; i < 8 && std::sqrt(b * b + z * z) != 1.0; i++)
        z = std::nextafter(z, 2.0);
    return z;
}

TEST_F(CurveSetterTest, ArcAnglesCountFromTheNormalsReferenceAxis) {
    const double b = 1.0 / 64.0;
    const double below = 0.0156;
    ASSERT_EQ(std::sqrt(b * b + UnitZ(b) * UnitZ(b)), 1.0);
    struct Case {
        const char* name;
        ON_3dVector n, x;  // the arc's plane: unit normal and x axis
        double a0, a1;     // its angle interval
        double zScale;     // the plane's z axis is stretched by this
        double start;      // the entity's start angle
    };
    const Case cases[] = {
        // Reference axis (1,0,0).
        {"normal +z", {0, 0, 1}, {1, 0, 0}, kPi / 2, kPi, 1, kPi / 2},
        // Reference axis (-1,0,0): a start along +x is half a turn round.
        {"normal -z", {0, 0, -1}, {1, 0, 0}, 0, kPi / 2, 1, kPi},
        // The z rule: reference axis (0,1,0).
        {"normal +x", {1, 0, 0}, {0, 1, 0}, 0, 1, 1, 0},
        // x exactly 1/64 is not below the bound: still the z rule, whose
        // axis is (0,1,0) for this normal, so a start along it is at 0.
        {"x at 1/64", {b, 0, UnitZ(b)}, {0, 1, 0}, 0, 1, 1, 0},
        // Just below, the y rule gives the axis (nz, 0, -nx), a quarter
        // turn before (0,1,0).
        {"x below 1/64", {below, 0, UnitZ(below)}, {0, 1, 0}, 0, 1, 1, kPi / 2},
        {"normal of length 5", {0, 0, 1}, {1, 0, 0}, kPi / 2, kPi, 5, kPi / 2},
        // 1.9 pi + 0.5 pi: the end passes a full turn.
        {"end past a turn", {0, 0, 1}, {1, 0, 0}, 1.9 * kPi, 2.4 * kPi, 1, 1.9 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ON_Arc arc;
        arc.plane.origin = ON_3dPoint(1, 2, 3);
        arc.plane.xaxis = c.x;
        arc.plane.yaxis = ON_CrossProduct(c.n, c.x);
        arc.plane.zaxis = c.n * c.zScale;
        arc.radius = 2.5;
        arc.m_angle = ON_Interval(c.a0, c.a1);
        AcDbArc* pArc = new AcDbArc();
        ASSERT_EQ(AcadOnConvert::SetAcDbArc(arc, pArc), 1);
        EXPECT_NEAR(Turn(pArc->startAngle()), Turn(c.start), 1e-9);
        EXPECT_NEAR(Turn(pArc->endAngle()), Turn(c.start + (c.a1 - c.a0)), 1e-9);
        EXPECT_EQ(pArc->center(), AcGePoint3d(1, 2, 3));
        EXPECT_DOUBLE_EQ(pArc->radius(), 2.5);
        EXPECT_NEAR(pArc->normal().x, c.n.x, 1e-12);
        EXPECT_NEAR(pArc->normal().y, c.n.y, 1e-12);
        EXPECT_NEAR(pArc->normal().z, c.n.z, 1e-12);
        // The entity is the same arc, whichever axis it counts from.
        AcGePoint3d start, end;
        pArc->getStartPoint(start);
        pArc->getEndPoint(end);
        EXPECT_TRUE(testsupport::PointsNear(start, arc.StartPoint())) << "start point";
        EXPECT_TRUE(testsupport::PointsNear(end, arc.EndPoint())) << "end point";
        delete pArc;
    }
}

TEST_F(CurveSetterTest, CircleTakesCentreRadiusAndNormal) {
    ON_Circle circle(ON_Plane(ON_3dPoint(4, 5, 6), ON_3dVector(0, 1, 1)), 3);
    circle.plane.zaxis = circle.plane.zaxis * 2.0;  // not normalised by the setter
    AcDbCircle* pCircle = new AcDbCircle();
    ASSERT_EQ(AcadOnConvert::SetAcDbCircle(circle, pCircle), 1);
    EXPECT_EQ(pCircle->center(), AcGePoint3d(4, 5, 6));
    EXPECT_DOUBLE_EQ(pCircle->radius(), 3.0);
    EXPECT_TRUE(pCircle->normal().isCodirectionalTo(AcGeVector3d(0, 1, 1)));
    delete pCircle;
}

TEST_F(CurveSetterTest, PointAndLineTakeTheirPoints) {
    AcDbPoint* pPoint = new AcDbPoint();
    ASSERT_EQ(AcadOnConvert::SetAcDbPoint(ON_Point(ON_3dPoint(1, -2, 3.5)), pPoint), 1);
    EXPECT_EQ(pPoint->position(), AcGePoint3d(1, -2, 3.5));
    delete pPoint;

    AcDbLine* pLine = new AcDbLine();
    ASSERT_EQ(
        AcadOnConvert::SetAcDbLine(ON_Line(ON_3dPoint(1, 2, 3), ON_3dPoint(-4, 5, -6)), pLine), 1);
    EXPECT_EQ(pLine->startPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(pLine->endPoint(), AcGePoint3d(-4, 5, -6));
    delete pLine;
}

}  // namespace
