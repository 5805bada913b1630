#pragma once
#include "opennurbs_circle.h"

// plane.origin + cos(t)*radius[0]*plane.xaxis + sin(t)*radius[1]*plane.yaxis
class ON_CLASS ON_Ellipse {
public:
    ON_Plane plane;
    double radius[2];

    ON_Ellipse();  // radii 0: not valid
    ON_Ellipse(const ON_Plane& plane, double rx, double ry);
    explicit ON_Ellipse(const ON_Circle& circle);
    ON_Ellipse& operator=(const ON_Circle& circle);

    bool Create(const ON_Plane& plane, double rx, double ry);
    bool Create(const ON_Circle& circle);
    // Valid plane and both radii above ON_ZERO_TOLERANCE.
    bool IsValid() const;
    bool IsCircle() const;

    const ON_3dPoint& Center() const { return plane.origin; }
    const ON_3dVector& Normal() const { return plane.zaxis; }
    const ON_Plane& Plane() const { return plane; }
    double Radius(int i) const { return radius[i <= 0 ? 0 : 1]; }
    ON_3dPoint PointAt(double t) const;
    ON_3dVector DerivativeAt(int d, double t) const;
    ON_BoundingBox BoundingBox() const;
    bool Transform(const ON_Xform& xform);

    // The exact rational quadratic form: 9 control points on the bounding
    // rectangle, weights 1 at the axis ends and 1/sqrt(2) at the corners,
    // knots 0,0,pi/2,pi/2,pi,pi,3pi/2,3pi/2,2pi,2pi. The NURBS parameter meets
    // the ellipse parameter at multiples of pi/2 only. Returns 2, or 0 when
    // the ellipse is not valid (the curve is then left as it was).
    int GetNurbForm(ON_NurbsCurve& nurbs_curve) const;
    // The parameter of GetNurbForm's curve at the point PointAt(ellipse_param)
    // and back; ellipse parameters are taken modulo 2pi, [0, 2pi] maps onto
    // the NURBS domain [0, 2pi].
    bool GetNurbFormParameterFromEllipseParameter(double ellipse_param, double* nurbs_param) const;
    bool GetEllipseParameterFromNurbFormParameter(double nurbs_param, double* ellipse_param) const;
};
