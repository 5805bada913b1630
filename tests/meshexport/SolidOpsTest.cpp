// Unions, intersections and subtractions of objects' solids, new solids for
// a list of objects, and solids into polyface meshes. The solids are made
// by the host's own _BOX, _SPHERE and _CYLINDER commands.
#include "HostTest.h"

#include <dbents.h>
#include <dbsymtb.h>
#include <winplat/strconv.h>

#include "AcadSolidConvert.h"
#include "BodyProbe.h"
#include "CallSite.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

class SolidOps : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        AcadSolidConvert::SetError(L"before");
        m_a = Run(L"_BOX", {L"0,0,0", L"2,2,2"});
        m_b = Run(L"_BOX", {L"1,0,0", L"3,2,2"});
        m_cylinder = Run(L"_CYLINDER", {L"1,1,-1", L"0.5", L"4"});
        m_ball = Run(L"_SPHERE", {L"2.5,1,1", L"0.4"});
        m_far = Run(L"_SPHERE", {L"20,0,0", L"1"});
    }

    // Runs a host command with its answers; gives the entity it added.
    static AcDbObjectId Run(const std::wstring& command, const std::vector<std::wstring>& answers,
                            testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        queue(answers);
        EXPECT_EQ(RTNORM, host().runCommand(command));
        AcDbBlockTableRecord* pSpace = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pSpace, db()->currentSpaceId(), AcDb::kForRead));
        AcDbBlockTableRecordIterator* pIter = nullptr;
        pSpace->newIterator(pIter);
        AcDbObjectId id;
        for (; !pIter->done(); pIter->step())
            pIter->getEntityId(id);
        delete pIter;
        pSpace->close();
        return id;
    }

    static AcDbObjectIdArray Ids(std::initializer_list<AcDbObjectId> list) {
        AcDbObjectIdArray ids;
        for (const AcDbObjectId& id : list)
            ids.append(id);
        return ids;
    }

    static std::string Error() { return winplat::ToUtf8(AcadSolidConvert::GetError().GetString()); }

    static double Volume(const AcDb3dSolid* pSolid, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        bodyprobe::Measure m;
        EXPECT_TRUE(bodyprobe::Probe(pSolid->body(), m));
        EXPECT_TRUE(m.valid);
        return m.volume;
    }

    AcDbObjectId m_a, m_b, m_cylinder, m_ball, m_far;
};

// Volumes against their analytic values.
TEST_F(SolidOps, BooleansOfCommandSolids) {
    const double cylinderInBox = kPi * 0.25 * 2;  // the cylinder's part within z 0..2
    const double ball = 4.0 / 3.0 * kPi * 0.4 * 0.4 * 0.4;
    enum Op { Unite, Intersect, Subtract };
    const struct {
        const char* name;
        Op op;
        AcDbObjectIdArray ids, tools;
        double volume;
    } cases[] = {
        {"unite two boxes", Unite, Ids({m_a, m_b}), {}, 12},
        {"unite one box", Unite, Ids({m_a}), {}, 8},
        {"unite box, cylinder and ball",
         Unite,
         Ids({m_a, m_cylinder, m_ball}),
         {},
         8 + kPi * 0.25 * 2 + ball},
        {"intersect two boxes", Intersect, Ids({m_a, m_b}), {}, 4},
        {"intersect box and cylinder", Intersect, Ids({m_a, m_cylinder}), {}, cylinderInBox},
        {"intersect boxes and cylinder", Intersect, Ids({m_a, m_b, m_cylinder}), {}, kPi * 0.25},
        {"intersect one sphere", Intersect, Ids({m_ball}), {}, ball},
        {"subtract the ball", Subtract, Ids({m_b}), Ids({m_ball}), 8 - ball},
        {"subtract cylinder and ball from both boxes", Subtract, Ids({m_a, m_b}),
         Ids({m_cylinder, m_ball}), 12 - cylinderInBox - ball},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb3dSolid* pResult = new AcDb3dSolid;
        const int nResult = c.op == Unite ? AcadSolidConvert::UniteObjects(c.ids, pResult)
                            : c.op == Intersect
                                ? AcadSolidConvert::IntersectObjects(c.ids, pResult)
                                : AcadSolidConvert::SubtractObjects(c.ids, c.tools, pResult);
        EXPECT_EQ(1, nResult) << Error();
        EXPECT_NEAR(c.volume, Volume(pResult), 1e-6 * c.volume);
        pResult->close();
    }
    // The drawing's solids are as they were.
    AcDb3dSolid* pA = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pA, m_a, AcDb::kForRead));
    EXPECT_NEAR(8.0, Volume(pA), 1e-9);
    pA->close();
}

TEST_F(SolidOps, FailuresAndWhatTheyLeave) {
    AcDb3dSolid* pResult = new AcDb3dSolid;
    EXPECT_EQ(0, AcadSolidConvert::IntersectObjects(Ids({m_a, m_far}), pResult));
    EXPECT_EQ("Objects do not have a common intersection", Error());
    EXPECT_TRUE(pResult->isNull());

    // Nothing left of a subtraction is still a success.
    EXPECT_EQ(1, AcadSolidConvert::SubtractObjects(Ids({m_ball}), Ids({m_b}), pResult));
    EXPECT_TRUE(pResult->isNull());

    // A line stops the union with the box already in the result.
    const AcDbObjectId line = post(new AcDbLine({0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(0, AcadSolidConvert::UniteObjects(Ids({m_a, line, m_b}), pResult));
    EXPECT_EQ("Object is not a mesh or solid", Error());
    EXPECT_NEAR(8.0, Volume(pResult), 1e-9);

    AcadSolidConvert::SetError(L"before");
    EXPECT_EQ(0, AcadSolidConvert::SubtractObjects(Ids({m_a}), Ids({line}), pResult));
    EXPECT_EQ("Object is not a mesh or solid", Error());

    // Each list needs a first object.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        AcadSolidConvert::SetError(L"before");
        const int nResult = which == 0 ? AcadSolidConvert::UniteObjects({}, pResult)
                            : which == 1
                                ? AcadSolidConvert::IntersectObjects({}, pResult)
                                : AcadSolidConvert::SubtractObjects(Ids({m_a}), {}, pResult);
        EXPECT_EQ(0, nResult);
        EXPECT_EQ("No objects to combine", Error());
    }
    pResult->close();
}

// The host's booleans refuse a body of faces without volume (a sphere's
// surface, exploded off the ball) against a solid: the unit gives the host's
// status in its own words, and the result keeps what it had.
TEST_F(SolidOps, BooleansTheHostRefusesGiveTheirStatusText) {
    AcDb3dSolid* pBall = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pBall, m_ball, AcDb::kForRead));
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(Acad::eOk, pBall->explode(pieces));
    pBall->close();
    ASSERT_EQ(1, pieces.length());
    AcDbBody* pSheet = AcDbBody::cast(static_cast<AcRxObject*>(pieces[0]));
    ASSERT_NE(nullptr, pSheet);
    const AcDbObjectId sheet = post(pSheet);

    enum Op { Unite, Subtract };
    const struct {
        const char* name;
        Op op;
        AcDbObjectIdArray ids, tools;
    } cases[] = {
        {"unite a box and the sheet", Unite, Ids({m_a, sheet}), {}},
        {"subtract the sheet from a box", Subtract, Ids({m_a}), Ids({sheet})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcadSolidConvert::SetError(L"before");
        AcDb3dSolid* pResult = new AcDb3dSolid;
        const int nResult = c.op == Unite
                                ? AcadSolidConvert::UniteObjects(c.ids, pResult)
                                : AcadSolidConvert::SubtractObjects(c.ids, c.tools, pResult);
        EXPECT_EQ(0, nResult);
        EXPECT_EQ("General Modeling Failure", Error());
        EXPECT_NEAR(8.0, Volume(pResult), 1e-9);
        pResult->close();
    }
}

// The polyface setter refuses a vertex after the mesh's first face: the
// conversion fails with the setter's text.
TEST_F(SolidOps, PolyFaceSetterThatFailsGivesItsText) {
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)})
        ASSERT_EQ(Acad::eOk, pMesh->appendVertex(new AcDbPolyFaceMeshVertex(p)));
    ASSERT_EQ(Acad::eOk, pMesh->appendFaceRecord(new AcDbFaceRecord(1, 2, 3, 0)));
    AcDb3dSolid* pBox = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pBox, m_a, AcDb::kForRead));
    AcDbBody body;
    EXPECT_EQ(Acad::eOk, body.setBody(pBox->body()));
    EXPECT_EQ(0, AcadSolidConvert::SolidToPolyFaceMesh(pBox, pMesh, nullptr));
    pBox->close();
    EXPECT_EQ("Vertex After Face", Error());
    AcadSolidConvert::SetError(L"before");
    EXPECT_EQ(0, AcadSolidConvert::BodyToPolyFaceMesh(&body, pMesh, nullptr));
    EXPECT_EQ("Vertex After Face", Error());
    pMesh->close();
}

// One new solid per object that converts, in order; the line's text stays.
TEST_F(SolidOps, SolidifyObjects) {
    AcDb3dSolid* pSphere = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pSphere, m_ball, AcDb::kForRead));
    AcDbBody* pBody = new AcDbBody;
    ASSERT_EQ(Acad::eOk, pBody->setBody(pSphere->body()));
    pSphere->close();
    const AcDbObjectId body = post(pBody);
    const AcDbObjectId line = post(new AcDbLine({0, 0, 0}, {1, 1, 1}));

    int held = 0;
    AcDbVoidPtrArray solids;
    solids.append(&held);  // the caller's, dropped and not released
    ASSERT_EQ(1, AcadSolidConvert::SolidifyObjects(Ids({m_a, line, body}), solids));
    EXPECT_EQ("Object is not a mesh or solid", Error());
    ASSERT_EQ(2, solids.length());
    const double volumes[] = {8, 4.0 / 3.0 * kPi * 0.064};
    for (int i = 0; i < 2; ++i) {
        auto* pSolid = AcDb3dSolid::cast(static_cast<AcRxObject*>(solids[i]));
        ASSERT_NE(nullptr, pSolid);
        EXPECT_TRUE(pSolid->objectId().isNull()) << "outside the database";
        EXPECT_NEAR(volumes[i], Volume(pSolid), 1e-6);
        pSolid->close();
    }

    for (const AcDbObjectIdArray& ids : {AcDbObjectIdArray(), Ids({line})}) {
        solids.setLogicalLength(0);
        solids.append(&held);
        EXPECT_EQ(0, AcadSolidConvert::SolidifyObjects(ids, solids));
        EXPECT_EQ("Unable to solidify objects", Error());
        EXPECT_EQ(0, solids.length());
    }
}

// The host's facets of the solid go into the polyface mesh.
TEST_F(SolidOps, SolidsAndBodiesIntoPolyFaceMeshes) {
    // Its vertices and faces, read back once the mesh is in the drawing.
    auto readBack = [](AcDbPolyFaceMesh* pMesh, ON_Mesh& mesh) {
        const AcDbObjectId id = post(pMesh);
        AcDbPolyFaceMesh* pRead = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pRead, id, AcDb::kForRead));
        const int nResult = pRead ? AcadOnConvert::AcDbPolyFaceMeshToMesh(pRead, mesh) : 0;
        if (pRead)
            pRead->close();
        return nResult;
    };
    AcDb3dSolid* pBox = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pBox, m_b, AcDb::kForRead));
    AcDbBody body;
    EXPECT_EQ(Acad::eOk, body.setBody(pBox->body()));
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    const double facetRes = 1.0;
    EXPECT_EQ(1, AcadSolidConvert::SolidToPolyFaceMesh(pBox, pMesh, &facetRes)) << Error();
    pBox->close();
    ON_Mesh back;
    ASSERT_EQ(1, readBack(pMesh, back));
    EXPECT_EQ(8, back.m_V.Count());
    EXPECT_EQ(12, back.m_F.Count());
    double lo[3], hi[3];
    ASSERT_TRUE(back.GetBBox(lo, hi));
    EXPECT_NEAR(1.0, lo[0], 1e-6);
    EXPECT_NEAR(3.0, hi[0], 1e-6);

    // A body the same way; one without a modeler body adds nothing, says nothing.
    pMesh = new AcDbPolyFaceMesh;
    EXPECT_EQ(1, AcadSolidConvert::BodyToPolyFaceMesh(&body, pMesh, nullptr)) << Error();
    EXPECT_EQ(1, readBack(pMesh, back));
    EXPECT_EQ(12, back.m_F.Count());
    AcDbBody empty;
    AcadSolidConvert::SetError(L"before");
    pMesh = new AcDbPolyFaceMesh;
    EXPECT_EQ(0, AcadSolidConvert::BodyToPolyFaceMesh(&empty, pMesh, nullptr));
    EXPECT_EQ("before", Error());
    EXPECT_EQ(0, readBack(pMesh, back));

    // A solid whose facets cannot be had: the unit's text.
    AcDb3dSolid empty3d;
    pMesh = new AcDbPolyFaceMesh;
    EXPECT_EQ(0, AcadSolidConvert::SolidToPolyFaceMesh(&empty3d, pMesh, nullptr));
    EXPECT_NE("before", Error());
    pMesh->close();
}

}  // namespace
