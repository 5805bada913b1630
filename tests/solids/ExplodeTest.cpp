// Explode of 3D solids, bodies and regions made with the host's commands:
// which pieces come out, and what they hold.
#include "SolidFixture.h"
#include "Pieces.h"
#include "SolidTestUtil.h"

#include <cmath>
#include <map>
#include <string>

#include "dbbody.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbspline.h"
#include "CallSite.h"

using namespace solidtest;

namespace {

// Make runs a host command with queued answers and hands back a clone of the solid it added,
// outside any database.
class Explode : public SolidHostTest {
protected:
    // The solid the command added, as a copy of no database.
    std::unique_ptr<AcDb3dSolid> Make(const std::wstring& command,
                                      const std::vector<std::wstring>& answers,
                                      testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        // Answers are queued before runCommand so that the command's prompts consume them in
        // order.
        AcHost::instance().queueInput(answers);
        EXPECT_EQ(RTNORM, AcHost::instance().runCommand(command));
        // The new solid is taken to be the last model-space entity. An empty model space or a
        // failed open gives nullptr.
        std::vector<AcDbObjectId> ids = ModelSpaceIds();
        if (ids.empty())
            return nullptr;
        AcDb3dSolid* solid = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(solid, ids.back(), AcDb::kForRead));
        if (!solid)
            return nullptr;
        // The clone is made before close() so it stays usable after the database object is
        // released; the caller owns it.
        std::unique_ptr<AcDb3dSolid> copy(static_cast<AcDb3dSolid*>(solid->clone()));
        solid->close();
        return copy;
    }
};

using testsupport::Pieces;

TEST_F(Explode, SolidsGiveRegionsForPlanarFacesAndBodiesForTheRest) {
    const struct {
        const wchar_t* command;
        std::vector<std::wstring> answers;
        int regions, bodies;
    } cases[] = {
        {L"_BOX", {L"0,0,0", L"4,3,2"}, 6, 0},
        {L"_SPHERE", {L"1,1,1", L"2"}, 0, 1},
        {L"_CYLINDER", {L"0,0,0", L"1", L"5"}, 2, 1},
    };
    // A box's 6 planar faces give 6 regions, a sphere's one curved face gives a body, and a
    // cylinder gives 2 cap regions and 1 side body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto solid = Make(c.command, c.answers);
        ASSERT_TRUE(solid);
        Pieces pieces;
        ASSERT_EQ(Acad::eOk, solid->explode(pieces.items));
        std::map<std::wstring, int> kinds = pieces.kinds();
        EXPECT_EQ(c.regions, kinds[L"AcDbRegion"]);
        EXPECT_EQ(c.bodies, kinds[L"AcDbBody"]);
        EXPECT_EQ(c.regions + c.bodies, pieces.length());
        for (int i = 0; i < pieces.length(); ++i) {
            // Pieces are new entities outside the database, so their ids are null, and each takes
            // the solid's layer.
            EXPECT_TRUE(pieces.at(i)->objectId().isNull());
            EXPECT_EQ(solid->layerId(), pieces.at(i)->layerId());
        }
        // The solid itself is untouched.
        EXPECT_FALSE(solid->isNull());
    }
}

TEST_F(Explode, ABoxFaceIsARegionOfFourLines) {
    auto box = Make(L"_BOX", {L"0,0,0", L"4,3,2"});
    ASSERT_TRUE(box);
    Pieces faces;
    ASSERT_EQ(Acad::eOk, box->explode(faces.items));
    ASSERT_EQ(6, faces.length());
    double total = 0;
    for (int i = 0; i < faces.length(); ++i) {
        auto* region = AcDbRegion::cast(faces.at(i));
        ASSERT_NE(nullptr, region);
        double area = 0, perimeter = 0;
        ASSERT_EQ(Acad::eOk, region->getArea(area));
        ASSERT_EQ(Acad::eOk, region->getPerimeter(perimeter));
        total += area;
        AcGeVector3d n;
        ASSERT_EQ(Acad::eOk, region->getNormal(n));
        // An axis-aligned unit normal has one component of ±1 and the rest 0, so |x| + |y| + |z| =
        // 1; a tilted unit normal would give more than 1.
        EXPECT_NEAR(1.0, std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1e-9);

        Pieces edges;
        ASSERT_EQ(Acad::eOk, region->explode(edges.items));
        ASSERT_EQ(4, edges.length());
        double length = 0;
        for (int k = 0; k < edges.length(); ++k) {
            auto* line = AcDbLine::cast(edges.at(k));
            ASSERT_NE(nullptr, line);
            length += line->startPoint().distanceTo(line->endPoint());
            // Loop order: each line starts where the one before ends.
            auto* next = AcDbLine::cast(edges.at((k + 1) % 4));
            // Consecutive lines share an endpoint in either orientation, and the last line wraps
            // to the first.
            EXPECT_TRUE(line->endPoint().isEqualTo(next->startPoint(), AcGeTol()) ||
                        line->endPoint().isEqualTo(next->endPoint(), AcGeTol()) ||
                        line->startPoint().isEqualTo(next->startPoint(), AcGeTol()) ||
                        line->startPoint().isEqualTo(next->endPoint(), AcGeTol()));
        }
        EXPECT_NEAR(perimeter, length, 1e-9);
    }
    // The total area of a 4 x 3 x 2 box is 2 · (12 + 8 + 6) = 52.
    EXPECT_NEAR(2 * (4 * 3 + 4 * 2 + 3 * 2), total, 1e-9);
}

TEST_F(Explode, CurvedPiecesEndInTheirEdgeCurves) {
    // The cylinder's side: a body of one face, whose edges are its two rims
    // and the seam; a cap: a region bounded by one circle.
    auto cyl = Make(L"_CYLINDER", {L"0,0,0", L"1", L"5"});
    ASSERT_TRUE(cyl);
    Pieces faces;
    ASSERT_EQ(Acad::eOk, cyl->explode(faces.items));
    int capsSeen = 0, sidesSeen = 0;
    for (int i = 0; i < faces.length(); ++i) {
        Pieces curves;
        ASSERT_EQ(Acad::eOk, faces.at(i)->explode(curves.items));
        std::map<std::wstring, int> kinds = curves.kinds();
        // Regions are the caps; any other piece is the side.
        if (AcDbRegion::cast(faces.at(i))) {
            ++capsSeen;
            ASSERT_EQ(1, curves.length());
            auto* circle = AcDbCircle::cast(curves.at(0));
            ASSERT_NE(nullptr, circle);
            EXPECT_NEAR(1.0, circle->radius(), 1e-9);
            EXPECT_TRUE(circle->normal().isParallelTo(AcGeVector3d::kZAxis, AcGeTol()));
            double area = 0;
            ASSERT_EQ(Acad::eOk, AcDbRegion::cast(faces.at(i))->getArea(area));
            // A cap of radius 1 has area π.
            EXPECT_NEAR(3.14159265358979323846, area, 1e-6);
        } else {
            ++sidesSeen;
            EXPECT_EQ(2, kinds[L"AcDbCircle"]);
            EXPECT_EQ(1, kinds[L"AcDbLine"]);
            EXPECT_EQ(3, curves.length());
        }
    }
    EXPECT_EQ(2, capsSeen);
    EXPECT_EQ(1, sidesSeen);

    // The sphere's one face: the seam, a half circle; the poles give nothing.
    auto sphere = Make(L"_SPHERE", {L"0,0,0", L"2"});
    ASSERT_TRUE(sphere);
    Pieces body;
    ASSERT_EQ(Acad::eOk, sphere->explode(body.items));
    ASSERT_EQ(1, body.length());
    Pieces seam;
    ASSERT_EQ(Acad::eOk, body.at(0)->explode(seam.items));
    ASSERT_EQ(1, seam.length());
    auto* arc = AcDbArc::cast(seam.at(0));
    ASSERT_NE(nullptr, arc);
    EXPECT_NEAR(2.0, arc->radius(), 1e-9);
    const double kTwoPi = 2 * 3.14159265358979323846;
    // Adding 2π before fmod keeps the sweep in [0, 2π) when the end angle is below the start. A
    // half circle sweeps π.
    EXPECT_NEAR(kTwoPi / 2, std::fmod(arc->endAngle() - arc->startAngle() + kTwoPi, kTwoPi), 1e-9);
    AcGePoint3d a, b;
    ASSERT_EQ(Acad::eOk, arc->getStartPoint(a));
    ASSERT_EQ(Acad::eOk, arc->getEndPoint(b));
    // The seam runs from pole to pole, so its ends are a diameter, 4, apart.
    EXPECT_NEAR(4.0, a.distanceTo(b), 1e-9);
}

TEST_F(Explode, ABodyOfSeveralFacesSplitsLikeASolid) {
    auto torus = Make(L"_TORUS", {L"0,0,0", L"5", L"1"});
    ASSERT_TRUE(torus);
    AcDbBody body;
    // The body is first built from the torus's body. The same AcDbBody is then reset with a box's
    // body to show that a body of several faces splits into regions.
    ASSERT_EQ(Acad::eOk, body.setBody(torus->body()));
    Pieces pieces;
    ASSERT_EQ(Acad::eOk, body.explode(pieces.items));
    // One toroidal face: its edges, two seam circles.
    EXPECT_EQ(2, pieces.kinds()[L"AcDbCircle"]);

    auto box = Make(L"_BOX", {L"0,0,0", L"1,1,1"});
    ASSERT_EQ(Acad::eOk, body.setBody(box->body()));
    Pieces faces;
    ASSERT_EQ(Acad::eOk, body.explode(faces.items));
    EXPECT_EQ(6, faces.kinds()[L"AcDbRegion"]);
}

TEST_F(Explode, NullSolidsBodiesAndRegionsRefuseAndGiveNothing) {
    AcDb3dSolid solid;
    AcDbBody body;
    AcDbRegion region;
    for (const AcDbEntity* e :
         {static_cast<const AcDbEntity*>(&solid), static_cast<const AcDbEntity*>(&body),
          static_cast<const AcDbEntity*>(&region)}) {
        SCOPED_TRACE(e->isA()->name());
        Pieces pieces;
        // Default-constructed entities hold no geometry: explode returns eInvalidInput and adds
        // nothing, and getArea on the empty region fails the same way.
        EXPECT_EQ(Acad::eInvalidInput, e->explode(pieces.items));
        EXPECT_EQ(0, pieces.length());
    }
    double area = 0;
    EXPECT_EQ(Acad::eInvalidInput, region.getArea(area));
}

}  // namespace
