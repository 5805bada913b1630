// AcDb3dSolid::booleanOper and cleanBody: volumes against their analytic
// values, the operand emptied, nothing left when nothing remains.
#include "SolidFixture.h"
#include "SolidTestUtil.h"

#include "BodyProbe.h"
#include "CallSite.h"

#include <cmath>
#include <functional>

using namespace solidtest;

namespace {

class SolidBoolean : public SolidHostTest {};

const double kPi = 3.14159265358979323846;

bodyprobe::Measure Measured(const AcDb3dSolid& solid, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    bodyprobe::Measure m;
    EXPECT_TRUE(bodyprobe::Probe(solid.body(), m));
    return m;
}

std::unique_ptr<AcDb3dSolid> NewSphere(double r, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(Acad::eOk, solid->createSphere(r));
    return solid;
}

std::unique_ptr<AcDb3dSolid> NewCylinder(double r, double h, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(Acad::eOk, solid->createFrustum(h, r, r, r));
    return solid;
}

struct BooleanCase {
    const char* name;
    std::function<std::unique_ptr<AcDb3dSolid>()> a, b;
    AcDb::BoolOperType op;
    double volume;  // 0: nothing remains
};

std::unique_ptr<AcDb3dSolid> Box2() { return NewBox(2, 2, 2); }
std::unique_ptr<AcDb3dSolid> Box2Moved() {
    auto box = NewBox(2, 2, 2);
    MoveBy(*box, 1, 0, 0);
    return box;
}
std::unique_ptr<AcDb3dSolid> FarSphere() {
    auto sphere = NewSphere(1);
    MoveBy(*sphere, 10, 0, 0);
    return sphere;
}

TEST_F(SolidBoolean, VolumesMatchTheirAnalyticValues) {
    const double sphere = 4.0 / 3.0 * kPi;
    const BooleanCase cases[] = {
        {"unite overlapping boxes", Box2, Box2Moved, AcDb::kBoolUnite, 12},
        {"intersect overlapping boxes", Box2, Box2Moved, AcDb::kBoolIntersect, 4},
        {"subtract overlapping boxes", Box2, Box2Moved, AcDb::kBoolSubtract, 4},
        {"unite box and sphere apart", Box2, FarSphere, AcDb::kBoolUnite, 8 + sphere},
        // A unit sphere inside a 2-cube: the cube keeps the rest.
        {"subtract sphere from box", Box2, [] { return NewSphere(1); }, AcDb::kBoolSubtract,
         8 - sphere},
        // A cylinder of radius 1 and height 4 through the cube: its middle 2.
        {"intersect box and cylinder", Box2, [] { return NewCylinder(1, 4); }, AcDb::kBoolIntersect,
         2 * kPi},
        {"subtract cylinder from box", Box2, [] { return NewCylinder(0.5, 4); },
         AcDb::kBoolSubtract, 8 - 0.25 * kPi * 2},
        {"intersect solids apart", Box2, FarSphere, AcDb::kBoolIntersect, 0},
        {"subtract a larger box", Box2, [] { return NewBox(3, 3, 3); }, AcDb::kBoolSubtract, 0},
    };
    for (const BooleanCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = c.a(), b = c.b();
        ASSERT_EQ(Acad::eOk, a->booleanOper(c.op, b.get()));
        EXPECT_TRUE(b->isNull()) << "the operand's body went into the result";
        if (c.volume == 0) {
            EXPECT_TRUE(a->isNull());
            continue;
        }
        ASSERT_FALSE(a->isNull());
        const bodyprobe::Measure m = Measured(*a);
        EXPECT_TRUE(m.valid);
        EXPECT_NEAR(c.volume, m.volume, 1e-6 * c.volume);
    }
}

// A null solid is the empty set: united it gives the other, intersected
// nothing, subtracted it takes nothing away.
TEST_F(SolidBoolean, NullSolidIsTheEmptySet) {
    struct Case {
        AcDb::BoolOperType op;
        bool nullFirst;
        double volume;
    } cases[] = {
        {AcDb::kBoolUnite, true, 8},     {AcDb::kBoolUnite, false, 8},
        {AcDb::kBoolIntersect, true, 0}, {AcDb::kBoolIntersect, false, 0},
        {AcDb::kBoolSubtract, true, 0},  {AcDb::kBoolSubtract, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << (c.nullFirst ? " null first" : " null second"));
        auto box = NewBox(2, 2, 2);
        auto empty = std::make_unique<AcDb3dSolid>();
        AcDb3dSolid* a = c.nullFirst ? empty.get() : box.get();
        AcDb3dSolid* b = c.nullFirst ? box.get() : empty.get();
        ASSERT_EQ(Acad::eOk, a->booleanOper(c.op, b));
        EXPECT_TRUE(b->isNull());
        if (c.volume == 0)
            EXPECT_TRUE(a->isNull());
        else
            EXPECT_NEAR(c.volume, Measured(*a).volume, 1e-9);
    }
}

// Refused calls change neither solid.
TEST_F(SolidBoolean, RefusalsLeaveBothSolids) {
    auto a = NewBox(2, 2, 2), b = Box2Moved();
    EXPECT_EQ(Acad::eInvalidInput, a->booleanOper(AcDb::kBoolUnite, nullptr));
    EXPECT_EQ(Acad::eInvalidInput, a->booleanOper(AcDb::kBoolUnite, a.get()));
    EXPECT_EQ(Acad::eInvalidInput, a->booleanOper(static_cast<AcDb::BoolOperType>(3), b.get()));

    // The operand, emptied by the operation, must be open for write.
    b->setDatabaseDefaults();
    const AcDbObjectId id = post(b.release());
    AcDb3dSolid* operand = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(operand, id, AcDb::kForRead));
    EXPECT_EQ(Acad::eNotOpenForWrite, a->booleanOper(AcDb::kBoolUnite, operand));
    EXPECT_FALSE(operand->isNull());
    operand->close();
    EXPECT_NEAR(8.0, Measured(*a).volume, 1e-9);
}

// Two tori at a slant, one moved along Z by half its tube's width: the
// modeller, left alone, unites them into nothing at one slant and into one
// of them at the other. Whatever it does, the volumes agree.
TEST_F(SolidBoolean, SlantedToriOverlappingAlongTheirAxis) {
    const double kTube = 3;
    const double torus = 2 * kPi * kPi * 10 * kTube * kTube;
    for (double slant : {0.1, 0.3}) {
        SCOPED_TRACE(testing::Message() << "slant " << slant);
        auto ring = std::make_unique<AcDb3dSolid>();
        ASSERT_EQ(Acad::eOk, ring->createTorus(10, kTube));
        ASSERT_EQ(Acad::eOk,
                  ring->transformBy(AcGeMatrix3d::rotation(slant, AcGeVector3d(1, 2, 0).normal())));
        double volumes[3];
        for (AcDb::BoolOperType op :
             {AcDb::kBoolUnite, AcDb::kBoolIntersect, AcDb::kBoolSubtract}) {
            auto a = std::unique_ptr<AcDb3dSolid>(AcDb3dSolid::cast(ring->clone()));
            auto b = std::unique_ptr<AcDb3dSolid>(AcDb3dSolid::cast(ring->clone()));
            MoveBy(*b, 0, 0, kTube / 2);
            ASSERT_EQ(Acad::eOk, a->booleanOper(op, b.get())) << op;
            ASSERT_FALSE(a->isNull()) << op;
            volumes[op] = Measured(*a).volume;
            // The pieces of the tori's faces are merged back, or left, but
            // never into a body inside out.
            ASSERT_EQ(Acad::eOk, a->cleanBody()) << op;
            const bodyprobe::Measure clean = Measured(*a);
            EXPECT_TRUE(clean.valid) << op;
            EXPECT_NEAR(volumes[op], clean.volume, 1e-3 * volumes[op]) << op;
        }
        const double united = volumes[AcDb::kBoolUnite], common = volumes[AcDb::kBoolIntersect];
        EXPECT_GT(united, torus);
        EXPECT_NEAR(2 * torus, united + common, 1e-3 * torus);
        EXPECT_NEAR(torus - common, volumes[AcDb::kBoolSubtract], 1e-3 * torus);
    }
}

// Two boxes side by side unite into faces split along their seam; the
// clean-up leaves the six faces of one box.
TEST_F(SolidBoolean, CleanBodyMergesFacesOnOneSurface) {
    auto a = NewBox(1, 1, 1), b = NewBox(1, 1, 1);
    MoveBy(*b, 1, 0, 0);
    ASSERT_EQ(Acad::eOk, a->booleanOper(AcDb::kBoolUnite, b.get()));
    EXPECT_GT(Measured(*a).faces, 6);
    ASSERT_EQ(Acad::eOk, a->cleanBody());
    const bodyprobe::Measure m = Measured(*a);
    EXPECT_EQ(6, m.faces);
    EXPECT_EQ(12, m.edges);
    EXPECT_TRUE(m.valid);
    EXPECT_NEAR(2.0, m.volume, 1e-9);
    ExpectExtents(*a, {-0.5, -0.5, -0.5}, {1.5, 0.5, 0.5});

    AcDb3dSolid empty;
    EXPECT_EQ(Acad::eOk, empty.cleanBody());
    EXPECT_TRUE(empty.isNull());
}

// A slab across the ring of a torus leaves the ring's surface in two pieces,
// which the modeller throws on merging: the body is cleaned all the same,
// and keeps its volume.
TEST_F(SolidBoolean, CleanBodyOfATorusCutInTwoPieces) {
    auto ring = std::make_unique<AcDb3dSolid>();
    ASSERT_EQ(Acad::eOk, ring->createTorus(10, 3));
    auto slab = NewBox(2, 40, 10);
    MoveBy(*slab, -7, 0, 0);
    ASSERT_EQ(Acad::eOk, ring->booleanOper(AcDb::kBoolUnite, slab.get()));
    const bodyprobe::Measure before = Measured(*ring);
    ASSERT_EQ(Acad::eOk, ring->cleanBody());
    const bodyprobe::Measure after = Measured(*ring);
    EXPECT_TRUE(after.valid);
    EXPECT_LE(after.faces, before.faces);
    EXPECT_NEAR(before.volume, after.volume, 1e-6 * before.volume);
}

}  // namespace
