// Values pass between AcGe and openNURBS one to one; colours by source.
#include <gtest/gtest.h>

#include <cstring>

#include "AcadOnConvert.h"

namespace {

TEST(AcadOnConvertValues, PointsAndVectorsCopyExactly) {
    const double xs[] = {0.0, -0.0, 1e-300, -123456.789012345, 1e300};
    for (double x : xs) {
        const AcGePoint3d p(x, -x, x / 3.0);
        const ON_3dPoint q = AcadOnConvert::ToOn3dPoint(p);
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
        EXPECT_EQ(q.z, p.z);
        const AcGePoint3d back = AcadOnConvert::ToAcGePoint3d(q);
        EXPECT_EQ(std::memcmp(&back.x, &p.x, sizeof(double)), 0);  // -0 stays -0
        const AcGeVector3d v(x, x * 2, -x);
        const AcGeVector3d w = AcadOnConvert::ToAcGeVector3d(AcadOnConvert::ToOn3dVector(v));
        EXPECT_EQ(w.x, v.x);
        EXPECT_EQ(w.y, v.y);
        EXPECT_EQ(w.z, v.z);
    }
}

TEST(AcadOnConvertValues, TransformsCopyAllSixteenElementsBothWays) {
    // Not a rigid motion, and the perspective row is not (0, 0, 0, 1).
    ON_Xform x;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            x.m_xform[i][j] = (i * 4 + j + 1) * 0.1 + (i == j ? 3.0 : 0.0);
    const AcGeMatrix3d m = AcadOnConvert::ToAcGeMatrix3d(x);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(m.entry[i][j], x.m_xform[i][j]) << i << "," << j;
    const ON_Xform back = AcadOnConvert::ToOnXform(m);
    EXPECT_EQ(std::memcmp(back.m_xform, x.m_xform, sizeof(x.m_xform)), 0);

    // The same transform moves a point to the same place on both sides.
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3));
    const ON_Xform onMove = AcadOnConvert::ToOnXform(move);
    EXPECT_EQ(onMove * ON_3dPoint(1, 1, 1), ON_3dPoint(2, 3, 4));
}

TEST(AcadOnConvertValues, ColourBySource) {
    const AcCmColor untouched;
    struct Case {
        ON::object_color_source source;
        AcCmEntityColor::ColorMethod method;
    };
    const Case cases[] = {
        {ON::color_from_layer, AcCmEntityColor::kByLayer},
        {ON::color_from_object, AcCmEntityColor::kByColor},
        {ON::color_from_material, AcCmEntityColor::kByLayer},
        {ON::color_from_parent, untouched.colorMethod()},
    };
    for (const Case& c : cases) {
        ON_3dmObjectAttributes attributes;
        attributes.SetColorSource(c.source);
        attributes.m_color = ON_Color(0x40 | 0x80 << 8 | 0xC0 << 16);
        const AcCmColor color = AcadOnConvert::ToAcCmColor(attributes);
        EXPECT_EQ(color.colorMethod(), c.method) << c.source;
        if (c.source == ON::color_from_object) {
            EXPECT_EQ(color.red(), 0x40);
            EXPECT_EQ(color.green(), 0x80);
            EXPECT_EQ(color.blue(), 0xC0);
        }
        if (c.source == ON::color_from_parent) {
            EXPECT_TRUE(color == untouched);
        }
    }
}

TEST(AcadOnConvertValues, SetErrorKeepsTheLastText) {
    AcadOnConvert::SetError(L"first");
    AcadOnConvert::SetError(L"second");
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"second"));
    // The unit's text is its own, apart from the utility unit's.
    AcadUtils::SetError(L"utility");
    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"second"));
}

}  // namespace
