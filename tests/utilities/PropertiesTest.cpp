// Entity properties, colours resolved to RGB, erasing and highlighting.
#include "UtilitiesFixture.h"

#include <functional>

#include "AcadUtils.h"

namespace {

using namespace fixture;

class PropertiesTest : public UtilitiesTest {};

// ---- The palette -------------------------------------------------------

struct PaletteRow {
    int nAci;
    int nRed, nGreen, nBlue;
};

class PaletteTest : public testing::TestWithParam<PaletteRow> {};

TEST_P(PaletteTest, IndexGivesItsColour) {
    const PaletteRow& row = GetParam();
    const PackedRgb rgb = AcadUtils::AciToRgb(row.nAci);
    EXPECT_EQ(static_cast<PackedRgb>(row.nRed | row.nGreen << 8 | row.nBlue << 16), rgb)
        << "ACI " << row.nAci;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PaletteTest,
    testing::Values(
        // the nine standard colours
        PaletteRow{1, 255, 0, 0}, PaletteRow{2, 255, 255, 0}, PaletteRow{3, 0, 255, 0},
        PaletteRow{4, 0, 255, 255}, PaletteRow{5, 0, 0, 255}, PaletteRow{6, 255, 0, 255},
        PaletteRow{7, 255, 255, 255}, PaletteRow{8, 128, 128, 128}, PaletteRow{9, 192, 192, 192},
        // hue columns: full, pale and dark shades, halves rounded upwards
        PaletteRow{10, 255, 0, 0}, PaletteRow{11, 255, 128, 128}, PaletteRow{12, 166, 0, 0},
        PaletteRow{14, 128, 0, 0}, PaletteRow{16, 77, 0, 0}, PaletteRow{17, 77, 38, 38},
        PaletteRow{20, 255, 64, 0}, PaletteRow{21, 255, 159, 128}, PaletteRow{22, 166, 41, 0},
        PaletteRow{90, 0, 255, 0}, PaletteRow{130, 0, 255, 255}, PaletteRow{170, 0, 0, 255},
        PaletteRow{200, 191, 0, 255}, PaletteRow{249, 38, 19, 24},
        // the one entry off the rule, and its neighbours on it
        PaletteRow{112, 0, 166, 64}, PaletteRow{102, 0, 166, 41}, PaletteRow{122, 0, 166, 124},
        // greys
        PaletteRow{250, 84, 84, 84}, PaletteRow{251, 118, 118, 118}, PaletteRow{252, 152, 152, 152},
        PaletteRow{253, 187, 187, 187}, PaletteRow{254, 221, 221, 221},
        PaletteRow{255, 255, 255, 255}));

TEST(AciToRgb, IndexWithoutAnEntryGivesWhite) {
    for (int nAci : {0, 256, 257, -1})
        EXPECT_EQ(0xFFFFFFu, AcadUtils::AciToRgb(nAci)) << nAci;
}

// ---- Colour of an entity ------------------------------------------------

struct RgbCase {
    const char* pszName;
    std::function<AcCmColor()> makeColor;
    PackedRgb expected;
};

AcCmColor Aci(Adesk::UInt16 n) {
    AcCmColor c;
    c.setColorIndex(n);
    return c;
}

AcCmColor Method(AcCmEntityColor::ColorMethod m) {
    AcCmColor c;
    c.setColorMethod(m);
    return c;
}

AcCmColor Rgb(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
    AcCmColor c;
    c.setRGB(r, g, b);
    return c;
}

class EntityRgbTest : public UtilitiesTest, public testing::WithParamInterface<RgbCase> {};

TEST_P(EntityRgbTest, ResolvesTheColour) {
    AddLayer(L"GREEN", 3);
    const AcCmColor color = GetParam().makeColor();
    const AcDbObjectId id = PostFace(&color, L"GREEN");
    PackedRgb rgb = 0;
    EXPECT_EQ(Acad::eOk, AcadUtils::GetEntityRgb(id, rgb));
    EXPECT_EQ(GetParam().expected, rgb);
    EXPECT_EQ(GetParam().expected, AcadUtils::GetEntityRgb(id));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, EntityRgbTest,
    testing::Values(
        RgbCase{"Aci1RedInLowByte", [] { return Aci(1); }, 0x0000FF},
        RgbCase{"Aci5", [] { return Aci(5); }, 0xFF0000},
        RgbCase{"Aci7", [] { return Aci(7); }, 0xFFFFFF},
        RgbCase{"Aci8", [] { return Aci(8); }, 0x808080},
        RgbCase{"TrueColour", [] { return Rgb(10, 20, 30); }, 0x1E140A},
        RgbCase{"ByLayerOfIndex3", [] { return Method(AcCmEntityColor::kByLayer); }, 0x00FF00},
        RgbCase{"ByBlock", [] { return Method(AcCmEntityColor::kByBlock); }, 0xFFFFFF},
        RgbCase{"Foreground", [] { return Method(AcCmEntityColor::kForeground); }, 0xFFFFFF}),
    [](const testing::TestParamInfo<RgbCase>& info) { return info.param.pszName; });

TEST_F(PropertiesTest, UnopenableEntityGivesWhiteAndTheOpenStatus) {
    const AcDbObjectId erased = ErasedFace();
    PackedRgb rgb = 0x123456;
    EXPECT_EQ(Acad::eWasErased, AcadUtils::GetEntityRgb(erased, rgb));
    EXPECT_EQ(0xFFFFFFu, rgb);
    EXPECT_EQ(0xFFFFFFu, AcadUtils::GetEntityRgb(AcDbObjectId::kNull));
}

TEST_F(PropertiesTest, ColourIsReadWhileTheCallerHasTheEntityOpenForRead) {
    const AcCmColor color = Aci(5);
    const AcDbObjectId id = PostFace(&color);
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead));
    EXPECT_EQ(0xFF0000u, AcadUtils::GetEntityRgb(id));
    EXPECT_TRUE(pEntity->isReadEnabled());
    pEntity->close();
}

// ---- Setting colours -----------------------------------------------------

TEST_F(PropertiesTest, SetEntityColorBlackMeansIndex7) {
    AcDbFace face;
    ASSERT_EQ(Acad::eOk, AcadUtils::SetEntityColor(&face, 0));
    EXPECT_TRUE(face.color().isByACI());
    EXPECT_EQ(7, face.color().colorIndex());
}

TEST_F(PropertiesTest, SetEntityColorGivesTheTrueColour) {
    AcDbFace face;
    ASSERT_EQ(Acad::eOk, AcadUtils::SetEntityColor(&face, 0x0000FF));
    const AcCmColor color = face.color();
    EXPECT_TRUE(color.isByColor());
    EXPECT_EQ(255, color.red());
    EXPECT_EQ(0, color.green());
    EXPECT_EQ(0, color.blue());
}

TEST(RgbToColor, UnpacksTheLowThreeBytes) {
    const AcCmColor green = AcadUtils::RgbToColor(0x00FF00);
    EXPECT_TRUE(green.isByColor());
    EXPECT_EQ(0, green.red());
    EXPECT_EQ(255, green.green());
    EXPECT_EQ(0, green.blue());
    // Black stays black here: only SetEntityColor maps it to index 7.
    const AcCmColor black = AcadUtils::RgbToColor(0);
    EXPECT_TRUE(black.isByColor());
    EXPECT_EQ(0, black.red() + black.green() + black.blue());
    const AcCmColor mixed = AcadUtils::RgbToColor(0xFF1E140A);
    EXPECT_EQ(10, mixed.red());
    EXPECT_EQ(20, mixed.green());
    EXPECT_EQ(30, mixed.blue());
}

// ---- Names and ids --------------------------------------------------------

TEST_F(PropertiesTest, GettersReadTheEntity) {
    const AcDbObjectId layerId = AddLayer(L"PARTS", 2);
    const AcCmColor color = Aci(2);
    const AcDbObjectId id = PostFace(&color, L"PARTS");

    CString strLayer, strLinetype, strBlock;
    AcCmColor got;
    EXPECT_EQ(Acad::eOk, AcadUtils::GetEntityLayerAndColor(id, strLayer, got));
    EXPECT_STREQ(L"PARTS", strLayer.GetString());
    EXPECT_EQ(2, got.colorIndex());
    EXPECT_EQ(Acad::eOk, AcadUtils::GetEntityLinetype(id, strLinetype));
    EXPECT_STREQ(L"ByLayer", strLinetype.GetString());
    EXPECT_EQ(Acad::eOk, AcadUtils::GetEntityBlockName(id, strBlock));
    EXPECT_STREQ(L"*Model_Space", strBlock.GetString());

    EXPECT_STREQ(L"PARTS", AcadUtils::GetEntityLayer(id).GetString());
    EXPECT_EQ(layerId, AcadUtils::GetEntityLayerId(id));
    EXPECT_EQ(ModelSpaceId(), AcadUtils::GetEntityBlockId(id));
    EXPECT_EQ(Db()->byLayerLinetype(), AcadUtils::GetEntityLinetypeId(id));
    EXPECT_STREQ(L"AcDbFace", AcadUtils::GetEntityClassName(id).GetString());
    EXPECT_STREQ(
        L"AcDbLine",
        AcadUtils::GetEntityClassName(PostLine(AcGePoint3d(), AcGePoint3d(1, 0, 0))).GetString());
}

TEST_F(PropertiesTest, GettersOfAnUnopenableEntityLeaveOutputsAndGiveEmptyValues) {
    for (const AcDbObjectId& id : {AcDbObjectId::kNull, ErasedFace()}) {
        CString strName = L"kept";
        AcDbObjectId outId = ModelSpaceId();
        EXPECT_NE(Acad::eOk, AcadUtils::GetEntityLayer(id, strName));
        EXPECT_NE(Acad::eOk, AcadUtils::GetEntityLinetype(id, strName));
        EXPECT_NE(Acad::eOk, AcadUtils::GetEntityBlockName(id, strName));
        EXPECT_NE(Acad::eOk, AcadUtils::GetEntityLayerId(id, outId));
        EXPECT_STREQ(L"kept", strName.GetString());
        EXPECT_EQ(ModelSpaceId(), outId);

        EXPECT_TRUE(AcadUtils::GetEntityLayer(id).IsEmpty());
        EXPECT_TRUE(AcadUtils::GetEntityLinetype(id).IsEmpty());
        EXPECT_TRUE(AcadUtils::GetEntityBlockName(id).IsEmpty());
        EXPECT_TRUE(AcadUtils::GetEntityClassName(id).IsEmpty());
        EXPECT_TRUE(AcadUtils::GetEntityLayerId(id).isNull());
        EXPECT_TRUE(AcadUtils::GetEntityLinetypeId(id).isNull());
        EXPECT_TRUE(AcadUtils::GetEntityBlockId(id).isNull());
    }
}

// ---- Erasing and highlighting ---------------------------------------------

TEST_F(PropertiesTest, DeleteEntityErasesOnce) {
    const AcDbObjectId id = PostFace();
    EXPECT_EQ(1, AcadUtils::DeleteEntity(id));
    EXPECT_TRUE(IsErased(id));
    EXPECT_EQ(0, AcadUtils::DeleteEntity(AcDbObjectId::kNull));
}

TEST_F(PropertiesTest, HighlightEntityHighlightsWhatOpens) {
    const AcDbObjectId id = PostFace();
    EXPECT_FALSE(acdbHostIsHighlighted(id));
    AcadUtils::HighlightEntity(id);
    EXPECT_TRUE(acdbHostIsHighlighted(id));

    const AcDbObjectId erased = ErasedFace();
    AcadUtils::HighlightEntity(erased);
    EXPECT_FALSE(acdbHostIsHighlighted(erased));
    AcadUtils::HighlightEntity(AcDbObjectId::kNull);
}

}  // namespace
