// The creators make new entities in model space from openNURBS geometry;
// the 3D polyline and spline setters fill a given entity.
#include "ConversionFixture.h"
#include "CallSite.h"

#include <dbspline.h>

#include <cmath>
#include <cwchar>

namespace {

const double kPi = 3.14159265358979323846;

// Fixture for the creator tests. The helpers below and the tests rely on With, ModelSpace,
// ModelSpaceClasses and host from ConversionTest, and each creator call is checked for a return of
// 1.
class CurveCreateTest : public ConversionTest {
protected:
    // Colour index 1 is passed to every creator here. Tests read colorIndex() back as 1 to show
    // that the colour reached the entity.
    static AcCmColor Red() {
        AcCmColor color;
        color.setColorIndex(1);
        return color;
    }

    // The positions of a 3D polyline's vertices.
    static std::vector<AcGePoint3d> Vertices(const AcDbObjectId& id, bool& bClosed,
                                             testsupport::CallSite at = {}) {
        // Failures inside this helper are traced back to the caller's location, which the
        // defaulted CallSite argument carries.
        TRACE_CALL_SITE(at);
        std::vector<AcGePoint3d> points;
        // Results come out through the captured points and bClosed. An ASSERT inside the lambda
        // returns only from the lambda, so a failed vertex open ends the walk and the caller gets
        // the points gathered so far.
        With<AcDb3dPolyline>(id, [&](AcDb3dPolyline* pPolyline) {
            bClosed = pPolyline->isClosed() == Adesk::kTrue;
            AcDbObjectIterator* pIter = pPolyline->vertexIterator();
            for (pIter->start(); !pIter->done(); pIter->step()) {
                AcDb3dPolylineVertex* pVertex = nullptr;
                // Each vertex is its own database object. It is opened by id for read and closed
                // again at once, so none is left open when the polyline is closed.
                ASSERT_EQ(acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead), Acad::eOk);
                points.push_back(pVertex->position());
                pVertex->close();
            }
            delete pIter;
        });
        // Positions come back in iterator order. The tests compare them index by index with the
        // points they passed in.
        return points;
    }

    // A degree-3 curve of 5 control points with an uneven inner knot.
    static ON_NurbsCurve Wavy() {
        // Dimension 3, not rational, order 4 (degree 3), 5 control points. openNURBS keeps order +
        // cv_count - 2 = 7 knots.
        ON_NurbsCurve curve(3, false, 4, 5);
        // The ends repeat 3 times, which clamps the curve to its first and last control points
        // over the domain [0, 1]. The inner knot 0.4 sits off centre, so a mapping that rescales
        // or evenly spaces knots would move the curve.
        const double knots[7] = {0, 0, 0, 0.4, 1, 1, 1};
        for (int i = 0; i < 7; i++)
            curve.SetKnot(i, knots[i]);
        // The z values vary and the points do not lie on a line or circle. That leaves a spline as
        // the only entity for it, which the AddCurve test expects.
        const ON_3dPoint cvs[5] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 1}, {6, 0, 2}};
        for (int i = 0; i < 5; i++)
            curve.SetCV(i, cvs[i]);
        return curve;
    }

    // Compares the two curves at the same parameter t. This only passes if the spline's parameters
    // equal the openNURBS ones, so the knots must be carried over without rescaling.
    static void ExpectSameCurve(const ON_NurbsCurve& curve, const AcDbSpline* pSpline,
                                testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        const ON_Interval d = curve.Domain();
        for (int i = 0; i <= 16; i++) {
            // i runs from 0 to 16 inclusive, giving 17 samples that include both domain ends.
            const double t = d.ParameterAt(i / 16.0);
            AcGePoint3d p;
            ASSERT_EQ(pSpline->getPointAtParam(t, p), Acad::eOk) << t;
            EXPECT_LT(curve.PointAt(t).DistanceTo(AcadOnConvert::ToOn3dPoint(p)), 1e-9) << t;
        }
    }
};

TEST_F(CurveCreateTest, LinesCirclesAndArcsGoToModelSpace) {
    // Each creator makes one entity in model space and returns 1. The class check below also shows
    // they are appended in call order.
    ASSERT_EQ(AcadOnConvert::AddAcDbLine(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 2, 3)), L"Geo",
                                         Red()),
              1);
    ASSERT_EQ(AcadOnConvert::AddAcDbLineFromPoints(ON_3dPoint(4, 4, 4), ON_3dPoint(5, 5, 5), L"Geo",
                                                   Red()),
              1);
    // A circle of radius 2 about (1,1,0) in the plane z = 0.
    const ON_Circle circle(ON_Plane(ON_3dPoint(1, 1, 0), ON_3dVector(0, 0, 1)), 2);
    ASSERT_EQ(AcadOnConvert::AddAcDbCircle(circle, L"Geo", Red()), 1);
    const ON_Arc quarter(circle, ON_Interval(0, kPi / 2));
    ASSERT_EQ(AcadOnConvert::AddAcDbArc(quarter, L"Geo", Red()), 1);
    const ON_Arc full(circle, 2 * kPi);  // a full turn comes as a circle
    ASSERT_EQ(AcadOnConvert::AddAcDbArc(full, L"Geo", Red()), 1);
    // Five calls give five entities: two lines, the circle, the quarter arc, and the full-turn arc
    // stored as a circle.
    EXPECT_EQ(ModelSpaceClasses(),
              (std::vector<std::wstring>{L"AcDbLine", L"AcDbLine", L"AcDbCircle", L"AcDbArc",
                                         L"AcDbCircle"}));

    // The ids come in the same order as the classes above: ids[1] is the line from points, ids[3]
    // the quarter arc, and ids[4] the circle made from the full arc.
    const std::vector<AcDbObjectId> ids = ModelSpace();
    With<AcDbLine>(ids[1], [](AcDbLine* pLine) {
        EXPECT_EQ(pLine->startPoint(), AcGePoint3d(4, 4, 4));
        EXPECT_EQ(pLine->endPoint(), AcGePoint3d(5, 5, 5));
        EXPECT_EQ(pLine->colorIndex(), 1);
    });
    With<AcDbArc>(ids[3], [](AcDbArc* pArc) {
        AcGePoint3d end;
        pArc->getEndPoint(end);
        // isEqualTo allows a tolerance, because the end point is computed through cos and sin of
        // pi/2, which do not give exact 0 and 1.
        EXPECT_TRUE(end.isEqualTo(AcGePoint3d(1, 3, 0)));
    });
    With<AcDbCircle>(ids[4], [](AcDbCircle* pCircle) {
        // The circle made from the full arc keeps the centre and radius of the source circle.
        EXPECT_EQ(pCircle->center(), AcGePoint3d(1, 1, 0));
        EXPECT_DOUBLE_EQ(pCircle->radius(), 2.0);
    });
}

// A closed ON_Polyline repeats its first point; the entity closes itself
// instead. Three points do not make a closed polyline.
TEST_F(CurveCreateTest, ClosedPolylineDropsItsRepeatedPoint) {
    struct Case {
        const char* name;
        std::vector<ON_3dPoint> points;
        size_t vertices;
        bool closed;
    };
    // The closed square has 5 points, the last equal to the first, and gives 4 vertices with the
    // closed flag set. The three-point case also ends where it starts, yet keeps all 3 vertices
    // and stays open.
    const Case cases[] = {
        {"closed square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}, {0, 0, 0}}, 4, true},
        {"open", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}, 3, false},
        {"three points back to the start", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting per case means model space holds only this case's polyline, so ids[0] is it.
        acdbHostResetDatabase();
        ON_Polyline polyline;
        for (const ON_3dPoint& p : c.points)
            polyline.Append(p);
        ASSERT_EQ(AcadOnConvert::AddAcDb3dPolyline(polyline, L"", Red()), 1);
        const std::vector<AcDbObjectId> ids = ModelSpace();
        ASSERT_EQ(ids.size(), 1u);
        bool bClosed = false;
        const std::vector<AcGePoint3d> vertices = Vertices(ids[0], bClosed);
        ASSERT_EQ(vertices.size(), c.vertices);
        EXPECT_EQ(bClosed, c.closed);
        // Only the first c.vertices input points are compared, so for the square the repeated
        // fifth point is not expected among the vertices.
        for (size_t i = 0; i < vertices.size(); i++)
            EXPECT_EQ(vertices[i], AcadOnConvert::ToAcGePoint3d(c.points[i])) << i;
    }
}

// The host keeps one more knot at each end than openNURBS: the ends are
// repeated one way and dropped the other.
TEST_F(CurveCreateTest, SplineKnotsMapBothWays) {
    ON_3dPoint cvs[4] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 1}};
    ON_NurbsCurve bezier;
    // Order 4 with 4 control points and knot spacing 1 makes a single Bezier span. openNURBS
    // stores the 6 knots {0,0,0,1,1,1}.
    ASSERT_TRUE(bezier.CreateClampedUniformNurbs(3, 4, 4, cvs, 1.0));
    AcDbSpline* pSpline = new AcDbSpline();
    ASSERT_EQ(AcadOnConvert::SetAcDbSpline(bezier, pSpline), 1);
    EXPECT_EQ(pSpline->degree(), 3);
    EXPECT_FALSE(pSpline->isRational());
    // 8 = 6 + 2, one extra knot at each end.
    ASSERT_EQ(pSpline->numKnots(), 8);
    int nDegree = 0;
    Adesk::Boolean bRational, bClosed, bPeriodic;
    AcGePoint3dArray points;
    AcGeDoubleArray knots, weights;
    double dTol1 = 0, dTol2 = 0;
    pSpline->getNurbsData(nDegree, bRational, bClosed, bPeriodic, points, knots, weights, dTol1,
                          dTol2);
    // The host's end knots repeat 4 times, once per order, against openNURBS's 3.
    const double expected[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(knots[i], expected[i]) << i;
    // A non-rational source gets a weight of 1 on every control point.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(pSpline->weightAt(i), 1.0);
    // The spline was never added to a database, so the test owns it and deletes it.
    delete pSpline;

    // Degree 3, 5 control points: 7 knots become 9 and come back as the 7.
    const ON_NurbsCurve wavy = Wavy();
    pSpline = new AcDbSpline();
    ASSERT_EQ(AcadOnConvert::SetAcDbSpline(wavy, pSpline), 1);
    // 9 = 7 + 2: {0,0,0,0,0.4,1,1,1,1}.
    ASSERT_EQ(pSpline->numKnots(), 9);
    ExpectSameCurve(wavy, pSpline);
    ON_NurbsCurve back;
    // Reading back drops the extra end knots, giving openNURBS's 7 again.
    ASSERT_EQ(AcadOnConvert::AcDbSplineToNurbsCurve(pSpline, back), 1);
    ASSERT_EQ(back.KnotCount(), 7);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(back.Knot(i), wavy.Knot(i)) << i;
    delete pSpline;
}

TEST_F(CurveCreateTest, RationalCurveKeepsItsWeights) {
    ON_NurbsCurve circle;
    // A circle of radius 2 about (1,2,3) on a tilted plane. Its NURBS form is rational, with
    // weights other than 1.
    ASSERT_TRUE(
        ON_Circle(ON_Plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 1, 1)), 2).GetNurbForm(circle));
    AcDbSpline* pSpline = new AcDbSpline();
    ASSERT_EQ(AcadOnConvert::SetAcDbSpline(circle, pSpline), 1);
    EXPECT_TRUE(pSpline->isRational());
    EXPECT_EQ(pSpline->isClosed() == Adesk::kTrue, circle.IsClosed());
    ExpectSameCurve(circle, pSpline);
    delete pSpline;
}

// A curve that is not valid is not read: the spline stays as it was.
TEST_F(CurveCreateTest, InvalidCurveMakesNoSpline) {
    // The knots and control points of this curve are never set.
    ON_NurbsCurve tooShort(3, false, 4, 5);  // knots and points never set...
    ON_NurbsCurve empty;
    ON_NurbsCurve zeroWeight;
    ON_3dPoint cvs[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // Order 3 (quadratic) with 3 points, made rational and then given a zero weight on its middle
    // point.
    ASSERT_TRUE(zeroWeight.CreateClampedUniformNurbs(3, 3, 3, cvs, 1.0));
    zeroWeight.MakeRational();
    zeroWeight.SetWeight(1, 0.0);
    // 2 control points against order 4.
    tooShort.m_cv_count = 2;  // ...and fewer points than the order
    for (const ON_NurbsCurve* pCurve : {&tooShort, &empty, &zeroWeight}) {
        // A known message is seeded so that the check below proves SetAcDbSpline wrote its own
        // error and did not leave an older one.
        AcadOnConvert::SetError(L"before");
        AcDbSpline* pSpline = new AcDbSpline();
        // All three curves make the setter return 0.
        EXPECT_EQ(AcadOnConvert::SetAcDbSpline(*pCurve, pSpline), 0);
        EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Enable to create Spline"));
        // isNull shows the spline was left unfilled.
        EXPECT_TRUE(pSpline->isNull());
        delete pSpline;
    }
    // Puts the count back to 5, the value the constructor gave it.
    tooShort.m_cv_count = 5;

    // AddCurve adds no spline of nothing, and still gives 1.
    EXPECT_EQ(AcadOnConvert::AddCurve(empty, L"", Red()), 1);
    EXPECT_TRUE(ModelSpace().empty());
}

// The simplest entity that carries the curve.
TEST_F(CurveCreateTest, AddCurveChoosesTheSimplestEntity) {
    ON_NurbsCurve line;
    ON_3dPoint ends[2] = {{0, 0, 0}, {3, 4, 0}};
    // Order 2 with two points: a straight degree-1 curve from (0,0,0) to (3,4,0).
    ASSERT_TRUE(line.CreateClampedUniformNurbs(3, 2, 2, ends, 1.0));
    ON_NurbsCurve circle;
    const ON_Circle round(ON_Plane(ON_3dPoint(1, 1, 1), ON_3dVector(0, 0, 1)), 2);
    ASSERT_TRUE(round.GetNurbForm(circle));
    ON_NurbsCurve arc;
    // From 0.2 to 1.9 radians on the same circle: an open arc.
    ASSERT_TRUE(ON_Arc(round, ON_Interval(0.2, 1.9)).GetNurbForm(arc));
    // Run backwards on a tilted plane: the entity's normal must turn over.
    ON_NurbsCurve clockwise;
    const ON_Circle tilted(ON_Plane(ON_3dPoint(1, -2, 3), ON_3dVector(0.3, -0.5, 0.8)), 5);
    ASSERT_TRUE(ON_Arc(tilted, ON_Interval(0.7, 4.0)).GetNurbForm(clockwise));
    // Reversing makes the curve run clockwise about its plane normal. An AcDbArc always runs
    // counterclockwise about its own normal, so keeping the start and end needs the opposite
    // normal.
    ASSERT_TRUE(clockwise.Reverse());
    ON_NurbsCurve polyline;
    ON_3dPoint corners[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 3, 1}, {0, 0, 0}};
    // Order 2 with the first 4 corners: an open three-segment polyline. The version with all 5
    // corners, the last equal to the first, is closed.
    ASSERT_TRUE(polyline.CreateClampedUniformNurbs(3, 2, 4, corners, 1.0));
    ON_NurbsCurve closedPolyline;
    ASSERT_TRUE(closedPolyline.CreateClampedUniformNurbs(3, 2, 5, corners, 1.0));
    const ON_NurbsCurve wavy = Wavy();

    struct Case {
        const char* name;
        const ON_NurbsCurve* curve;
        const wchar_t* entity;
    };
    const Case cases[] = {
        {"line", &line, L"AcDbLine"},
        {"circle", &circle, L"AcDbCircle"},
        {"arc", &arc, L"AcDbArc"},
        {"arc running clockwise", &clockwise, L"AcDbArc"},
        {"polyline", &polyline, L"AcDb3dPolyline"},
        {"closed polyline", &closedPolyline, L"AcDb3dPolyline"},
        {"spline", &wavy, L"AcDbSpline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting gives each case a model space holding only its own entity.
        acdbHostResetDatabase();
        ASSERT_EQ(AcadOnConvert::AddCurve(*c.curve, L"Curves", Red()), 1);
        ASSERT_EQ(ModelSpaceClasses(), std::vector<std::wstring>{c.entity});
        // Whatever it became, it runs from the curve's start to its end.
        With<AcDbCurve>(ModelSpace()[0], [&](AcDbCurve* pCurve) {
            AcGePoint3d start, end;
            pCurve->getStartPoint(start);
            pCurve->getEndPoint(end);
            EXPECT_LT(c.curve->PointAtStart().DistanceTo(AcadOnConvert::ToOn3dPoint(start)), 1e-9);
            EXPECT_LT(c.curve->PointAtEnd().DistanceTo(AcadOnConvert::ToOn3dPoint(end)), 1e-9);
            EXPECT_EQ(pCurve->isClosed() == Adesk::kTrue, c.curve->IsClosed());
            EXPECT_EQ(pCurve->colorIndex(), 1);
            // ... and through the same middle (not the other way round);
            // a circle has no start of its own to count from.
            if (std::wcscmp(c.entity, L"AcDbCircle") == 0)
                return;
            // Both parameter midpoints are compared. An arc with the right ends but the wrong
            // normal would sweep the other part of the circle, and its middle would land on the
            // far side. For the open polyline both ranges run from 0 to 3, so both are evaluated
            // at 1.5, halfway along the second segment.
            double t0 = 0, t1 = 0;
            AcGePoint3d middle;
            pCurve->getStartParam(t0);
            pCurve->getEndParam(t1);
            ASSERT_EQ(pCurve->getPointAtParam((t0 + t1) / 2, middle), Acad::eOk);
            EXPECT_LT(c.curve->PointAt(c.curve->Domain().Mid())
                          .DistanceTo(AcadOnConvert::ToOn3dPoint(middle)),
                      1e-9);
        });
    }
}

TEST_F(CurveCreateTest, SplineThroughPointsPassesThroughThem) {
    ON_3dPointArray points;
    for (const ON_3dPoint& p :
         {ON_3dPoint(0, 0, 0), ON_3dPoint(1, 2, 0), ON_3dPoint(3, 1, 1), ON_3dPoint(5, 3, 0)})
        points.Append(p);
    // Four fit points go in and a degree-3 spline is expected out.
    ASSERT_EQ(AcadOnConvert::AddSplineThroughPoints(points, L"", Red()), 1);
    const std::vector<AcDbObjectId> ids = ModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    With<AcDbSpline>(ids[0], [&](AcDbSpline* pSpline) {
        EXPECT_FALSE(pSpline->isNull());
        EXPECT_EQ(pSpline->degree(), 3);
        ASSERT_EQ(pSpline->numFitPoints(), 4);
        // A fit tolerance of 0 makes the spline interpolate, so it must pass through each fit
        // point.
        EXPECT_EQ(pSpline->fitTolerance(), 0.0);
        for (int i = 0; i < 4; i++) {
            double t = 0;
            AcGePoint3d onCurve;
            // getParamAtPoint only succeeds for a point on the curve. Evaluating back at t then
            // bounds the miss by 1e-9.
            ASSERT_EQ(pSpline->getParamAtPoint(AcadOnConvert::ToAcGePoint3d(points[i]), t),
                      Acad::eOk)
                << i;
            pSpline->getPointAtParam(t, onCurve);
            EXPECT_LT(onCurve.distanceTo(AcadOnConvert::ToAcGePoint3d(points[i])), 1e-9) << i;
        }
    });
}

// A square of two triangles whose diagonal vertices are stored twice:
// topology merges them.
TEST_F(CurveCreateTest, MeshEdgesAndVerticesFollowTheTopology) {
    ON_Mesh mesh;
    // Entries 3 and 4 repeat entries 0 and 2, so there are six stored vertices but only four
    // distinct positions.
    const ON_3dPoint p[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 6; i++)
        mesh.SetVertex(i, p[i]);
    mesh.SetTriangle(0, 0, 1, 2);
    // The two triangles share the diagonal from (0,0,0) to (1,1,0), but only through the
    // duplicated vertices.
    mesh.SetTriangle(1, 3, 4, 5);
    ASSERT_EQ(AcadOnConvert::AddMeshVertices(mesh, L"", Red()), 1);
    // Four points, not six: the vertices follow the merged topology.
    EXPECT_EQ(ModelSpaceClasses(), std::vector<std::wstring>(4, L"AcDbPoint"));
    acdbHostResetDatabase();
    ASSERT_EQ(AcadOnConvert::AddMeshEdges(mesh, L"", Red()), 1);
    const std::vector<AcDbObjectId> ids = ModelSpace();
    // Five lines: the four sides plus the shared diagonal counted once.
    ASSERT_EQ(ids.size(), 5u);
    double length = 0;
    for (const AcDbObjectId& id : ids)
        With<AcDbLine>(id, [&](AcDbLine* pLine) {
            length += pLine->startPoint().distanceTo(pLine->endPoint());
        });
    // 4 unit sides + sqrt(2) = about 5.414. A diagonal counted twice would give about 6.83.
    EXPECT_NEAR(length, 4 + std::sqrt(2.0), 1e-6);
}

TEST_F(CurveCreateTest, WalkersOnEmptyArraysMakeNothing) {
    // Each walker called here gets an empty array and still returns 1.
    const AcCmColor color = Red();
    EXPECT_EQ(AcadOnConvert::AddAcDbPoints(ON_3dPointArray(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbLines(ON_SimpleArray<ON_Line>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbCircles(ON_ClassArray<ON_Circle>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbArcs(ON_ClassArray<ON_Arc>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDb3dPolylines(ON_ClassArray<ON_Polyline>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbPolyFaceMeshes(ON_ClassArray<ON_Mesh>(), TRUE, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesAsFaces(ON_ClassArray<ON_Mesh>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesEdges(ON_ClassArray<ON_Mesh>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesVertices(ON_ClassArray<ON_Mesh>(), L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddCurves(ON_ClassArray<ON_NurbsCurve>(), L"", color), 1);
    EXPECT_TRUE(ModelSpace().empty());
    // Nothing is reported to the host's UI log for empty input either.
    EXPECT_TRUE(host().uiLog().empty());
}

TEST_F(CurveCreateTest, WalkersMakeOneEntityPerElementInOrder) {
    const AcCmColor color = Red();
    ON_SimpleArray<ON_Line> lines;
    lines.Append(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
    lines.Append(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 1, 0)));
    ON_ClassArray<ON_Circle> circles;
    circles.Append(ON_Circle(ON_3dPoint(0, 0, 0), 1));
    ON_ClassArray<ON_Arc> arcs;
    arcs.Append(ON_Arc(ON_Circle(ON_3dPoint(0, 0, 0), 1), ON_Interval(0, 1)));
    // A full turn, which becomes an AcDbCircle, as in the single-arc test.
    arcs.Append(ON_Arc(ON_Circle(ON_3dPoint(0, 0, 0), 1), 2 * kPi));
    ON_ClassArray<ON_Polyline> polylines;
    ON_Polyline polyline;
    polyline.Append(ON_3dPoint(0, 0, 0));
    polyline.Append(ON_3dPoint(1, 1, 1));
    polylines.Append(polyline);
    ON_ClassArray<ON_NurbsCurve> curves;
    curves.Append(Wavy());
    ON_ClassArray<ON_Mesh> meshes;
    // One triangle gives three edge lines and three points.
    ON_Mesh triangle;
    triangle.SetVertex(0, ON_3dPoint(0, 0, 0));
    triangle.SetVertex(1, ON_3dPoint(1, 0, 0));
    triangle.SetVertex(2, ON_3dPoint(0, 1, 0));
    triangle.SetTriangle(0, 0, 1, 2);
    meshes.Append(triangle);

    EXPECT_EQ(AcadOnConvert::AddAcDbLines(lines, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbCircles(circles, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDbArcs(arcs, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddAcDb3dPolylines(polylines, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddCurves(curves, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesEdges(meshes, L"", color), 1);
    EXPECT_EQ(AcadOnConvert::AddMeshesVertices(meshes, L"", color), 1);
    // 13 entities in call order: 2 lines, the circle, the arc, the full arc as a circle, the
    // polyline, the spline, the triangle's 3 edges, then its 3 vertices.
    EXPECT_EQ(ModelSpaceClasses(),
              (std::vector<std::wstring>{L"AcDbLine", L"AcDbLine", L"AcDbCircle", L"AcDbArc",
                                         L"AcDbCircle", L"AcDb3dPolyline", L"AcDbSpline",
                                         L"AcDbLine", L"AcDbLine", L"AcDbLine", L"AcDbPoint",
                                         L"AcDbPoint", L"AcDbPoint"}));
}

}  // namespace
