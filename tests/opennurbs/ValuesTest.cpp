// Points, vectors, colours and transforms as openNURBS defines them.
#include "opennurbs.h"

#include <gtest/gtest.h>

namespace {

TEST(ON_Color, PacksRedInTheLowByte) {
    const ON_Color c(0x40, 0x80, 0xC0);
    // Red sits in bits 0-7, green in 8-15, blue in 16-23 and alpha in 24-31, as ON_Color(1, 2, 3,
    // 4) = 0x04030201 confirms. Alpha defaults to 0.
    EXPECT_EQ((unsigned int)c, 0x40u | 0x80u << 8 | 0xC0u << 16);
    EXPECT_EQ(c.Red(), 0x40);
    EXPECT_EQ(c.Green(), 0x80);
    EXPECT_EQ(c.Blue(), 0xC0);
    EXPECT_EQ(c.Alpha(), 0);
    const ON_Color fromRef(0x00C08040u);
    EXPECT_EQ(fromRef.Red(), 0x40);
    EXPECT_EQ(fromRef.Blue(), 0xC0);
    EXPECT_EQ((unsigned int)ON_Color(), 0u);
    EXPECT_EQ((unsigned int)ON_Color(1, 2, 3, 4), 0x04030201u);
}

TEST(ON_3dmObjectAttributes, ColourSource) {
    EXPECT_EQ(ON::color_from_layer, 0);
    EXPECT_EQ(ON::color_from_object, 1);
    EXPECT_EQ(ON::color_from_material, 2);
    EXPECT_EQ(ON::color_from_parent, 3);
    ON_3dmObjectAttributes a;
    EXPECT_EQ(a.ColorSource(), ON::color_from_layer);
    a.SetColorSource(ON::color_from_object);
    a.m_color = ON_Color(1, 2, 3);
    EXPECT_EQ(a.ColorSource(), ON::color_from_object);
    // Values outside the enumeration map to color_from_layer, 17 being one of them.
    EXPECT_EQ(ON::ObjectColorSource(3), ON::color_from_parent);
    EXPECT_EQ(ON::ObjectColorSource(17), ON::color_from_layer);
}

TEST(ON_Xform, ConstructorsAndLayout) {
    const ON_Xform zero;
    const ON_Xform ident(1);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            // A default ON_Xform is zero except m_xform[3][3] = 1; ON_Xform(1) puts 1 down the
            // whole diagonal.
            EXPECT_EQ(zero.m_xform[i][j], (i == 3 && j == 3) ? 1.0 : 0.0);
            EXPECT_EQ(ident.m_xform[i][j], i == j ? 1.0 : 0.0);
        }
    EXPECT_TRUE(ident.IsIdentity());
    EXPECT_EQ(ident, ON_Xform::IdentityTransformation);
    // Row-major with points as columns: the translation is column 3.
    const ON_Xform t = ON_Xform::TranslationTransformation(ON_3dVector(1, 2, 3));
    EXPECT_EQ(t.m_xform[0][3], 1.0);
    EXPECT_EQ(t.m_xform[1][3], 2.0);
    EXPECT_EQ(t.m_xform[2][3], 3.0);
    // A point has w = 1, so column 3 adds (1, 2, 3) to it.
    EXPECT_EQ(t * ON_3dPoint(1, 1, 1), ON_3dPoint(2, 3, 4));
    EXPECT_EQ(t * ON_3dVector(1, 1, 1), ON_3dVector(1, 1, 1));  // vectors do not move
}

TEST(ON_Xform, ProductAndInverseRoundTrip) {
    ON_Xform rot;
    rot.Rotation(0.7, ON_3dVector(1, 2, 3), ON_3dPoint(4, -5, 6));
    ON_Xform scale;
    scale.Scale(2, 3, 0.5);
    const ON_Xform move = ON_Xform::TranslationTransformation(-7, 8, 9);
    const ON_Xform x = move * scale * rot;  // rot first
    const ON_3dPoint p(1.5, -2.25, 3.125);
    const ON_3dPoint q = x * p;
    const ON_3dPoint step = move * (scale * (rot * p));
    EXPECT_NEAR(q.DistanceTo(step), 0.0, 1e-12);
    // The rotation keeps its centre fixed.
    EXPECT_NEAR((rot * ON_3dPoint(4, -5, 6)).DistanceTo(ON_3dPoint(4, -5, 6)), 0.0, 1e-12);

    const ON_Xform inv = x.Inverse();
    EXPECT_NEAR((inv * q).DistanceTo(p), 0.0, 1e-12);
    EXPECT_TRUE((x * inv).IsIdentity(1e-12));
    // Rotation and translation have determinant 1 and the scale has 2 · 3 · 0.5 = 3, so the
    // product's determinant is 3.
    EXPECT_NEAR(x.Determinant(), 3.0, 1e-12);

    ON_Xform singular;
    singular.Scale(1, 0, 1);
    // A zero y scale leaves a singular matrix, which Invert refuses.
    EXPECT_FALSE(singular.Invert());
}

TEST(ON_Xform, PerspectiveRowDividesPoints) {
    ON_Xform x(1);
    x.m_xform[3][2] = 1.0;  // w = z + 1
    const ON_3dPoint p = x * ON_3dPoint(2, 4, 1);
    // Here w = 1 + 1 = 2, which divides (2, 4, 1) to (1, 2, 0.5).
    EXPECT_EQ(p, ON_3dPoint(1, 2, 0.5));
}

TEST(ON_3dPoint, ArithmeticAndValidity) {
    const ON_3dPoint a(1, 2, 3), b(4, 6, 3);
    EXPECT_EQ(b - a, ON_3dVector(3, 4, 0));
    EXPECT_DOUBLE_EQ(a.DistanceTo(b), 5.0);
    EXPECT_EQ(a + ON_3dVector(1, 1, 1), ON_3dPoint(2, 3, 4));
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(ON_3dPoint::UnsetPoint.IsValid());
    EXPECT_FALSE(ON_3dPoint(0, NAN, 0).IsValid());
    EXPECT_FALSE(ON_3fPoint(0.0f, 0.0f, INFINITY).IsValid());
    EXPECT_EQ(ON_CrossProduct(ON_xaxis, ON_yaxis), ON_zaxis);
    ON_3dVector v(3, 0, 4);
    EXPECT_TRUE(v.Unitize());
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    ON_3dVector z;
    // The zero vector has no direction, so Unitize fails.
    EXPECT_FALSE(z.Unitize());
    // Squaring 1e300 overflows a double, so this finite expected length holds only if Length
    // avoids a plain sum of squares.
    EXPECT_DOUBLE_EQ(ON_3dVector(1e300, 1e300, 0).Length(), 1e300 * sqrt(2.0));
}

}  // namespace
