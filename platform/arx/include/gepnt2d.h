#ifndef AC_GEPNT2D_H
#define AC_GEPNT2D_H

#include "gegbl.h"

class AcGeVector2d;

class AcGePoint2d {
public:
    AcGePoint2d() : x(0.0), y(0.0) {}
    AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGePoint2d kOrigin;

    AcGePoint2d operator+(const AcGeVector2d& vec) const;
    AcGePoint2d operator-(const AcGeVector2d& vec) const;
    AcGeVector2d operator-(const AcGePoint2d& pnt) const;
    AcGePoint2d& operator+=(const AcGeVector2d& vec);
    AcGePoint2d& operator-=(const AcGeVector2d& vec);
    AcGePoint2d operator*(double scl) const { return AcGePoint2d(x * scl, y * scl); }

    double distanceTo(const AcGePoint2d& pnt) const;
    bool isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGePoint2d& pnt) const { return isEqualTo(pnt); }
    bool operator!=(const AcGePoint2d& pnt) const { return !isEqualTo(pnt); }

    double operator[](unsigned int i) const { return i == 0 ? x : y; }
    double& operator[](unsigned int i) { return i == 0 ? x : y; }
    AcGePoint2d& set(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }

    double x, y;
};

#endif
