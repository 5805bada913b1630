// Vector arithmetic, the DXF object coordinate system and affine transforms.
#pragma once

#include <cmath>

#include "DxfReader.h"

namespace dxf {

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double s, const Vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec3& a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalized(const Vec3& a) {
    // Scaled first, so that huge components do not overflow the length.
    double m = std::fmax(std::fabs(a.x), std::fmax(std::fabs(a.y), std::fabs(a.z)));
    if (!(m > 0.0) || !std::isfinite(m))
        return a;
    Vec3 s = (1.0 / m) * a;
    return (1.0 / Length(s)) * s;
}
inline bool IsFinite(const Vec3& a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// The arbitrary-axis rule: the OCS x axis that a normal alone fixes.
inline void OcsAxes(const Vec3& normal, Vec3& ax, Vec3& ay) {
    const double kLimit = 1.0 / 64.0;
    if (std::fabs(normal.x) < kLimit && std::fabs(normal.y) < kLimit)
        ax = Normalized(Cross(Vec3{0.0, 1.0, 0.0}, normal));
    else
        ax = Normalized(Cross(Vec3{0.0, 0.0, 1.0}, normal));
    ay = Normalized(Cross(normal, ax));
}

inline Vec3 OcsToWcs(const Vec3& normal, const Vec3& p) {
    Vec3 ax, ay;
    OcsAxes(normal, ax, ay);
    return p.x * ax + p.y * ay + p.z * normal;
}

inline Vec3 WcsToOcs(const Vec3& normal, const Vec3& p) {
    Vec3 ax, ay;
    OcsAxes(normal, ax, ay);
    return {Dot(p, ax), Dot(p, ay), Dot(p, normal)};
}

// An affine transform: rows of a 3x4 matrix, p' = L p + t.
struct Xform {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    Vec3 apply(const Vec3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vec3 column(int c) const { return {m[0][c], m[1][c], m[2][c]}; }

    // A plane's normal after the transform: the cofactor matrix keeps the side
    // of a mirrored plane, so bulges and windings keep their meaning.
    Vec3 applyToNormal(const Vec3& n) const {
        Vec3 c0 = column(0), c1 = column(1), c2 = column(2);
        Vec3 r = n.x * Cross(c1, c2) + n.y * Cross(c2, c0) + n.z * Cross(c0, c1);
        return Length(r) > 1e-300 ? Normalized(r) : n;
    }

    static Xform translation(const Vec3& v) {
        Xform x;
        x.m[0][3] = v.x;
        x.m[1][3] = v.y;
        x.m[2][3] = v.z;
        return x;
    }
    static Xform scaling(const Vec3& s) {
        Xform x;
        x.m[0][0] = s.x;
        x.m[1][1] = s.y;
        x.m[2][2] = s.z;
        return x;
    }
    static Xform rotationZ(double radians) {
        Xform x;
        double c = std::cos(radians), s = std::sin(radians);
        x.m[0][0] = c;
        x.m[0][1] = -s;
        x.m[1][0] = s;
        x.m[1][1] = c;
        return x;
    }
    // OCS to WCS of a normal.
    static Xform ocs(const Vec3& normal) {
        Vec3 ax, ay;
        OcsAxes(normal, ax, ay);
        Xform x;
        const Vec3 cols[3] = {ax, ay, normal};
        for (int c = 0; c < 3; ++c) {
            x.m[0][c] = cols[c].x;
            x.m[1][c] = cols[c].y;
            x.m[2][c] = cols[c].z;
        }
        return x;
    }
};

// a * b: b first, then a.
inline Xform operator*(const Xform& a, const Xform& b) {
    Xform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? a.m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                v += a.m[i][k] * b.m[k][j];
            r.m[i][j] = v;
        }
    }
    return r;
}

}  // namespace dxf
