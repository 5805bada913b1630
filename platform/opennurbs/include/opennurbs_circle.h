#pragma once
#include "opennurbs_plane.h"

class ON_NurbsCurve;

// A circle in its plane: centre = plane.origin, normal = plane.zaxis,
// parameter t is the angle from plane.xaxis towards plane.yaxis.
class ON_CLASS ON_Circle {
public:
    ON_Plane plane;
    double radius;

    ON_Circle();  // unit circle in the world xy plane
    ON_Circle(const ON_Plane& plane, double radius);
    ON_Circle(const ON_3dPoint& center, double radius);  // world xy orientation
    // The plane moved so that its origin is center.
    ON_Circle(const ON_Plane& plane, const ON_3dPoint& center, double radius);
    ON_Circle(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);  // through 3 points

    bool Create(const ON_Plane& plane, double radius);
    bool Create(const ON_3dPoint& center, double radius);
    bool Create(const ON_Plane& plane, const ON_3dPoint& center, double radius);
    bool Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);

    // Valid plane and a radius above ON_ZERO_TOLERANCE.
    bool IsValid() const;

    const ON_3dPoint& Center() const { return plane.origin; }
    const ON_3dVector& Normal() const { return plane.zaxis; }
    const ON_Plane& Plane() const { return plane; }
    double Radius() const { return radius; }
    double Diameter() const { return 2.0 * radius; }
    double Circumference() const;

    ON_3dPoint PointAt(double t) const;
    ON_3dVector DerivativeAt(int d, double t) const;
    ON_3dVector TangentAt(double t) const;
    // Closest point and its angle in [0, 2pi); false for the centre itself.
    bool ClosestPointTo(const ON_3dPoint& p, double* t) const;
    ON_3dPoint ClosestPointTo(const ON_3dPoint& p) const;
    ON_BoundingBox BoundingBox() const;

    // Similarities only; other transforms leave the circle unchanged and fail.
    bool Transform(const ON_Xform& xform);
    bool Translate(const ON_3dVector& delta);
    bool Rotate(double angle, const ON_3dVector& axis, const ON_3dPoint& center);
    bool Reverse();  // runs the other way round

    // The exact rational quadratic form: 9 control points, domain [0, 2pi].
    // Returns 2 (the parameterisation differs from the angle), 0 if invalid.
    int GetNurbForm(ON_NurbsCurve& nurbs_curve) const;
};
