#pragma once
#include "opennurbs_circle.h"

// A circle with an increasing angle interval of length at most 2pi.
class ON_CLASS ON_Arc : public ON_Circle {
public:
    ON_Interval m_angle;  // radians

    ON_Arc();  // the full unit circle in the world xy plane
    ON_Arc(const ON_Circle& circle, double angle_radians);
    ON_Arc(const ON_Circle& circle, ON_Interval angle_interval_radians);
    ON_Arc(const ON_Plane& plane, double radius, double angle_radians);
    ON_Arc(const ON_3dPoint& center, double radius, double angle_radians);
    ON_Arc(const ON_Plane& plane, const ON_3dPoint& center, double radius, double angle_radians);
    // Start P, through Q, end R.
    ON_Arc(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);

    ON_Arc& operator=(const ON_Circle& circle);  // the full circle

    bool Create(const ON_Circle& circle, double angle_radians);
    bool Create(const ON_Circle& circle, ON_Interval angle_interval_radians);
    bool Create(const ON_Plane& plane, double radius, double angle_radians);
    bool Create(const ON_3dPoint& center, double radius, double angle_radians);
    bool Create(const ON_Plane& plane, const ON_3dPoint& center, double radius,
                double angle_radians);
    bool Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R);
    // Start P with unit-free tangent T, ending at Q.
    bool Create(const ON_3dPoint& P, const ON_3dVector& T, const ON_3dPoint& Q);

    bool IsValid() const;
    // The interval spans a full turn (within ON_ZERO_TOLERANCE).
    bool IsCircle() const;

    double AngleRadians() const { return m_angle[1] - m_angle[0]; }
    double AngleDegrees() const;
    ON_Interval Domain() const { return m_angle; }
    ON_Interval DomainRadians() const { return m_angle; }
    ON_Interval DomainDegrees() const;
    bool SetAngleRadians(double angle_radians);
    bool SetAngleIntervalRadians(ON_Interval angle_radians);
    bool SetAngleDegrees(double angle_degrees);
    bool Trim(ON_Interval angle_interval_radians);

    ON_3dPoint StartPoint() const { return PointAt(m_angle[0]); }
    ON_3dPoint MidPoint() const { return PointAt(m_angle.Mid()); }
    ON_3dPoint EndPoint() const { return PointAt(m_angle[1]); }
    double Length() const { return fabs(AngleRadians() * radius); }
    // Closest point of the arc and its angle within m_angle.
    bool ClosestPointTo(const ON_3dPoint& p, double* t) const;
    ON_3dPoint ClosestPointTo(const ON_3dPoint& p) const;
    ON_BoundingBox BoundingBox() const;

    bool Reverse();

    // Rational quadratic, 1, 2 or 4 spans, domain = m_angle. Returns 2 or 0.
    int GetNurbForm(ON_NurbsCurve& nurbs_curve) const;
    // The parameter of GetNurbForm's curve at PointAt(radians) and back, for
    // angles within m_angle.
    bool GetNurbFormParameterFromRadian(double radians, double* nurbs_param) const;
    bool GetRadianFromNurbFormParameter(double nurbs_param, double* radians) const;
};
