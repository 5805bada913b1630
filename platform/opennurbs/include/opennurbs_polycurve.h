#pragma once
#include "opennurbs_curve.h"

// A chain of curves; segment i runs over [m_t[i], m_t[i+1]], mapped
// linearly onto its own domain. Owns its segments.
class ON_CLASS ON_PolyCurve : public ON_Curve {
public:
    ON_PolyCurve() {}
    ON_PolyCurve(const ON_PolyCurve& src);  // copies the segments
    ON_PolyCurve& operator=(const ON_PolyCurve& src);
    virtual ~ON_PolyCurve() {}

    static ON_PolyCurve* Cast(ON_Object* p);
    static const ON_PolyCurve* Cast(const ON_Object* p);
    ON_PolyCurve* Duplicate() const { return new ON_PolyCurve(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }
    ON_Curve* DuplicateCurve() const override { return Duplicate(); }

    void Destroy() override;
    // At least one segment, each valid, parameters increasing.
    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    int Dimension() const override;
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    // Takes ownership of curve: the poly curve deletes it. The new segment's
    // parameter interval follows on with the length of its own domain. False
    // (ownership not taken) for null, for this curve itself, or for a curve
    // already in the chain.
    bool Append(ON_Curve* curve);
    bool Prepend(ON_Curve* curve);
    int Count() const { return m_segment.Count(); }
    int SegmentCount() const { return m_segment.Count(); }
    ON_Curve* SegmentCurve(int segment_index) const;  // null out of range
    ON_Curve* operator[](int segment_index) const { return SegmentCurve(segment_index); }
    ON_Interval SegmentDomain(int segment_index) const;
    ON_Curve* FirstSegmentCurve() const { return SegmentCurve(0); }
    ON_Curve* LastSegmentCurve() const { return SegmentCurve(Count() - 1); }
    const ON_CurveArray& SegmentCurves() const { return m_segment; }
    const ON_SimpleArray<double>& SegmentParameters() const { return m_t; }

    ON_Interval Domain() const override;
    using ON_Curve::SetDomain;
    bool SetDomain(double t0, double t1) override;
    int SpanCount() const override;
    int Degree() const override;  // the highest of the segments
    bool Evaluate(double t, int der_count, int v_stride, double* v, int side = 0,
                  int* hint = nullptr) const override;
    bool Trim(const ON_Interval& domain) override;
    bool Reverse() override;
    // One NURBS curve of the highest segment degree, exact, C0 at the joints.
    int GetNurbForm(ON_NurbsCurve& nurbs_curve, double tolerance = 0.0,
                    const ON_Interval* subdomain = nullptr) const override;

private:
    int SegmentIndex(double t, int side) const;

    ON_CurveArray m_segment;
    ON_SimpleArray<double> m_t;
};
