#pragma once
#include "opennurbs_defines.h"

class ON_Xform;
class ON_3dVector;
class ON_3fPoint;
class ON_3fVector;

class ON_CLASS ON_2dPoint {
public:
    double x, y;
    ON_2dPoint() : x(0.0), y(0.0) {}
    ON_2dPoint(double xx, double yy) : x(xx), y(yy) {}
    bool operator==(const ON_2dPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const ON_2dPoint& p) const { return !(*this == p); }
    double& operator[](int i) { return i ? y : x; }
    double operator[](int i) const { return i ? y : x; }
};

class ON_CLASS ON_3dPoint {
public:
    double x, y, z;

    static const ON_3dPoint Origin;
    static const ON_3dPoint UnsetPoint;

    ON_3dPoint() : x(0.0), y(0.0), z(0.0) {}
    ON_3dPoint(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    explicit ON_3dPoint(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}
    ON_3dPoint(const ON_3fPoint& p);
    explicit ON_3dPoint(const ON_3dVector& v);

    double& operator[](int i) { return (&x)[i]; }
    double operator[](int i) const { return (&x)[i]; }
    operator double*() { return &x; }
    operator const double*() const { return &x; }

    void Set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    bool IsValid() const;
    double DistanceTo(const ON_3dPoint& p) const;
    void Transform(const ON_Xform& xform);
    // Every coordinate pair within ON_ZERO_TOLERANCE or ON_RELATIVE_TOLERANCE.
    bool IsCoincident(const ON_3dPoint& p) const;

    ON_3dPoint& operator+=(const ON_3dVector& v);
    ON_3dPoint& operator-=(const ON_3dVector& v);
    ON_3dPoint& operator*=(double d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    ON_3dPoint& operator/=(double d) { return *this *= (1.0 / d); }

    ON_3dPoint operator+(const ON_3dVector& v) const;
    ON_3dPoint operator-(const ON_3dVector& v) const;
    ON_3dPoint operator+(const ON_3dPoint& p) const {
        return ON_3dPoint(x + p.x, y + p.y, z + p.z);
    }
    ON_3dVector operator-(const ON_3dPoint& p) const;
    ON_3dPoint operator*(double d) const { return ON_3dPoint(x * d, y * d, z * d); }
    ON_3dPoint operator/(double d) const { return *this * (1.0 / d); }

    bool operator==(const ON_3dPoint& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const ON_3dPoint& p) const { return !(*this == p); }
};

class ON_CLASS ON_3dVector {
public:
    double x, y, z;

    static const ON_3dVector ZeroVector;
    static const ON_3dVector XAxis;
    static const ON_3dVector YAxis;
    static const ON_3dVector ZAxis;

    ON_3dVector() : x(0.0), y(0.0), z(0.0) {}
    ON_3dVector(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    explicit ON_3dVector(const double* v) : x(v[0]), y(v[1]), z(v[2]) {}
    explicit ON_3dVector(const ON_3dPoint& p) : x(p.x), y(p.y), z(p.z) {}
    ON_3dVector(const ON_3fVector& v);

    double& operator[](int i) { return (&x)[i]; }
    double operator[](int i) const { return (&x)[i]; }
    operator double*() { return &x; }
    operator const double*() const { return &x; }

    void Set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    bool IsValid() const;
    double Length() const;
    double LengthSquared() const { return x * x + y * y + z * z; }
    bool Unitize();
    bool IsTiny(double tiny_tol = ON_ZERO_TOLERANCE) const;
    bool IsUnitVector() const;
    // Sets this to a vector perpendicular to v, built from v's two largest
    // coordinates (the rule every ON_Plane(origin, normal) relies on).
    // False when v is zero.
    bool PerpendicularTo(const ON_3dVector& v);
    bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }
    void Reverse() {
        x = -x;
        y = -y;
        z = -z;
    }
    void Transform(const ON_Xform& xform);

    ON_3dVector operator-() const { return ON_3dVector(-x, -y, -z); }
    ON_3dVector operator+(const ON_3dVector& v) const {
        return ON_3dVector(x + v.x, y + v.y, z + v.z);
    }
    ON_3dVector operator-(const ON_3dVector& v) const {
        return ON_3dVector(x - v.x, y - v.y, z - v.z);
    }
    ON_3dVector operator*(double d) const { return ON_3dVector(x * d, y * d, z * d); }
    ON_3dVector operator/(double d) const { return *this * (1.0 / d); }
    double operator*(const ON_3dVector& v) const { return x * v.x + y * v.y + z * v.z; }
    ON_3dVector& operator*=(double d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    ON_3dVector& operator+=(const ON_3dVector& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    ON_3dVector& operator-=(const ON_3dVector& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }

    bool operator==(const ON_3dVector& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ON_3dVector& v) const { return !(*this == v); }
};

ON_DECL ON_3dVector operator*(double d, const ON_3dVector& v);
ON_DECL ON_3dPoint operator*(double d, const ON_3dPoint& p);
ON_DECL double ON_DotProduct(const ON_3dVector& a, const ON_3dVector& b);
ON_DECL ON_3dVector ON_CrossProduct(const ON_3dVector& a, const ON_3dVector& b);

// Single precision: what meshes store (12 bytes a vertex).
class ON_CLASS ON_3fPoint {
public:
    float x, y, z;

    ON_3fPoint() : x(0.0f), y(0.0f), z(0.0f) {}
    ON_3fPoint(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    ON_3fPoint(double xx, double yy, double zz) : x((float)xx), y((float)yy), z((float)zz) {}
    ON_3fPoint(const ON_3dPoint& p) : x((float)p.x), y((float)p.y), z((float)p.z) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    void Set(float xx, float yy, float zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    bool IsValid() const;
    double DistanceTo(const ON_3fPoint& p) const;
    void Transform(const ON_Xform& xform);

    ON_3fPoint& operator=(const ON_3dPoint& p) {
        x = (float)p.x;
        y = (float)p.y;
        z = (float)p.z;
        return *this;
    }
    bool operator==(const ON_3fPoint& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const ON_3fPoint& p) const { return !(*this == p); }
};

class ON_CLASS ON_3fVector {
public:
    float x, y, z;

    ON_3fVector() : x(0.0f), y(0.0f), z(0.0f) {}
    ON_3fVector(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    ON_3fVector(double xx, double yy, double zz) : x((float)xx), y((float)yy), z((float)zz) {}
    ON_3fVector(const ON_3dVector& v) : x((float)v.x), y((float)v.y), z((float)v.z) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    double Length() const;
    bool Unitize();
    bool IsValid() const;
    bool operator==(const ON_3fVector& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ON_3fVector& v) const { return !(*this == v); }
};

// Homogeneous point: (w*x, w*y, w*z, w).
class ON_CLASS ON_4dPoint {
public:
    double x, y, z, w;

    ON_4dPoint() : x(0.0), y(0.0), z(0.0), w(1.0) {}
    ON_4dPoint(double xx, double yy, double zz, double ww) : x(xx), y(yy), z(zz), w(ww) {}
    ON_4dPoint(const ON_3dPoint& p) : x(p.x), y(p.y), z(p.z), w(1.0) {}
    ON_4dPoint& operator=(const ON_3dPoint& p) {
        x = p.x;
        y = p.y;
        z = p.z;
        w = 1.0;
        return *this;
    }

    double& operator[](int i) { return (&x)[i]; }
    double operator[](int i) const { return (&x)[i]; }
    bool operator==(const ON_4dPoint& p) const {
        return x == p.x && y == p.y && z == p.z && w == p.w;
    }
    bool operator!=(const ON_4dPoint& p) const { return !(*this == p); }
    // x/w, y/w, z/w; w == 0 gives the unset point.
    ON_3dPoint EuclideanPoint() const;
};

// A closed interval [m_t[0], m_t[1]]; decreasing intervals are allowed.
class ON_CLASS ON_Interval {
public:
    double m_t[2];

    static const ON_Interval EmptyInterval;

    ON_Interval() { m_t[0] = m_t[1] = ON_UNSET_VALUE; }
    ON_Interval(double t0, double t1) {
        m_t[0] = t0;
        m_t[1] = t1;
    }

    double& operator[](int i) { return m_t[i <= 0 ? 0 : 1]; }
    double operator[](int i) const { return m_t[i <= 0 ? 0 : 1]; }
    bool operator==(const ON_Interval& o) const { return m_t[0] == o.m_t[0] && m_t[1] == o.m_t[1]; }
    bool operator!=(const ON_Interval& o) const { return !(*this == o); }

    void Set(double t0, double t1) {
        m_t[0] = t0;
        m_t[1] = t1;
    }
    void Destroy() { m_t[0] = m_t[1] = ON_UNSET_VALUE; }
    double Min() const { return m_t[0] <= m_t[1] ? m_t[0] : m_t[1]; }
    double Max() const { return m_t[0] <= m_t[1] ? m_t[1] : m_t[0]; }
    double Mid() const { return 0.5 * (m_t[0] + m_t[1]); }
    double Length() const { return m_t[1] - m_t[0]; }
    bool IsValid() const { return ON_IsValid(m_t[0]) && ON_IsValid(m_t[1]); }
    bool IsIncreasing() const { return IsValid() && m_t[0] < m_t[1]; }
    bool IsDecreasing() const { return IsValid() && m_t[0] > m_t[1]; }
    bool IsSingleton() const { return IsValid() && m_t[0] == m_t[1]; }
    bool IsEmptySet() const { return !IsValid(); }
    // (1-x)*m_t[0] + x*m_t[1]
    double ParameterAt(double x) const;
    // The x with ParameterAt(x) == t; m_t[0] for a singleton.
    double NormalizedParameterAt(double t) const;
    // Min <= t <= Max (strictly inside when bTestOpenInterval).
    bool Includes(double t, bool bTestOpenInterval = false) const;
    void Reverse() {
        const double t = m_t[0];
        m_t[0] = -m_t[1];
        m_t[1] = -t;
    }
    void Swap() {
        const double t = m_t[0];
        m_t[0] = m_t[1];
        m_t[1] = t;
    }
    bool MakeIncreasing();
    // This becomes its common part with other; false (and empty) if none.
    bool Intersection(const ON_Interval& other);
};

ON_DECL bool ON_PointsAreCoincident(int dim, bool is_rat, const double* pointA,
                                    const double* pointB);
ON_DECL bool ON_PointsAreCoincident(const ON_3dPoint& a, const ON_3dPoint& b);

ON_EXTERN_DECL const ON_3dPoint ON_origin;
ON_EXTERN_DECL const ON_3dPoint ON_UNSET_POINT;
ON_EXTERN_DECL const ON_3dVector ON_xaxis;
ON_EXTERN_DECL const ON_3dVector ON_yaxis;
ON_EXTERN_DECL const ON_3dVector ON_zaxis;

inline ON_3dPoint::ON_3dPoint(const ON_3fPoint& p) : x(p.x), y(p.y), z(p.z) {}
inline ON_3dPoint::ON_3dPoint(const ON_3dVector& v) : x(v.x), y(v.y), z(v.z) {}
inline ON_3dVector::ON_3dVector(const ON_3fVector& v) : x(v.x), y(v.y), z(v.z) {}
inline ON_3dPoint& ON_3dPoint::operator+=(const ON_3dVector& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}
inline ON_3dPoint& ON_3dPoint::operator-=(const ON_3dVector& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}
inline ON_3dPoint ON_3dPoint::operator+(const ON_3dVector& v) const {
    return ON_3dPoint(x + v.x, y + v.y, z + v.z);
}
inline ON_3dPoint ON_3dPoint::operator-(const ON_3dVector& v) const {
    return ON_3dPoint(x - v.x, y - v.y, z - v.z);
}
inline ON_3dVector ON_3dPoint::operator-(const ON_3dPoint& p) const {
    return ON_3dVector(x - p.x, y - p.y, z - p.z);
}
