#include "opennurbs_nurbscurve.h"
#include "opennurbs_curve_params.h"
#include "opennurbs_polycurve.h"

#include <vector>

ON_PolyCurve* ON_PolyCurve::Cast(ON_Object* p) { return dynamic_cast<ON_PolyCurve*>(p); }

const ON_PolyCurve* ON_PolyCurve::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_PolyCurve*>(p);
}

ON_PolyCurve::ON_PolyCurve(const ON_PolyCurve& src)
    : ON_Curve(src), m_segment(src.m_segment), m_t(src.m_t) {}

ON_PolyCurve& ON_PolyCurve::operator=(const ON_PolyCurve& src) {
    if (this != &src) {
        ON_Curve::operator=(src);
        m_segment = src.m_segment;
        m_t = src.m_t;
    }
    return *this;
}

void ON_PolyCurve::Destroy() {
    m_segment.Destroy();
    m_t.SetCount(0);
}

bool ON_PolyCurve::IsValid(ON_TextLog*) const {
    const int n = m_segment.Count();
    if (n < 1 || m_t.Count() != n + 1)
        return false;
    for (int i = 0; i < n; i++) {
        if (!m_segment[i] || !m_segment[i]->IsValid())
            return false;
        if (!(m_t[i] < m_t[i + 1]))
            return false;
    }
    return true;
}

int ON_PolyCurve::Dimension() const {
    return m_segment.Count() > 0 && m_segment[0] ? m_segment[0]->Dimension() : 0;
}

bool ON_PolyCurve::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    bool rc = false;
    for (int i = 0; i < m_segment.Count(); i++)
        if (m_segment[i] && m_segment[i]->GetBBox(boxmin, boxmax, bGrowBox || rc))
            rc = true;
    return rc;
}

bool ON_PolyCurve::Transform(const ON_Xform& xform) {
    bool rc = true;
    for (int i = 0; i < m_segment.Count(); i++)
        if (m_segment[i] && !m_segment[i]->Transform(xform))
            rc = false;
    return rc;
}

// A segment may join once and not be the poly curve itself; d is its domain,
// [0,1] for one that has none.
static bool AcceptSegment(const ON_PolyCurve& pc, const ON_Curve* c, ON_Interval& d) {
    if (!c || c == &pc)
        return false;
    for (int i = 0; i < pc.Count(); i++)
        if (pc.SegmentCurve(i) == c)
            return false;
    d = c->Domain();
    if (!d.IsIncreasing())
        d.Set(0.0, 1.0);
    return true;
}

bool ON_PolyCurve::Append(ON_Curve* c) {
    ON_Interval d;
    if (!AcceptSegment(*this, c, d))
        return false;
    if (m_t.Count() == 0) {
        m_t.Append(d[0]);
        m_t.Append(d[1]);
    } else
        m_t.Append(m_t[m_t.Count() - 1] + d.Length());
    m_segment.Append(c);
    return true;
}

bool ON_PolyCurve::Prepend(ON_Curve* c) {
    ON_Interval d;
    if (!AcceptSegment(*this, c, d))
        return false;
    if (m_t.Count() == 0) {
        m_t.Append(d[0]);
        m_t.Append(d[1]);
    } else
        m_t.Insert(0, m_t[0] - d.Length());
    m_segment.Insert(0, c);
    return true;
}

ON_Curve* ON_PolyCurve::SegmentCurve(int i) const {
    if (i < 0 || i >= m_segment.Count())
        return nullptr;
    return m_segment[i];
}

ON_Interval ON_PolyCurve::SegmentDomain(int i) const {
    if (i < 0 || i >= m_segment.Count() || i + 1 >= m_t.Count())
        return ON_Interval();
    return ON_Interval(m_t[i], m_t[i + 1]);
}

ON_Interval ON_PolyCurve::Domain() const {
    if (m_t.Count() < 2)
        return ON_Interval();
    return ON_Interval(m_t[0], m_t[m_t.Count() - 1]);
}

bool ON_PolyCurve::SetDomain(double t0, double t1) {
    return on_curves::RescaleParameters(m_t, Domain(), t0, t1);
}

int ON_PolyCurve::SpanCount() const {
    int n = 0;
    for (int i = 0; i < m_segment.Count(); i++)
        if (m_segment[i])
            n += m_segment[i]->SpanCount();
    return n;
}

int ON_PolyCurve::Degree() const {
    int d = 0;
    for (int i = 0; i < m_segment.Count(); i++)
        if (m_segment[i] && m_segment[i]->Degree() > d)
            d = m_segment[i]->Degree();
    return d;
}

int ON_PolyCurve::SegmentIndex(double t, int side) const {
    const int n = m_segment.Count();
    if (n < 1 || m_t.Count() != n + 1)
        return -1;
    int lo = 0, hi = n;
    while (hi - lo > 1) {
        const int m = lo + (hi - lo) / 2;
        if (m_t[m] <= t)
            lo = m;
        else
            hi = m;
    }
    if (side < 0 && lo > 0 && t == m_t[lo])
        lo--;
    return lo;
}

bool ON_PolyCurve::Evaluate(double t, int der_count, int v_stride, double* v, int side,
                            int* hint) const {
    const int i = SegmentIndex(t, side);
    if (i < 0 || !m_segment[i] || !v)
        return false;
    if (hint)
        *hint = i;
    const ON_Interval pd(m_t[i], m_t[i + 1]);
    const ON_Interval sd = m_segment[i]->Domain();
    if (!pd.IsIncreasing() || !sd.IsIncreasing())
        return false;
    const double s =
        (t == pd[0]) ? sd[0] : (t == pd[1] ? sd[1] : sd.ParameterAt(pd.NormalizedParameterAt(t)));
    if (!m_segment[i]->Evaluate(s, der_count, v_stride, v, side))
        return false;
    // chain rule for the linear change of parameter
    const double rate = sd.Length() / pd.Length();
    double f = rate;
    const int dim = m_segment[i]->Dimension();
    for (int k = 1; k <= der_count; k++, f *= rate)
        for (int d = 0; d < dim; d++)
            v[k * v_stride + d] *= f;
    return true;
}

bool ON_PolyCurve::Trim(const ON_Interval& in) {
    if (!IsValid() || !in.IsIncreasing())
        return false;
    ON_Interval t = in;
    if (!t.Intersection(Domain()) || !t.IsIncreasing())
        return false;
    const int i0 = SegmentIndex(t[0], 1), i1 = SegmentIndex(t[1], -1);
    if (i0 < 0 || i1 < i0)
        return false;
    ON_CurveArray segs;
    ON_SimpleArray<double> par;
    for (int i = i0; i <= i1; i++) {
        ON_Curve* c = m_segment[i]->DuplicateCurve();
        if (!c)
            return false;
        segs.Append(c);
        const ON_Interval pd(m_t[i], m_t[i + 1]), sd = c->Domain();
        const double a = t[0] > pd[0] ? t[0] : pd[0];
        const double b = t[1] < pd[1] ? t[1] : pd[1];
        if (a > pd[0] || b < pd[1]) {
            const ON_Interval sub(sd.ParameterAt(pd.NormalizedParameterAt(a)),
                                  sd.ParameterAt(pd.NormalizedParameterAt(b)));
            if (!c->Trim(sub))
                return false;
        }
        if (par.Count() == 0)
            par.Append(a);
        par.Append(b);
    }
    m_segment.Destroy();
    for (int i = 0; i < segs.Count(); i++)
        m_segment.Append(segs[i]);
    segs.SetCount(0);  // ownership moved
    m_t = par;
    return true;
}

bool ON_PolyCurve::Reverse() {
    const int n = m_segment.Count();
    for (int i = 0; i < n; i++)
        if (!m_segment[i] || !m_segment[i]->Reverse())
            return false;
    m_segment.Reverse();
    for (int i = 0, j = m_t.Count() - 1; i <= j; i++, j--) {
        const double a = m_t[i], b = m_t[j];
        m_t[i] = -b;
        m_t[j] = -a;
    }
    return true;
}

int ON_PolyCurve::GetNurbForm(ON_NurbsCurve& nc, double tolerance,
                              const ON_Interval* subdomain) const {
    if (!IsValid())
        return 0;
    const int n = m_segment.Count();
    const int degree = Degree() < 1 ? 1 : Degree();
    int rc = 1;
    if (Dimension() > 3)
        return 0;
    std::vector<ON_NurbsCurve> parts(n);
    int dim = 0;
    bool rational = false;
    for (int i = 0; i < n; i++) {
        const int r = m_segment[i]->GetNurbForm(parts[i], tolerance);
        if (!r)
            return 0;
        if (r == 2)
            rc = 2;
        ON_NurbsCurve& p = parts[i];
        if (!p.ClampEnd(2) || !p.IncreaseDegree(degree) || !p.SetDomain(m_t[i], m_t[i + 1]))
            return 0;
        if (p.m_dim > dim)
            dim = p.m_dim;
        rational = rational || p.IsRational();
    }
    // join: knot multiplicity = degree at each seam, the seam point shared
    int cv_count = 1;
    for (int i = 0; i < n; i++)
        cv_count += parts[i].m_cv_count - 1;
    ON_NurbsCurve out;
    if (!out.Create(dim, rational, degree + 1, cv_count))
        return 0;
    int ci = 0, ki = 0;
    for (int i = 0; i < n; i++) {
        ON_NurbsCurve& p = parts[i];
        if (rational)
            p.MakeRational();
        // scale the homogeneous points so the seam weights agree
        double scale = 1.0;
        if (i > 0 && rational)
            scale = out.Weight(ci - 1) / p.Weight(0);
        for (int j = (i == 0 ? 0 : 1); j < p.m_cv_count; j++) {
            ON_4dPoint h;
            p.GetCV(j, h);
            h.x *= scale;
            h.y *= scale;
            h.z *= scale;
            h.w *= scale;
            double v[4] = {h.x, h.y, h.z, h.w};
            double* cv = out.CV(ci++);
            for (int d = 0; d < dim; d++)
                cv[d] = d < p.m_dim ? v[d] : 0.0;
            if (rational)
                cv[dim] = h.w;
        }
        const int kc = p.KnotCount();
        for (int j = (i == 0 ? 0 : degree); j < kc; j++)
            out.m_knot[ki++] = p.m_knot[j];
    }
    if (ci != cv_count || ki != out.KnotCount())
        return 0;
    if (subdomain && !out.Trim(*subdomain))
        return 0;
    nc = std::move(out);
    return rc;
}
