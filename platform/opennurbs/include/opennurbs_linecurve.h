#pragma once
#include "opennurbs_curve.h"
#include "opennurbs_line.h"

class ON_CLASS ON_LineCurve : public ON_Curve {
public:
    ON_Line m_line;
    ON_Interval m_t;  // domain
    int m_dim;        // 2 or 3

    ON_LineCurve();  // (0,0,0) to (0,0,0), domain [0, 1]
    // Domain [0, length], or [0, 1] for a line no longer than ON_ZERO_TOLERANCE.
    ON_LineCurve(const ON_3dPoint& a, const ON_3dPoint& b);
    explicit ON_LineCurve(const ON_Line& line);
    ON_LineCurve(const ON_Line& line, double t0, double t1);
    ON_LineCurve(const ON_LineCurve& src) = default;
    ON_LineCurve& operator=(const ON_LineCurve& src) = default;
    ON_LineCurve& operator=(const ON_Line& line);
    virtual ~ON_LineCurve() {}

    static ON_LineCurve* Cast(ON_Object* p);
    static const ON_LineCurve* Cast(const ON_Object* p);
    ON_LineCurve* Duplicate() const { return new ON_LineCurve(*this); }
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
    int Degree() const override { return 1; }
    bool Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                  int* hint = nullptr) const override;
    bool IsClosed() const override { return false; }
    bool Trim(const ON_Interval& domain) override;
    bool Reverse() override;
    int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                    const ON_Interval* subdomain = nullptr) const override;
};
