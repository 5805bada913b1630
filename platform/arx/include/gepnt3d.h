#ifndef AC_GEPNT3D_H
#define AC_GEPNT3D_H

#include "gegbl.h"

class AcGeVector3d;
class AcGeMatrix3d;

class AcGePoint3d {
public:
    AcGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGePoint3d kOrigin;

    friend AcGePoint3d operator*(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
    AcGePoint3d& setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
    AcGePoint3d& transformBy(const AcGeMatrix3d& leftSide);

    AcGePoint3d operator*(double scl) const { return AcGePoint3d(x * scl, y * scl, z * scl); }
    AcGePoint3d& operator*=(double scl) {
        x *= scl;
        y *= scl;
        z *= scl;
        return *this;
    }
    AcGePoint3d operator/(double scl) const { return AcGePoint3d(x / scl, y / scl, z / scl); }
    AcGePoint3d& operator/=(double scl) {
        x /= scl;
        y /= scl;
        z /= scl;
        return *this;
    }

    AcGePoint3d operator+(const AcGeVector3d& vec) const;
    AcGePoint3d& operator+=(const AcGeVector3d& vec);
    AcGePoint3d operator-(const AcGeVector3d& vec) const;
    AcGePoint3d& operator-=(const AcGeVector3d& vec);
    AcGeVector3d operator-(const AcGePoint3d& pnt) const;
    AcGeVector3d asVector() const;

    double distanceTo(const AcGePoint3d& pnt) const;

    // Equal when the distance is within tol.equalPoint().
    bool isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGePoint3d& pnt) const { return isEqualTo(pnt); }
    bool operator!=(const AcGePoint3d& pnt) const { return !isEqualTo(pnt); }

    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    AcGePoint3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }

    double x, y, z;
};

#endif
