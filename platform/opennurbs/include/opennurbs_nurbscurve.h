#pragma once
#include "opennurbs_curve.h"

// Non-uniform rational B-spline curve with openNURBS's conventions:
//  - order = degree + 1; cv_count >= order;
//  - KnotCount() = order + cv_count - 2: no superfluous end knots, so a
//    clamped cubic with 4 control points has knots 0,0,0,1,1,1;
//  - the domain is [knot[order-2], knot[cv_count-1]];
//  - a rational curve stores homogeneous control points (w*x, w*y, w*z, w),
//    cv_stride >= dim + 1; a non-rational one stores (x, y, z).
// Every index is checked: out of range reads give null, false or an unset
// value and out of range writes change nothing.
class ON_CLASS ON_NurbsCurve : public ON_Curve {
public:
    ON_NurbsCurve();
    ON_NurbsCurve(int dimension, bool bIsRational, int order, int cv_count);
    ON_NurbsCurve(const ON_NurbsCurve& src);
    ON_NurbsCurve& operator=(const ON_NurbsCurve& src);
    ON_NurbsCurve(ON_NurbsCurve&& src) noexcept;
    ON_NurbsCurve& operator=(ON_NurbsCurve&& src) noexcept;
    virtual ~ON_NurbsCurve();

    static ON_NurbsCurve* Cast(ON_Object* p);
    static const ON_NurbsCurve* Cast(const ON_Object* p);
    ON_NurbsCurve* Duplicate() const { return new ON_NurbsCurve(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }
    ON_Curve* DuplicateCurve() const override { return Duplicate(); }

    // Allocates zeroed control points (weights 1) and zero knots. False for
    // dimension < 1, order < 2 or cv_count < order; the curve is then unchanged.
    bool Create(int dimension, bool bIsRational, int order, int cv_count);
    // Non-rational, the points as control points, knots clamped and uniform
    // with the given spacing: domain [0, (point_count - order + 1) * knot_delta].
    bool CreateClampedUniformNurbs(int dimension, int order, int point_count,
                                   const ON_3dPoint* point, double knot_delta = 1.0);
    // Closed periodic curve over the points: the first order-1 points are
    // repeated at the end, knots uniform and unclamped.
    bool CreatePeriodicUniformNurbs(int dimension, int order, int point_count,
                                    const ON_3dPoint* point, double knot_delta = 1.0);
    void Destroy() override;
    // Dimension, order, counts, capacities, knots non-decreasing with a
    // non-empty first and last span and interior multiplicity <= degree,
    // finite control points and non-zero weights.
    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    unsigned int SizeOf() const override;

    int Dimension() const override { return m_dim; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    int Order() const { return m_order; }
    int Degree() const override { return m_order >= 2 ? m_order - 1 : 0; }
    int CVCount() const { return m_cv_count; }
    int CVSize() const { return m_dim > 0 ? (m_is_rat ? m_dim + 1 : m_dim) : 0; }
    int CVStride() const { return m_cv_stride; }
    // 0 when the order, count or knot storage do not fit together.
    int KnotCount() const;
    bool IsRational() const { return m_is_rat != 0; }
    bool MakeRational();     // weights 1
    bool MakeNonRational();  // false unless every weight is 1 (then it is done)

    // The stored doubles of control point i (homogeneous when rational).
    double* CV(int cv_index) const;
    // Euclidean point: a rational curve gets weight 1 at this point.
    bool SetCV(int cv_index, const ON_3dPoint& point);
    // Homogeneous (w*x, w*y, w*z, w). On a non-rational curve the point is
    // divided by w; false (and the point taken as is) when w is 0.
    bool SetCV(int cv_index, const ON_4dPoint& point);
    bool SetCV(int cv_index, ON::point_style style, const double* point);
    // Euclidean point: divided by the weight; false for weight 0.
    bool GetCV(int cv_index, ON_3dPoint& point) const;
    // Homogeneous point; w = 1 on a non-rational curve.
    bool GetCV(int cv_index, ON_4dPoint& point) const;
    bool GetCV(int cv_index, ON::point_style style, double* point) const;
    // 1.0 for a non-rational curve or an index out of range.
    double Weight(int cv_index) const;
    // Sets the stored weight (the other stored coordinates stay, as in
    // openNURBS). A positive weight makes a non-rational curve rational.
    bool SetWeight(int cv_index, double weight);

    double Knot(int knot_index) const;  // ON_UNSET_VALUE out of range
    bool SetKnot(int knot_index, double knot_value);
    int KnotMultiplicity(int knot_index) const;  // 0 out of range
    const double* Knot() const { return m_knot; }
    bool MakeClampedUniformKnotVector(double delta = 1.0);
    bool MakePeriodicUniformKnotVector(double delta = 1.0);
    bool IsClamped(int end = 2) const;  // 0 start, 1 end, 2 both

    ON_Interval Domain() const override;
    using ON_Curve::SetDomain;
    // Maps the knots linearly onto [t0, t1].
    bool SetDomain(double t0, double t1) override;
    int SpanCount() const override;                 // non-empty spans
    bool GetSpanVector(double* span_vector) const;  // SpanCount() + 1 values
    bool Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                  int* hint = nullptr) const override;

    bool IsClosed() const override;
    bool IsPeriodic() const override;

    // Knot insertion to full multiplicity at the ends of the interval, then
    // the rest is dropped: the shape over the interval is kept exactly.
    bool Trim(const ON_Interval& domain) override;
    bool Reverse() override;
    // Inserts knot_value until its multiplicity is knot_multiplicity (at most
    // the degree); the shape is unchanged. It must lie inside the domain.
    bool InsertKnot(double knot_value, int knot_multiplicity);
    // Raises the degree keeping the shape (the knots become Bezier joints).
    bool IncreaseDegree(int desired_degree);
    bool ClampEnd(int end);  // 0 start, 1 end, 2 both

    int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                    const ON_Interval* subdomain = nullptr) const override;
    bool ReserveCVCapacity(int capacity);    // doubles
    bool ReserveKnotCapacity(int capacity);  // doubles

    int m_dim;
    int m_is_rat;
    int m_order;
    int m_cv_count;
    int m_knot_capacity;
    double* m_knot;
    int m_cv_stride;
    int m_cv_capacity;
    double* m_cv;

private:
    // The control point storage holds m_cv_count points of m_cv_stride.
    bool CVStorageOk() const;
};
