#pragma once
#include "opennurbs_line.h"

// a*x + b*y + c*z + d = 0 with (a, b, c) the unit normal.
class ON_CLASS ON_PlaneEquation {
public:
    double x, y, z, d;

    ON_PlaneEquation() : x(0.0), y(0.0), z(0.0), d(0.0) {}
    bool Create(const ON_3dPoint& p, const ON_3dVector& normal);
    bool IsValid() const;
    // Signed distance when the normal is a unit vector.
    double ValueAt(const ON_3dPoint& p) const { return x * p.x + y * p.y + z * p.z + d; }
};

// An origin with a right-handed orthonormal frame; zaxis is the normal.
class ON_CLASS ON_Plane {
public:
    ON_3dPoint origin;
    ON_3dVector xaxis;
    ON_3dVector yaxis;
    ON_3dVector zaxis;
    ON_PlaneEquation plane_equation;

    static const ON_Plane World_xy;
    static const ON_Plane World_yz;
    static const ON_Plane World_zx;

    ON_Plane();  // the world xy plane
    // The x axis is chosen from the normal alone: ON_3dVector::PerpendicularTo.
    ON_Plane(const ON_3dPoint& origin, const ON_3dVector& normal);
    // x along x_dir; y is y_dir made perpendicular to x.
    ON_Plane(const ON_3dPoint& origin, const ON_3dVector& x_dir, const ON_3dVector& y_dir);
    // Through three points: origin P, x towards Q, R on the positive y side.
    ON_Plane(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);

    bool operator==(const ON_Plane& p) const;
    bool operator!=(const ON_Plane& p) const { return !(*this == p); }

    bool CreateFromNormal(const ON_3dPoint& origin, const ON_3dVector& normal);
    bool CreateFromFrame(const ON_3dPoint& origin, const ON_3dVector& x_dir,
                         const ON_3dVector& y_dir);
    bool CreateFromPoints(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);
    bool UpdateEquation();
    // Valid origin, unit axes, orthogonal, right-handed, equation in step.
    bool IsValid() const;

    const ON_3dPoint& Origin() const { return origin; }
    const ON_3dVector& Xaxis() const { return xaxis; }
    const ON_3dVector& Yaxis() const { return yaxis; }
    const ON_3dVector& Normal() const { return zaxis; }
    void SetOrigin(const ON_3dPoint& p);

    // origin + s*xaxis + t*yaxis (+ c*zaxis)
    ON_3dPoint PointAt(double s, double t) const;
    ON_3dPoint PointAt(double s, double t, double c) const;
    bool ClosestPointTo(const ON_3dPoint& p, double* s, double* t) const;
    ON_3dPoint ClosestPointTo(const ON_3dPoint& p) const;
    double DistanceTo(const ON_3dPoint& p) const;  // signed, along the normal

    // Moves the frame; false (unchanged) when the image is not a plane frame.
    bool Transform(const ON_Xform& xform);
    bool Flip();  // swaps x and y, reverses z
};

ON_EXTERN_DECL const ON_Plane ON_xy_plane;
ON_EXTERN_DECL const ON_Plane ON_yz_plane;
ON_EXTERN_DECL const ON_Plane ON_zx_plane;
