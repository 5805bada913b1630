// The extents a solid keeps from one question to the next must follow every
// change of its shape: after each, they are what a solid that never asked
// before finds for the same shape.
#include "SolidFixture.h"
#include "SolidTestUtil.h"

#include <functional>

using namespace solidtest;

namespace {

class SolidBounds : public SolidHostTest {};

// The extents found afresh, by a new solid given the same body.
AcDbExtents FreshExtents(const AcDb3dSolid& solid) {
    AcDb3dSolid fresh;
    EXPECT_EQ(Acad::eOk, fresh.setBody(solid.body()));
    AcDbExtents ext;
    EXPECT_EQ(Acad::eOk, fresh.getGeomExtents(ext));
    return ext;
}

TEST_F(SolidBounds, KeptExtentsFollowEveryChangeOfTheShape) {
    const struct {
        const char* name;
        std::function<Acad::ErrorStatus(AcDb3dSolid&)> change;
    } cases[] = {
        {"moved",
         [](AcDb3dSolid& s) {
             return s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(-7, 3.5, 1e6)));
         }},
        {"turned",
         [](AcDb3dSolid& s) {
             return s.transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3)));
         }},
        {"scaled", [](AcDb3dSolid& s) { return s.transformBy(AcGeMatrix3d::scaling(3.5)); }},
        {"cut",
         [](AcDb3dSolid& s) {
             AcDb3dSolid tool;
             tool.createSphere(1.5);
             return s.booleanOper(AcDb::kBoolSubtract, &tool);
         }},
        {"given another body",
         [](AcDb3dSolid& s) {
             AcDb3dSolid other;
             other.createTorus(5, 1);
             return s.setBody(other.body());
         }},
        {"remade", [](AcDb3dSolid& s) { return s.createWedge(1, 2, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto solid = NewBox(2, 3, 4);
        MoveBy(*solid, 1, 1, 1);
        AcDbExtents before;
        ASSERT_EQ(Acad::eOk, solid->getGeomExtents(before));
        ASSERT_EQ(Acad::eOk, c.change(*solid));
        const AcDbExtents fresh = FreshExtents(*solid);
        ExpectExtents(*solid, fresh.minPoint(), fresh.maxPoint(), 1e-9 * 1e6);
        // A copy keeps them too.
        std::unique_ptr<AcDb3dSolid> copy(static_cast<AcDb3dSolid*>(solid->clone()));
        ExpectExtents(*copy, fresh.minPoint(), fresh.maxPoint(), 1e-9 * 1e6);
    }
}

}  // namespace
