// AcDb3dSolid and AcDbBody: primitives, extents, transforms, copies and the
// modeler body, as the host's solid modeller behaves.
#include "SolidFixture.h"
#include "SolidTestUtil.h"

#include "dbbody.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace solidtest;

namespace {

class SolidPrimitives : public SolidHostTest {};

struct PrimitiveCase {
    const char* name;
    std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
    AcGePoint3d min, max;
};

// Boxes, frustums and tori sit centred on the origin, frustums along Z.
TEST_F(SolidPrimitives, ExtentsOfEachPrimitive) {
    const PrimitiveCase cases[] = {
        {"box", [](AcDb3dSolid& s) { return s.createBox(2, 3, 4); }, {-1, -1.5, -2}, {1, 1.5, 2}},
        {"sphere",
         [](AcDb3dSolid& s) { return s.createSphere(2.5); },
         {-2.5, -2.5, -2.5},
         {2.5, 2.5, 2.5}},
        {"cylinder",
         [](AcDb3dSolid& s) { return s.createFrustum(6, 2, 2, 2); },
         {-2, -2, -3},
         {2, 2, 3}},
        {"cone",
         [](AcDb3dSolid& s) { return s.createFrustum(4, 3, 3, 0); },
         {-3, -3, -2},
         {3, 3, 2}},
        {"inverted frustum",
         [](AcDb3dSolid& s) { return s.createFrustum(2, 1, 1, 4); },
         {-4, -4, -1},
         {4, 4, 1}},
        {"elliptical frustum",
         [](AcDb3dSolid& s) { return s.createFrustum(2, 4, 1, 2); },
         {-4, -1, -1},
         {4, 1, 1}},
        {"torus", [](AcDb3dSolid& s) { return s.createTorus(5, 1); }, {-6, -6, -1}, {6, 6, 1}},
        {"wedge",
         [](AcDb3dSolid& s) { return s.createWedge(2, 3, 4); },
         {-1, -1.5, -2},
         {1, 1.5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb3dSolid solid;
        ASSERT_EQ(Acad::eOk, c.make(solid));
        EXPECT_FALSE(solid.isNull());
        EXPECT_NE(nullptr, solid.body());
        ExpectExtents(solid, c.min, c.max);
    }
}

// The modeller refuses sizes it cannot build; a failed call keeps the body
// the solid had.
TEST_F(SolidPrimitives, InvalidSizesAreRefusedAndKeepTheBody) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
        Acad::ErrorStatus expected;
    } cases[] = {
        {"box zero", [](AcDb3dSolid& s) { return s.createBox(0, 1, 1); },
         Acad::eGeneralModelingFailure},
        {"box negative", [](AcDb3dSolid& s) { return s.createBox(1, -1, 1); },
         Acad::eGeneralModelingFailure},
        {"box NaN", [&](AcDb3dSolid& s) { return s.createBox(1, 1, nan); }, Acad::eInvalidInput},
        {"sphere zero", [](AcDb3dSolid& s) { return s.createSphere(0); },
         Acad::eGeneralModelingFailure},
        {"sphere infinite", [&](AcDb3dSolid& s) { return s.createSphere(inf); },
         Acad::eInvalidInput},
        {"frustum flat", [](AcDb3dSolid& s) { return s.createFrustum(0, 1, 1, 1); },
         Acad::eGeneralModelingFailure},
        {"frustum no base", [](AcDb3dSolid& s) { return s.createFrustum(1, 0, 1, 1); },
         Acad::eGeneralModelingFailure},
        {"frustum negative top", [](AcDb3dSolid& s) { return s.createFrustum(1, 1, 1, -1); },
         Acad::eGeneralModelingFailure},
        {"torus tube too thick", [](AcDb3dSolid& s) { return s.createTorus(1, 2); },
         Acad::eGeneralModelingFailure},
        {"torus no tube", [](AcDb3dSolid& s) { return s.createTorus(3, 0); },
         Acad::eGeneralModelingFailure},
        {"wedge zero", [](AcDb3dSolid& s) { return s.createWedge(1, 1, 0); },
         Acad::eGeneralModelingFailure},
        // Beyond the reach that the ACIS reader and writer keep.
        {"box 1e200", [](AcDb3dSolid& s) { return s.createBox(1, 1e200, 1); }, Acad::eOutOfRange},
        {"torus 1e16", [](AcDb3dSolid& s) { return s.createTorus(1e16, 1); }, Acad::eOutOfRange},
        {"frustum top 1e16", [](AcDb3dSolid& s) { return s.createFrustum(1, 1, 1, 1e16); },
         Acad::eOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb3dSolid empty;
        EXPECT_EQ(c.expected, c.make(empty));
        EXPECT_TRUE(empty.isNull());

        AcDb3dSolid solid;
        ASSERT_EQ(Acad::eOk, solid.createBox(2, 2, 2));
        EXPECT_EQ(c.expected, c.make(solid));
        ExpectExtents(solid, {-1, -1, -1}, {1, 1, 1});
    }
}

TEST_F(SolidPrimitives, NullSolidHasNoBodyAndNoExtents) {
    AcDb3dSolid solid;
    EXPECT_TRUE(solid.isNull());
    EXPECT_EQ(nullptr, solid.body());
    AcDbExtents ext;
    EXPECT_EQ(Acad::eNullExtents, solid.getGeomExtents(ext));

    std::unique_ptr<AcRxObject> copy(solid.clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(AcDb3dSolid::cast(copy.get())->isNull());

    AcDbBody body;
    EXPECT_TRUE(body.isNull());
    EXPECT_EQ(Acad::eNullExtents, body.getGeomExtents(ext));
}

TEST_F(SolidPrimitives, ClassNamesAreExact) {
    AcDb3dSolid solid;
    AcDbBody body;
    EXPECT_STREQ(L"AcDb3dSolid", solid.isA()->name());
    EXPECT_STREQ(L"AcDbBody", body.isA()->name());
    EXPECT_TRUE(solid.isKindOf(AcDbEntity::desc()));
    EXPECT_EQ(nullptr, AcDb3dSolid::cast(&body));
    EXPECT_EQ(nullptr, AcDbBody::cast(&solid));
}

// Rigid motions and uniform scales move the body; the modeller cannot scale
// one axis alone and leaves the body as it was.
TEST_F(SolidPrimitives, TransformByMovesRotatesScalesAndMirrors) {
    struct Case {
        const char* name;
        AcGeMatrix3d xform;
        Acad::ErrorStatus expected;
        AcGePoint3d min, max;
    };
    AcGeMatrix3d squash;
    squash.entry[2][2] = 0.5;
    const Case cases[] = {
        {"translation",
         AcGeMatrix3d::translation({10, -20, 5}),
         Acad::eOk,
         {9, -22, 2},
         {11, -18, 8}},
        {"quarter turn about Z",
         AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis),
         Acad::eOk,
         {-2, -1, -3},
         {2, 1, 3}},
        {"scale 2 about (1,1,1)",
         AcGeMatrix3d::scaling(2, {1, 1, 1}),
         Acad::eOk,
         {-3, -5, -7},
         {1, 3, 5}},
        {"mirror through a point",
         AcGeMatrix3d::mirroring(AcGePoint3d(5, 0, 0)),
         Acad::eOk,
         {9, -2, -3},
         {11, 2, 3}},
        {"non-uniform", squash, Acad::eCannotScaleNonUniformly, {-1, -2, -3}, {1, 2, 3}},
        // Beyond the reach the ACIS reader and writer keep, the body stays.
        {"scale 1e15", AcGeMatrix3d::scaling(1e15), Acad::eOutOfRange, {-1, -2, -3}, {1, 2, 3}},
        {"move 1e16",
         AcGeMatrix3d::translation({0, 1e16, 0}),
         Acad::eOutOfRange,
         {-1, -2, -3},
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto solid = NewBox(2, 4, 6);
        EXPECT_EQ(c.expected, solid->transformBy(c.xform));
        ExpectExtents(*solid, c.min, c.max);
    }
}

// clone() gives a deep copy in no database, with the entity's properties.
TEST_F(SolidPrimitives, CloneIsADeepCopyOutsideTheDatabase) {
    auto solid = NewBox(2, 2, 2);
    ASSERT_EQ(Acad::eOk, solid->setColorIndex(3));

    std::unique_ptr<AcRxObject> object(solid->clone());
    AcDb3dSolid* copy = AcDb3dSolid::cast(object.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(solid->body(), copy->body());
    EXPECT_TRUE(copy->objectId().isNull());
    EXPECT_EQ(nullptr, copy->database());
    EXPECT_EQ(3, copy->colorIndex());

    MoveBy(*copy, 5, 0, 0);
    ExpectExtents(*copy, {4, -1, -1}, {6, 1, 1});
    ExpectExtents(*solid, {-1, -1, -1}, {1, 1, 1});
}

TEST_F(SolidPrimitives, BodyCloneKeepsItsOwnBody) {
    auto solid = NewBox(2, 2, 2);
    AcDbBody body;
    ASSERT_EQ(Acad::eOk, body.setBody(solid->body()));
    std::unique_ptr<AcRxObject> object(body.clone());
    AcDbBody* copy = AcDbBody::cast(object.get());
    ASSERT_NE(nullptr, copy);
    MoveBy(body, 0, 0, 10);
    ExpectExtents(*copy, {-1, -1, -1}, {1, 1, 1});
    ExpectExtents(body, {-1, -1, 9}, {1, 1, 11});
}

// setBody takes a copy: the giver may change or go away afterwards.
TEST_F(SolidPrimitives, SetBodyCopiesTheModelerBody) {
    auto box = NewBox(2, 2, 2);
    AcDbBody body;
    ASSERT_EQ(Acad::eOk, body.setBody(box->body()));
    EXPECT_FALSE(body.isNull());

    AcDb3dSolid solid;
    ASSERT_EQ(Acad::eOk, solid.setBody(body.body()));
    MoveBy(*box, 100, 0, 0);
    box.reset();
    ExpectExtents(body, {-1, -1, -1}, {1, 1, 1});
    ExpectExtents(solid, {-1, -1, -1}, {1, 1, 1});

    // The empty body of a null entity makes a null solid.
    AcDbBody empty;
    ASSERT_EQ(Acad::eOk, solid.setBody(empty.body()));
    EXPECT_TRUE(solid.isNull());
}

TEST_F(SolidPrimitives, SetBodyRefusesWhatIsNoModelerBody) {
    auto solid = NewBox(2, 2, 2);
    double notABody[8] = {};
    EXPECT_EQ(Acad::eInvalidInput, solid->setBody(notABody));
    ExpectExtents(*solid, {-1, -1, -1}, {1, 1, 1});
}

}  // namespace
