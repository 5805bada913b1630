#pragma once
#include "opennurbs_array.h"
#include "opennurbs_geometry.h"

class ON_NurbsCurve;

// Parametric curve over an increasing domain.
class ON_CLASS ON_Curve : public ON_Geometry {
public:
    ON_Curve() {}
    ON_Curve(const ON_Curve& src) : ON_Geometry(src) {}
    ON_Curve& operator=(const ON_Curve& src) {
        ON_Geometry::operator=(src);
        return *this;
    }
    virtual ~ON_Curve() {}

    static ON_Curve* Cast(ON_Object* p);
    static const ON_Curve* Cast(const ON_Object* p);

    ON::object_type ObjectType() const override { return ON::curve_object; }
    virtual ON_Curve* DuplicateCurve() const = 0;

    virtual ON_Interval Domain() const = 0;
    bool GetDomain(double* t0, double* t1) const;
    virtual bool SetDomain(double t0, double t1) = 0;
    bool SetDomain(ON_Interval domain) { return SetDomain(domain[0], domain[1]); }
    virtual int SpanCount() const = 0;
    virtual int Degree() const = 0;

    // v receives the point and der_count derivatives, each v_stride apart.
    // side < 0 evaluates from below at a break point, > 0 from above.
    // False when the curve is not valid or der_count is beyond what the
    // class evaluates.
    virtual bool Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                          int* hint = nullptr) const = 0;

    ON_3dPoint PointAt(double t) const;  // the unset point on failure
    ON_3dPoint PointAtStart() const;
    ON_3dPoint PointAtEnd() const;
    ON_3dVector DerivativeAt(double t) const;
    ON_3dVector TangentAt(double t) const;
    bool EvPoint(double t, ON_3dPoint& point, int side = 0, int* hint = nullptr) const;
    bool Ev1Der(double t, ON_3dPoint& point, ON_3dVector& derivative, int side = 0,
                int* hint = nullptr) const;

    // Ends coincide and the points at 1/3 and 2/3 of the domain do not.
    virtual bool IsClosed() const;
    virtual bool IsPeriodic() const { return false; }

    // Keeps the part over the given subinterval of the domain.
    virtual bool Trim(const ON_Interval& domain) = 0;
    virtual bool Reverse() = 0;

    // 0: no NURBS form; 1: same parameterisation; 2: same locus, other
    // parameterisation. subdomain, when given, trims the result.
    virtual int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                            const ON_Interval* subdomain = nullptr) const = 0;
    virtual int HasNurbForm() const { return 1; }
    ON_NurbsCurve* NurbsCurve(ON_NurbsCurve* nurbs_curve = nullptr, double tolerance = 0.0,
                              const ON_Interval* subdomain = nullptr) const;
};

// Owns its curves: deletes them on destruction, copies them with
// DuplicateCurve.
class ON_CLASS ON_CurveArray : public ON_SimpleArray<ON_Curve*> {
public:
    ON_CurveArray() {}
    explicit ON_CurveArray(int initial_capacity) : ON_SimpleArray<ON_Curve*>(initial_capacity) {}
    ON_CurveArray(const ON_CurveArray& src);
    ON_CurveArray& operator=(const ON_CurveArray& src);
    ~ON_CurveArray();
    void Destroy();  // deletes every curve and empties the array
};
