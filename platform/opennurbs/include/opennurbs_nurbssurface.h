#pragma once
#include "opennurbs_surface.h"

// Tensor-product NURBS surface, the knot and control point conventions of
// ON_NurbsCurve in each direction. Control point (i, j) sits at
// m_cv + i*m_cv_stride[0] + j*m_cv_stride[1].
class ON_CLASS ON_NurbsSurface : public ON_Surface {
public:
    ON_NurbsSurface();
    ON_NurbsSurface(int dimension, bool bIsRational, int order0, int order1, int cv_count0,
                    int cv_count1);
    ON_NurbsSurface(const ON_NurbsSurface& src);
    ON_NurbsSurface& operator=(const ON_NurbsSurface& src);
    ON_NurbsSurface(ON_NurbsSurface&& src) noexcept;
    ON_NurbsSurface& operator=(ON_NurbsSurface&& src) noexcept;
    virtual ~ON_NurbsSurface();

    static ON_NurbsSurface* Cast(ON_Object* p);
    static const ON_NurbsSurface* Cast(const ON_Object* p);
    ON_NurbsSurface* Duplicate() const { return new ON_NurbsSurface(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }

    // Zeroed control points (weights 1), zero knots. False for bad sizes;
    // the surface is then unchanged.
    bool Create(int dimension, bool bIsRational, int order0, int order1, int cv_count0,
                int cv_count1);
    void Destroy() override;
    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    unsigned int SizeOf() const override;
    int Dimension() const override { return m_dim; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    int Order(int dir) const;
    int Degree(int dir) const override;
    int CVCount(int dir) const;
    int CVCount() const;  // both directions
    int CVSize() const { return m_dim > 0 ? (m_is_rat ? m_dim + 1 : m_dim) : 0; }
    int KnotCount(int dir) const;
    bool IsRational() const { return m_is_rat != 0; }
    bool MakeRational();
    bool MakeNonRational();

    double* CV(int i, int j) const;  // null out of range
    bool SetCV(int i, int j, const ON_3dPoint& point);
    bool SetCV(int i, int j, const ON_4dPoint& point);
    bool GetCV(int i, int j, ON_3dPoint& point) const;
    bool GetCV(int i, int j, ON_4dPoint& point) const;
    double Weight(int i, int j) const;
    bool SetWeight(int i, int j, double weight);

    double Knot(int dir, int knot_index) const;  // ON_UNSET_VALUE out of range
    bool SetKnot(int dir, int knot_index, double knot_value);
    const double* Knot(int dir) const;
    bool MakeClampedUniformKnotVector(int dir, double delta = 1.0);
    bool IsClamped(int dir, int end = 2) const;

    ON_Interval Domain(int dir) const override;
    bool SetDomain(int dir, double t0, double t1);
    int SpanCount(int dir) const override;
    bool Evaluate(double s, double t, int der_count, int v_stride, double* v, int side = 0,
                  int* hint = nullptr) const override;
    int GetNurbForm(ON_NurbsSurface& nurbs_surface, double tolerance = 0.0) const override;

    int m_dim;
    int m_is_rat;
    int m_order[2];
    int m_cv_count[2];
    int m_knot_capacity[2];
    double* m_knot[2];
    int m_cv_stride[2];
    int m_cv_capacity;
    double* m_cv;
};
