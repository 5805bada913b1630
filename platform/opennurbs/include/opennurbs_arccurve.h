#pragma once
#include "opennurbs_arc.h"
#include "opennurbs_curve.h"

// An arc whose domain maps linearly onto its angle interval.
class ON_CLASS ON_ArcCurve : public ON_Curve {
public:
    ON_Arc m_arc;
    ON_Interval m_t;  // domain
    int m_dim;        // 2 or 3

    ON_ArcCurve();  // the unit circle, domain [0, 2pi]
    // Domain [0, arc length] (or [0, 1] for a zero length).
    explicit ON_ArcCurve(const ON_Arc& arc);
    explicit ON_ArcCurve(const ON_Circle& circle);
    ON_ArcCurve(const ON_Arc& arc, double t0, double t1);
    ON_ArcCurve(const ON_Circle& circle, double t0, double t1);
    ON_ArcCurve(const ON_ArcCurve& src) = default;
    ON_ArcCurve& operator=(const ON_ArcCurve& src) = default;
    ON_ArcCurve& operator=(const ON_Arc& arc);
    ON_ArcCurve& operator=(const ON_Circle& circle);
    virtual ~ON_ArcCurve() {}

    static ON_ArcCurve* Cast(ON_Object* p);
    static const ON_ArcCurve* Cast(const ON_Object* p);
    ON_ArcCurve* Duplicate() const { return new ON_ArcCurve(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }
    ON_Curve* DuplicateCurve() const override { return Duplicate(); }

    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    int Dimension() const override { return m_dim; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    ON_Interval Domain() const override { return m_t; }
    using ON_Curve::SetDomain;
    bool SetDomain(double t0, double t1) override;
    int SpanCount() const override { return 1; }
    int Degree() const override { return 2; }
    bool Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                  int* hint = nullptr) const override;
    bool IsCircle() const { return m_arc.IsCircle(); }
    bool IsClosed() const override { return m_arc.IsCircle(); }
    bool IsPeriodic() const override { return m_arc.IsCircle(); }
    bool Trim(const ON_Interval& domain) override;
    bool Reverse() override;
    int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                    const ON_Interval* subdomain = nullptr) const override;

    double Radius() const { return m_arc.Radius(); }
    double AngleRadians() const { return m_arc.AngleRadians(); }
};
