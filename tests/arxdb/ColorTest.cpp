// AcCmColor and AcCmEntityColor: methods, indices, true colours and the
// index palette.
#include <gtest/gtest.h>

#include "dbcolor.h"

namespace {

TEST(Color, DefaultIsBlackTrueColour) {
    AcCmColor c;
    EXPECT_EQ(AcCmEntityColor::kByColor, c.colorMethod());
    EXPECT_TRUE(c.isByColor());
    EXPECT_EQ(0, c.red());
    EXPECT_EQ(0, c.green());
    EXPECT_EQ(0, c.blue());
    EXPECT_EQ(AcCmEntityColor::kByColor, AcCmEntityColor().colorMethod());
}

TEST(Color, MethodValuesAreTheHosts) {
    EXPECT_EQ(0xC0, AcCmEntityColor::kByLayer);
    EXPECT_EQ(0xC1, AcCmEntityColor::kByBlock);
    EXPECT_EQ(0xC2, AcCmEntityColor::kByColor);
    EXPECT_EQ(0xC3, AcCmEntityColor::kByACI);
    EXPECT_EQ(0xC8, AcCmEntityColor::kNone);
}

TEST(Color, IndexSelectsTheMethod) {
    struct Case {
        Adesk::UInt16 index;
        bool byLayer, byBlock, byACI;
    };
    const Case cases[] = {
        {0, false, true, false},   {1, false, false, true},   {7, false, false, true},
        {255, false, false, true}, {256, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        AcCmColor c;
        ASSERT_EQ(Acad::eOk, c.setColorIndex(k.index));
        EXPECT_EQ(k.byLayer, c.isByLayer());
        EXPECT_EQ(k.byBlock, c.isByBlock());
        EXPECT_EQ(k.byACI, c.isByACI());
        EXPECT_FALSE(c.isByColor());
        EXPECT_EQ(k.index, c.colorIndex());
    }
    AcCmColor c;
    EXPECT_EQ(Acad::eOutOfRange, c.setColorIndex(300));
    EXPECT_TRUE(c.isByColor());
}

TEST(Color, SetRGBMakesATrueColour) {
    AcCmColor c;
    c.setColorIndex(5);
    ASSERT_EQ(Acad::eOk, c.setRGB(10, 20, 30));
    EXPECT_TRUE(c.isByColor());
    EXPECT_EQ(10, c.red());
    EXPECT_EQ(20, c.green());
    EXPECT_EQ(30, c.blue());
    EXPECT_EQ(0xC20A141Eu, c.color());
    // A true colour answers the nearest index.
    AcCmColor red;
    red.setRGB(250, 2, 1);
    EXPECT_EQ(1, red.colorIndex());
}

TEST(Color, IndexColourAnswersThePalette) {
    struct Row {
        Adesk::UInt8 index, r, g, b;
    };
    const Row rows[] = {
        {1, 255, 0, 0},     {5, 0, 0, 255},      {7, 255, 255, 255}, {8, 128, 128, 128},
        {10, 255, 0, 0},    {11, 255, 128, 128}, {12, 166, 0, 0},    {16, 77, 0, 0},
        {17, 77, 38, 38},   {21, 255, 159, 128}, {112, 0, 166, 64},  {130, 0, 255, 255},
        {200, 191, 0, 255}, {249, 38, 19, 24},   {250, 84, 84, 84},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.index));
        AcCmColor c;
        c.setColorIndex(row.index);
        EXPECT_EQ(row.r, c.red());
        EXPECT_EQ(row.g, c.green());
        EXPECT_EQ(row.b, c.blue());
        EXPECT_EQ((Adesk::UInt32(row.r) << 16) | (Adesk::UInt32(row.g) << 8) | row.b,
                  AcCmEntityColor::lookUpRGB(row.index));
    }
}

TEST(Color, CopiesCarryTheNames) {
    AcCmColor c;
    c.setRGB(1, 2, 3);
    c.setNames(L"Teal", L"Book");
    AcCmColor d = c;
    EXPECT_TRUE(d == c);
    EXPECT_STREQ(L"Teal", d.colorName());
    d.setRGB(1, 2, 3);  // a new colour drops its book name
    EXPECT_FALSE(d.hasColorName());
    EXPECT_FALSE(d == c);
}

}  // namespace
