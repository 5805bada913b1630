// The readers beside the dispatcher: 2D solids to NURBS patches, block
// references to instance references, point arrays, the three polyline
// readers and the spline reader.
#include "ConversionFixture.h"
#include "CallSite.h"

#include <dbpl.h>
#include <dbspline.h>

#include <algorithm>

namespace {

class CompoundReaderTest : public ConversionTest {
protected:
    // A block of that name in the block table; its id.
    static AcDbObjectId AddBlock(const wchar_t* pszName, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbBlockTable* pTable = nullptr;
        EXPECT_EQ(db()->getBlockTable(pTable, AcDb::kForWrite), Acad::eOk);
        AcDbBlockTableRecord* pRecord = new AcDbBlockTableRecord();
        pRecord->setName(pszName);
        AcDbObjectId id;
        EXPECT_EQ(pTable->add(id, pRecord), Acad::eOk);
        pRecord->close();
        pTable->close();
        return id;
    }

    static ON_InstanceDefinition Definition(const wchar_t* pszName) {
        ON_InstanceDefinition definition;
        definition.SetName(pszName);
        definition.SetUuid(ON_CreateId());
        return definition;
    }
};

// A 2D solid runs round corners 0, 1, 3, 2; two last corners that meet
// make a triangle.
TEST_F(CompoundReaderTest, SolidPatchRunsRoundTheCorners) {
    const AcGePoint3d p[4] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 1}, {4, 3, 1}};
    AcDbSolid quad(p[0], p[1], p[2], p[3]);
    ON_NurbsSurface surface;
    ASSERT_NE(AcadOnConvert::AcDbSolidToNurbsSurface(&quad, surface), 0);
    const ON_Interval u = surface.Domain(0), v = surface.Domain(1);
    // The patch's boundary, walked round its domain, passes the corners in
    // the order 0, 1, 3, 2.
    const ON_3dPoint boundary[4] = {surface.PointAt(u[0], v[0]), surface.PointAt(u[1], v[0]),
                                    surface.PointAt(u[1], v[1]), surface.PointAt(u[0], v[1])};
    const int order[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(boundary[k], AcadOnConvert::ToOn3dPoint(p[order[k]])) << "corner " << k;

    const double tol = AcGeContext::gTol.equalPoint();
    AcDbSolid triangle(p[0], p[1], p[2], p[2] + AcGeVector3d(tol / 4, 0, 0));
    ASSERT_NE(AcadOnConvert::AcDbSolidToNurbsSurface(&triangle, surface), 0);
    std::vector<ON_3dPoint> corners = {surface.PointAt(u[0], v[0]), surface.PointAt(u[1], v[0]),
                                       surface.PointAt(u[1], v[1]), surface.PointAt(u[0], v[1])};
    for (int k = 0; k < 3; k++)
        EXPECT_NE(std::find(corners.begin(), corners.end(), AcadOnConvert::ToOn3dPoint(p[k])),
                  corners.end())
            << "corner " << k;
    EXPECT_EQ(std::count(corners.begin(), corners.end(), AcadOnConvert::ToOn3dPoint(p[2])), 2);
}

TEST_F(CompoundReaderTest, BlockReferenceFindsItsDefinitionByExactName) {
    AcDbBlockReference reference(AcGePoint3d(10, 20, 0), AddBlock(L"Door"));
    reference.setRotation(0.5);
    reference.setScaleFactors(AcGeScale3d(2, 2, 2));
    const ON_Xform placed = AcadOnConvert::ToOnXform(reference.blockTransform());

    ON_ClassArray<ON_InstanceDefinition> definitions;
    definitions.Append(Definition(L"Window"));
    definitions.Append(Definition(L"Door"));
    definitions.Append(Definition(L"Door"));  // the first of the two wins
    ON_InstanceRef instance;
    ASSERT_EQ(AcadOnConvert::AcDbBlockReferenceToInstanceRef(&reference, instance, definitions), 1);
    EXPECT_EQ(instance.m_instance_definition_uuid, definitions[1].Uuid());
    EXPECT_EQ(instance.m_xform, placed);

    // Case counts: no match, but the transform is already written.
    ON_ClassArray<ON_InstanceDefinition> other;
    other.Append(Definition(L"DOOR"));
    ON_InstanceRef missed;
    const ON_UUID before = ON_CreateId();
    missed.m_instance_definition_uuid = before;
    AcadOnConvert::SetError(L"before");
    EXPECT_EQ(AcadOnConvert::AcDbBlockReferenceToInstanceRef(&reference, missed, other), 0);
    EXPECT_EQ(missed.m_instance_definition_uuid, before);
    EXPECT_EQ(missed.m_xform, placed);
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"before"));

    // A block whose name cannot be read leaves the reference as it was.
    AcDbBlockReference orphan;
    ON_InstanceRef untouched;
    EXPECT_EQ(AcadOnConvert::AcDbBlockReferenceToInstanceRef(&orphan, untouched, definitions), 0);
    EXPECT_TRUE(untouched.m_xform == ON_Xform::IdentityTransformation);
    EXPECT_TRUE(ON_UuidIsNil(untouched.m_instance_definition_uuid));
}

TEST_F(CompoundReaderTest, PointArrayCopiesInOrder) {
    EXPECT_EQ(AcadOnConvert::AcGePoint3dArrayToPointArray(AcGePoint3dArray()).Count(), 0);
    AcGePoint3dArray points;
    points.append(AcGePoint3d(1, 2, 3));
    points.append(AcGePoint3d(-4, 5.5, 0));
    const ON_3dPointArray result = AcadOnConvert::AcGePoint3dArrayToPointArray(points);
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result[0], ON_3dPoint(1, 2, 3));
    EXPECT_EQ(result[1], ON_3dPoint(-4, 5.5, 0));
}

// Closed polylines repeat their first point; bulges come out straight; a
// 2D polyline's points stand at its elevation.
TEST_F(CompoundReaderTest, PolylinesGiveTheirVertices) {
    const AcGePoint2d xy[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (bool bClosed : {false, true}) {
        SCOPED_TRACE(bClosed ? "closed" : "open");
        const int nExpected = bClosed ? 5 : 4;
        ON_3dPointArray before;
        before.Append(ON_3dPoint(9, 9, 9));
        ON_PolylineCurve curve(before);  // replaced whole by each reader

        AcDbPolyline light;
        for (unsigned int i = 0; i < 4; i++)
            light.addVertexAt(i, xy[i], i == 1 ? 0.8 : 0.0);
        light.setElevation(1.5);
        light.setClosed(bClosed ? Adesk::kTrue : Adesk::kFalse);
        ASSERT_EQ(AcadOnConvert::AcDbPolylineToPolylineCurve(&light, curve), 1);
        ASSERT_EQ(curve.PointCount(), nExpected);
        for (int i = 0; i < nExpected; i++)
            EXPECT_EQ(curve.Point(i), ON_3dPoint(xy[i % 4].x, xy[i % 4].y, 1.5)) << "light " << i;

        AcGePoint3dArray points;
        for (const AcGePoint2d& p : xy)
            points.append(AcGePoint3d(p.x, p.y, 99));  // z is not the vertices' to give
        AcDb2dPolyline* p2d = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 7.0,
                                                 bClosed ? Adesk::kTrue : Adesk::kFalse);
        const AcDbObjectId id2d = Add(p2d);
        With<AcDb2dPolyline>(id2d, [&](AcDb2dPolyline* pPolyline) {
            ASSERT_EQ(AcadOnConvert::AcDb2dPolylineToPolylineCurve(pPolyline, curve), 1);
        });
        ASSERT_EQ(curve.PointCount(), nExpected);
        for (int i = 0; i < nExpected; i++)
            EXPECT_EQ(curve.Point(i), ON_3dPoint(xy[i % 4].x, xy[i % 4].y, 7.0)) << "2D " << i;

        AcGePoint3dArray points3d;
        for (int i = 0; i < 4; i++)
            points3d.append(AcGePoint3d(xy[i].x, xy[i].y, i * 1.25));
        const AcDbObjectId id3d = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, points3d,
                                                         bClosed ? Adesk::kTrue : Adesk::kFalse));
        With<AcDb3dPolyline>(id3d, [&](AcDb3dPolyline* pPolyline) {
            ASSERT_EQ(AcadOnConvert::AcDb3dPolylineToPolylineCurve(pPolyline, curve), 1);
        });
        ASSERT_EQ(curve.PointCount(), nExpected);
        for (int i = 0; i < nExpected; i++)
            EXPECT_EQ(curve.Point(i), AcadOnConvert::ToOn3dPoint(points3d[i % 4])) << "3D " << i;
    }

    // Nothing to read: an empty curve, and nothing repeated.
    AcDbPolyline empty;
    empty.setClosed(Adesk::kTrue);
    ON_PolylineCurve curve;
    ASSERT_EQ(AcadOnConvert::AcDbPolylineToPolylineCurve(&empty, curve), 1);
    EXPECT_EQ(curve.PointCount(), 0);
}

// The spline's first and last knots are dropped; the rest, the control
// points and the degree carry over; weights do not.
TEST_F(CompoundReaderTest, SplineKeepsItsControlStructure) {
    AcGePoint3dArray points;
    const double xyz[5][3] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 1}, {6, 0, 2}};
    for (const auto& p : xyz)
        points.append(AcGePoint3d(p[0], p[1], p[2]));
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 0.4, 1.0, 1.0, 1.0, 1.0})
        knots.append(k);
    AcGeDoubleArray weights;
    for (double w : {1.0, 1.0, 1.0, 1.0, 1.0})
        weights.append(w);
    AcDbSpline spline(3, Adesk::kFalse, Adesk::kFalse, Adesk::kFalse, points, knots, weights);
    ASSERT_FALSE(spline.isNull());

    ON_NurbsCurve curve;
    ASSERT_EQ(AcadOnConvert::AcDbSplineToNurbsCurve(&spline, curve), 1);
    EXPECT_EQ(curve.Order(), 4);
    ASSERT_EQ(curve.CVCount(), 5);
    ASSERT_EQ(curve.KnotCount(), 7);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(curve.Knot(i), knots[i + 1]) << "knot " << i;
    for (int i = 0; i < 5; i++) {
        ON_3dPoint cv;
        curve.GetCV(i, cv);
        EXPECT_EQ(cv, AcadOnConvert::ToOn3dPoint(points[i])) << "cv " << i;
    }
    // The same curve as the host evaluates.
    for (int i = 0; i <= 10; i++) {
        AcGePoint3d expected;
        ASSERT_EQ(spline.getPointAtParam(i / 10.0, expected), Acad::eOk);
        EXPECT_LT(curve.PointAt(i / 10.0).DistanceTo(AcadOnConvert::ToOn3dPoint(expected)), 1e-12)
            << i;
    }

    // A rational spline comes out non-rational on the same control points.
    weights[2] = 3.0;
    AcDbSpline rational(3, Adesk::kTrue, Adesk::kFalse, Adesk::kFalse, points, knots, weights);
    ON_NurbsCurve plain;
    ASSERT_EQ(AcadOnConvert::AcDbSplineToNurbsCurve(&rational, plain), 1);
    EXPECT_FALSE(plain.IsRational());
    ON_3dPoint cv;
    plain.GetCV(2, cv);
    EXPECT_EQ(cv, ON_3dPoint(3, 3, 1));
}

// A spline without data gives no curve to build: the reader reads nothing
// past what the host holds and leaves the curve as it was.
TEST_F(CompoundReaderTest, NullSplineLeavesTheCurve) {
    AcDbSpline empty;
    ASSERT_TRUE(empty.isNull());
    ON_3dPoint cvs[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    ON_NurbsCurve curve;
    ASSERT_TRUE(curve.CreateClampedUniformNurbs(3, 3, 3, cvs, 1.0));
    EXPECT_EQ(AcadOnConvert::AcDbSplineToNurbsCurve(&empty, curve), 1);
    EXPECT_EQ(curve.CVCount(), 3);
    EXPECT_EQ(curve.Order(), 3);
}

// A vertex that cannot be opened for read (someone holds it for write) is
// left out rather than read.
TEST_F(CompoundReaderTest, VertexThatCannotBeOpenedIsSkipped) {
    AcGePoint3dArray points;
    for (int i = 0; i < 3; i++)
        points.append(AcGePoint3d(i, i * i, 0));
    const AcDbObjectId id = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, points));
    const std::vector<AcDbObjectId> vertices = Items<AcDb3dPolyline>(id);
    ASSERT_EQ(vertices.size(), 3u);
    AcDb3dPolylineVertex* pHeld = nullptr;
    ASSERT_EQ(acdbOpenObject(pHeld, vertices[1], AcDb::kForWrite), Acad::eOk);
    ON_PolylineCurve curve;
    With<AcDb3dPolyline>(id, [&](AcDb3dPolyline* pPolyline) {
        EXPECT_EQ(AcadOnConvert::AcDb3dPolylineToPolylineCurve(pPolyline, curve), 1);
    });
    pHeld->close();
    ASSERT_EQ(curve.PointCount(), 2);
    EXPECT_EQ(curve.Point(0), ON_3dPoint(0, 0, 0));
    EXPECT_EQ(curve.Point(1), ON_3dPoint(2, 4, 0));
}

}  // namespace
