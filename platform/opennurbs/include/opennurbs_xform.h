#pragma once
#include "opennurbs_point.h"

// 4x4 homogeneous transformation, row-major: m_xform[row][column];
// points are column vectors, so the translation sits in column 3.
class ON_CLASS ON_Xform {
public:
    double m_xform[4][4];

    static const ON_Xform IdentityTransformation;
    static const ON_Xform ZeroTransformation;

    ON_Xform();                   // zero, with m_xform[3][3] = 1
    explicit ON_Xform(int d);     // diagonal d, d, d, 1
    explicit ON_Xform(double d);  // diagonal d, d, d, 1
    explicit ON_Xform(const double m[4][4]);
    ON_Xform(const ON_3dPoint& P, const ON_3dVector& X, const ON_3dVector& Y, const ON_3dVector& Z);

    double* operator[](int i) { return m_xform[i]; }
    const double* operator[](int i) const { return m_xform[i]; }

    ON_Xform operator*(const ON_Xform& rhs) const;
    ON_3dPoint operator*(const ON_3dPoint& p) const;
    ON_3dVector operator*(const ON_3dVector& v) const;
    bool operator==(const ON_Xform& rhs) const;
    bool operator!=(const ON_Xform& rhs) const { return !(*this == rhs); }

    void Identity();
    void Zero();
    bool IsIdentity(double zero_tolerance = 0.0) const;
    bool IsValid() const;
    double Determinant(double* min_pivot = nullptr) const;
    bool Invert(double* pivot = nullptr);
    ON_Xform Inverse(double* pivot = nullptr) const;
    void Transpose();

    void Translation(const ON_3dVector& d);
    void Translation(double dx, double dy, double dz);
    void Scale(double x_scale_factor, double y_scale_factor, double z_scale_factor);
    void Rotation(double angle_radians, ON_3dVector rotation_axis, ON_3dPoint rotation_center);
    void Rotation(double sin_angle, double cos_angle, ON_3dVector rotation_axis,
                  ON_3dPoint rotation_center);

    static ON_Xform TranslationTransformation(const ON_3dVector& d);
    static ON_Xform TranslationTransformation(double dx, double dy, double dz);
};
