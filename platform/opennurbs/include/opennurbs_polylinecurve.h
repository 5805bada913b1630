#pragma once
#include "opennurbs_curve.h"
#include "opennurbs_polyline.h"

// A polyline whose point i sits at parameter m_t[i].
class ON_CLASS ON_PolylineCurve : public ON_Curve {
public:
    ON_Polyline m_pline;
    ON_SimpleArray<double> m_t;  // one parameter a point, increasing
    int m_dim;                   // 2 or 3

    ON_PolylineCurve();
    // Parameters 0, 1, 2, ...
    explicit ON_PolylineCurve(const ON_3dPointArray& points);
    ON_PolylineCurve(const ON_PolylineCurve& src) = default;
    ON_PolylineCurve& operator=(const ON_PolylineCurve& src) = default;
    ON_PolylineCurve& operator=(const ON_3dPointArray& points);
    virtual ~ON_PolylineCurve() {}

    static ON_PolylineCurve* Cast(ON_Object* p);
    static const ON_PolylineCurve* Cast(const ON_Object* p);
    ON_PolylineCurve* Duplicate() const { return new ON_PolylineCurve(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }
    ON_Curve* DuplicateCurve() const override { return Duplicate(); }

    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    int Dimension() const override { return m_dim; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    int PointCount() const { return m_pline.PointCount(); }
    ON_3dPoint Point(int i) const;    // the unset point out of range
    double ParameterAt(int i) const;  // ON_UNSET_VALUE out of range

    ON_Interval Domain() const override;
    using ON_Curve::SetDomain;
    bool SetDomain(double t0, double t1) override;
    int SpanCount() const override { return m_pline.SegmentCount(); }
    int Degree() const override { return 1; }
    bool Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                  int* hint = nullptr) const override;
    bool IsClosed() const override { return m_pline.IsClosed(0.0); }
    bool Trim(const ON_Interval& domain) override;
    bool Reverse() override;
    int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                    const ON_Interval* subdomain = nullptr) const override;
};
