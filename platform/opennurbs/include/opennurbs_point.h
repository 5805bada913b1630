#pragma once
#include "opennurbs_defines.h"

class ON_Xform;
class ON_3dVector;
class ON_3fPoint;
class ON_3fVector;

class ON_CLASS ON_2dPoint
{
public:
  double x, y;
  ON_2dPoint() : x(0.0), y(0.0) {}
  ON_2dPoint(double xx, double yy) : x(xx), y(yy) {}
  bool operator==(const ON_2dPoint& p) const { return x == p.x && y == p.y; }
  bool operator!=(const ON_2dPoint& p) const { return !(*this == p); }
  double& operator[](int i) { return i ? y : x; }
  double operator[](int i) const { return i ? y : x; }
};

class ON_CLASS ON_3dPoint
{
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

  void Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; }
  bool IsValid() const;
  double DistanceTo(const ON_3dPoint& p) const;
  void Transform(const ON_Xform& xform);

  ON_3dPoint& operator+=(const ON_3dVector& v);
  ON_3dPoint& operator-=(const ON_3dVector& v);
  ON_3dPoint& operator*=(double d) { x *= d; y *= d; z *= d; return *this; }
  ON_3dPoint& operator/=(double d) { return *this *= (1.0 / d); }

  ON_3dPoint operator+(const ON_3dVector& v) const;
  ON_3dPoint operator-(const ON_3dVector& v) const;
  ON_3dPoint operator+(const ON_3dPoint& p) const { return ON_3dPoint(x + p.x, y + p.y, z + p.z); }
  ON_3dVector operator-(const ON_3dPoint& p) const;
  ON_3dPoint operator*(double d) const { return ON_3dPoint(x * d, y * d, z * d); }
  ON_3dPoint operator/(double d) const { return *this * (1.0 / d); }

  bool operator==(const ON_3dPoint& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const ON_3dPoint& p) const { return !(*this == p); }
};

class ON_CLASS ON_3dVector
{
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

  void Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; }
  bool IsValid() const;
  double Length() const;
  double LengthSquared() const { return x * x + y * y + z * z; }
  bool Unitize();
  bool IsTiny(double tiny_tol = ON_ZERO_TOLERANCE) const;
  bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }
  void Reverse() { x = -x; y = -y; z = -z; }
  void Transform(const ON_Xform& xform);

  ON_3dVector operator-() const { return ON_3dVector(-x, -y, -z); }
  ON_3dVector operator+(const ON_3dVector& v) const { return ON_3dVector(x + v.x, y + v.y, z + v.z); }
  ON_3dVector operator-(const ON_3dVector& v) const { return ON_3dVector(x - v.x, y - v.y, z - v.z); }
  ON_3dVector operator*(double d) const { return ON_3dVector(x * d, y * d, z * d); }
  ON_3dVector operator/(double d) const { return *this * (1.0 / d); }
  double operator*(const ON_3dVector& v) const { return x * v.x + y * v.y + z * v.z; }
  ON_3dVector& operator*=(double d) { x *= d; y *= d; z *= d; return *this; }
  ON_3dVector& operator+=(const ON_3dVector& v) { x += v.x; y += v.y; z += v.z; return *this; }
  ON_3dVector& operator-=(const ON_3dVector& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }

  bool operator==(const ON_3dVector& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const ON_3dVector& v) const { return !(*this == v); }
};

ON_DECL ON_3dVector operator*(double d, const ON_3dVector& v);
ON_DECL ON_3dPoint operator*(double d, const ON_3dPoint& p);
ON_DECL double ON_DotProduct(const ON_3dVector& a, const ON_3dVector& b);
ON_DECL ON_3dVector ON_CrossProduct(const ON_3dVector& a, const ON_3dVector& b);

// Single precision: what meshes store (12 bytes a vertex).
class ON_CLASS ON_3fPoint
{
public:
  float x, y, z;

  ON_3fPoint() : x(0.0f), y(0.0f), z(0.0f) {}
  ON_3fPoint(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  ON_3fPoint(double xx, double yy, double zz) : x((float)xx), y((float)yy), z((float)zz) {}
  ON_3fPoint(const ON_3dPoint& p) : x((float)p.x), y((float)p.y), z((float)p.z) {}

  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }

  void Set(float xx, float yy, float zz) { x = xx; y = yy; z = zz; }
  bool IsValid() const;
  double DistanceTo(const ON_3fPoint& p) const;
  void Transform(const ON_Xform& xform);

  ON_3fPoint& operator=(const ON_3dPoint& p) { x = (float)p.x; y = (float)p.y; z = (float)p.z; return *this; }
  bool operator==(const ON_3fPoint& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const ON_3fPoint& p) const { return !(*this == p); }
};

class ON_CLASS ON_3fVector
{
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

ON_EXTERN_DECL const ON_3dPoint ON_origin;
ON_EXTERN_DECL const ON_3dPoint ON_UNSET_POINT;
ON_EXTERN_DECL const ON_3dVector ON_xaxis;
ON_EXTERN_DECL const ON_3dVector ON_yaxis;
ON_EXTERN_DECL const ON_3dVector ON_zaxis;

inline ON_3dPoint::ON_3dPoint(const ON_3fPoint& p) : x(p.x), y(p.y), z(p.z) {}
inline ON_3dPoint::ON_3dPoint(const ON_3dVector& v) : x(v.x), y(v.y), z(v.z) {}
inline ON_3dVector::ON_3dVector(const ON_3fVector& v) : x(v.x), y(v.y), z(v.z) {}
inline ON_3dPoint& ON_3dPoint::operator+=(const ON_3dVector& v) { x += v.x; y += v.y; z += v.z; return *this; }
inline ON_3dPoint& ON_3dPoint::operator-=(const ON_3dVector& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
inline ON_3dPoint ON_3dPoint::operator+(const ON_3dVector& v) const { return ON_3dPoint(x + v.x, y + v.y, z + v.z); }
inline ON_3dPoint ON_3dPoint::operator-(const ON_3dVector& v) const { return ON_3dPoint(x - v.x, y - v.y, z - v.z); }
inline ON_3dVector ON_3dPoint::operator-(const ON_3dPoint& p) const { return ON_3dVector(x - p.x, y - p.y, z - p.z); }
