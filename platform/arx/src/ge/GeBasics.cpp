// Points, vectors and the global tolerance.
#include <cmath>

#include "gegbl.h"
#include "gemat3d.h"
#include "gepnt2d.h"
#include "gepnt3d.h"
#include "gevec2d.h"
#include "gevec3d.h"

const double AcGe::kPi = 3.14159265358979323846;
const double AcGe::kTwoPi = 6.28318530717958647692;
const double AcGe::kHalfPi = 1.57079632679489661923;
const double AcGe::kInfinity = 1.0e300;

AcGeTol AcGeContext::gTol;

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

// --- AcGePoint2d / AcGeVector2d -------------------------------------------

AcGePoint2d AcGePoint2d::operator+(const AcGeVector2d& v) const {
    return AcGePoint2d(x + v.x, y + v.y);
}
AcGePoint2d AcGePoint2d::operator-(const AcGeVector2d& v) const {
    return AcGePoint2d(x - v.x, y - v.y);
}
AcGeVector2d AcGePoint2d::operator-(const AcGePoint2d& p) const {
    return AcGeVector2d(x - p.x, y - p.y);
}
AcGePoint2d& AcGePoint2d::operator+=(const AcGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
}
AcGePoint2d& AcGePoint2d::operator-=(const AcGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
}
double AcGePoint2d::distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
bool AcGePoint2d::isEqualTo(const AcGePoint2d& p, const AcGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

double AcGeVector2d::length() const { return std::hypot(x, y); }
double AcGeVector2d::angle() const {
    double a = std::atan2(y, x);
    return a < 0 ? a + AcGe::kTwoPi : a;
}
AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
    double len = length();
    return len <= tol.equalVector() ? *this : AcGeVector2d(x / len, y / len);
}
bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }
bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

// --- AcGePoint3d ----------------------------------------------------------

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
    AcGePoint3d r;
    return r.setToProduct(m, p);
}

AcGePoint3d& AcGePoint3d::setToProduct(const AcGeMatrix3d& m, const AcGePoint3d& p) {
    const double px = p.x, py = p.y, pz = p.z;
    double w = m.entry[3][0] * px + m.entry[3][1] * py + m.entry[3][2] * pz + m.entry[3][3];
    if (w == 0.0)
        w = 1.0;
    x = (m.entry[0][0] * px + m.entry[0][1] * py + m.entry[0][2] * pz + m.entry[0][3]) / w;
    y = (m.entry[1][0] * px + m.entry[1][1] * py + m.entry[1][2] * pz + m.entry[1][3]) / w;
    z = (m.entry[2][0] * px + m.entry[2][1] * py + m.entry[2][2] * pz + m.entry[2][3]) / w;
    return *this;
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& leftSide) {
    return setToProduct(leftSide, *this);
}
AcGePoint3d AcGePoint3d::operator+(const AcGeVector3d& v) const {
    return AcGePoint3d(x + v.x, y + v.y, z + v.z);
}
AcGePoint3d& AcGePoint3d::operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}
AcGePoint3d AcGePoint3d::operator-(const AcGeVector3d& v) const {
    return AcGePoint3d(x - v.x, y - v.y, z - v.z);
}
AcGePoint3d& AcGePoint3d::operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}
AcGeVector3d AcGePoint3d::operator-(const AcGePoint3d& p) const {
    return AcGeVector3d(x - p.x, y - p.y, z - p.z);
}
AcGeVector3d AcGePoint3d::asVector() const { return AcGeVector3d(x, y, z); }

double AcGePoint3d::distanceTo(const AcGePoint3d& p) const {
    const double dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

// --- AcGeVector3d ---------------------------------------------------------

AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
    AcGeVector3d r;
    return r.setToProduct(m, v);
}

// Vectors take the linear part only: translation does not move them.
AcGeVector3d& AcGeVector3d::setToProduct(const AcGeMatrix3d& m, const AcGeVector3d& v) {
    const double vx = v.x, vy = v.y, vz = v.z;
    x = m.entry[0][0] * vx + m.entry[0][1] * vy + m.entry[0][2] * vz;
    y = m.entry[1][0] * vx + m.entry[1][1] * vy + m.entry[1][2] * vz;
    z = m.entry[2][0] * vx + m.entry[2][1] * vy + m.entry[2][2] * vz;
    return *this;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& leftSide) {
    return setToProduct(leftSide, *this);
}

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& refVec) const {
    double a = angleTo(v);
    if (crossProduct(v).dotProduct(refVec) < 0)
        a = AcGe::kTwoPi - a;
    return a >= AcGe::kTwoPi ? a - AcGe::kTwoPi : a;
}

AcGeVector3d AcGeVector3d::perpVector() const {
    // Arbitrary-axis choice: cross with the axis least parallel to this.
    AcGeVector3d axis = (std::fabs(x) < 1.0 / 64 && std::fabs(y) < 1.0 / 64) ? kYAxis : kZAxis;
    return axis.crossProduct(*this).normal();
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
    double len = length();
    return len <= tol.equalVector() ? *this : AcGeVector3d(x / len, y / len, z / len);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
    *this = normal(tol);
    return *this;
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
    return std::fabs(length() - 1.0) <= tol.equalVector();
}
bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal().crossProduct(v.normal()).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return isParallelTo(v, tol) && dotProduct(v) > 0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal().dotProduct(v.normal())) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}
