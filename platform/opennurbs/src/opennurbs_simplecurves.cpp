#include "opennurbs_arccurve.h"
#include "opennurbs_curve_params.h"
#include "opennurbs_linecurve.h"
#include "opennurbs_nurbscurve.h"
#include "opennurbs_polylinecurve.h"

namespace {

bool GrowBox(const ON_BoundingBox& b, int dim, double* boxmin, double* boxmax, bool grow) {
    if (!b.IsValid() || !boxmin || !boxmax)
        return false;
    for (int d = 0; d < dim && d < 3; d++) {
        if (!grow || b.m_min[d] < boxmin[d])
            boxmin[d] = b.m_min[d];
        if (!grow || b.m_max[d] > boxmax[d])
            boxmax[d] = b.m_max[d];
    }
    return true;
}

void Put(const ON_3dVector& p, int dim, double* v) {
    for (int d = 0; d < dim && d < 3; d++)
        v[d] = p[d];
}

}  // namespace

// ---- ON_LineCurve

ON_LineCurve* ON_LineCurve::Cast(ON_Object* p) { return dynamic_cast<ON_LineCurve*>(p); }

const ON_LineCurve* ON_LineCurve::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_LineCurve*>(p);
}

ON_LineCurve::ON_LineCurve() : m_t(0.0, 1.0), m_dim(3) {}

ON_LineCurve::ON_LineCurve(const ON_3dPoint& a, const ON_3dPoint& b)
    : ON_LineCurve(ON_Line(a, b)) {}

ON_LineCurve::ON_LineCurve(const ON_Line& line) : m_line(line), m_dim(3) {
    double len = m_line.Length();
    if (!(len > ON_ZERO_TOLERANCE) || !std::isfinite(len))
        len = 1.0;
    m_t.Set(0.0, len);
}

ON_LineCurve::ON_LineCurve(const ON_Line& line, double t0, double t1)
    : m_line(line), m_t(t0, t1), m_dim(3) {}

ON_LineCurve& ON_LineCurve::operator=(const ON_Line& line) {
    *this = ON_LineCurve(line);
    return *this;
}

bool ON_LineCurve::IsValid(ON_TextLog*) const {
    return m_t.IsIncreasing() && m_line.IsValid() && (m_dim == 2 || m_dim == 3);
}

bool ON_LineCurve::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    return GrowBox(m_line.BoundingBox(), m_dim, boxmin, boxmax, bGrowBox);
}

bool ON_LineCurve::Transform(const ON_Xform& xform) { return m_line.Transform(xform); }

bool ON_LineCurve::SetDomain(double t0, double t1) {
    if (!(t0 < t1) || !ON_IsValid(t0) || !ON_IsValid(t1))
        return false;
    m_t.Set(t0, t1);
    return true;
}

bool ON_LineCurve::Evaluate(double t, int der_count, int v_stride, double* v, int, int*) const {
    if (!v || der_count < 0 || v_stride < m_dim || !m_t.IsIncreasing() || !ON_IsValid(t))
        return false;
    Put(ON_3dVector(m_line.PointAt(m_t.NormalizedParameterAt(t))), m_dim, v);
    if (der_count >= 1)
        Put(m_line.Direction() / m_t.Length(), m_dim, v + v_stride);
    for (int k = 2; k <= der_count; k++)
        Put(ON_3dVector::ZeroVector, m_dim, v + k * v_stride);
    return true;
}

bool ON_LineCurve::Trim(const ON_Interval& in) {
    if (!in.IsIncreasing() || !m_t.IsIncreasing())
        return false;
    const ON_Line l(m_line.PointAt(m_t.NormalizedParameterAt(in[0])),
                    m_line.PointAt(m_t.NormalizedParameterAt(in[1])));
    m_line = l;
    m_t = in;
    return true;
}

bool ON_LineCurve::Reverse() {
    m_line.Reverse();
    m_t.Reverse();
    return true;
}

int ON_LineCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const {
    if (!IsValid())
        return 0;
    if (!nc.Create(m_dim, false, 2, 2))
        return 0;
    nc.SetCV(0, m_line.from);
    nc.SetCV(1, m_line.to);
    nc.m_knot[0] = m_t[0];
    nc.m_knot[1] = m_t[1];
    if (subdomain && !nc.Trim(*subdomain))
        return 0;
    return 1;
}

// ---- ON_ArcCurve

ON_ArcCurve* ON_ArcCurve::Cast(ON_Object* p) { return dynamic_cast<ON_ArcCurve*>(p); }

const ON_ArcCurve* ON_ArcCurve::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_ArcCurve*>(p);
}

ON_ArcCurve::ON_ArcCurve() : m_t(0.0, 2.0 * ON_PI), m_dim(3) {}

ON_ArcCurve::ON_ArcCurve(const ON_Arc& arc) : m_dim(3) { *this = arc; }

ON_ArcCurve::ON_ArcCurve(const ON_Circle& circle) : m_dim(3) { *this = circle; }

ON_ArcCurve::ON_ArcCurve(const ON_Arc& arc, double t0, double t1)
    : m_arc(arc), m_t(t0, t1), m_dim(3) {}

ON_ArcCurve::ON_ArcCurve(const ON_Circle& circle, double t0, double t1) : m_t(t0, t1), m_dim(3) {
    m_arc = circle;
}

ON_ArcCurve& ON_ArcCurve::operator=(const ON_Arc& arc) {
    m_arc = arc;
    double len = m_arc.Length();
    if (!(len > 0.0) || !std::isfinite(len))
        len = 1.0;
    m_t.Set(0.0, len);
    m_dim = 3;
    return *this;
}

ON_ArcCurve& ON_ArcCurve::operator=(const ON_Circle& circle) {
    return *this = ON_Arc(circle, 2.0 * ON_PI);
}

bool ON_ArcCurve::IsValid(ON_TextLog*) const {
    return m_t.IsIncreasing() && m_arc.IsValid() && (m_dim == 2 || m_dim == 3);
}

bool ON_ArcCurve::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    if (!m_arc.IsValid())
        return false;
    return GrowBox(m_arc.BoundingBox(), m_dim, boxmin, boxmax, bGrowBox);
}

bool ON_ArcCurve::Transform(const ON_Xform& xform) { return m_arc.Transform(xform); }

bool ON_ArcCurve::SetDomain(double t0, double t1) {
    if (!(t0 < t1) || !ON_IsValid(t0) || !ON_IsValid(t1))
        return false;
    m_t.Set(t0, t1);
    return true;
}

bool ON_ArcCurve::Evaluate(double t, int der_count, int v_stride, double* v, int, int*) const {
    if (!v || der_count < 0 || v_stride < m_dim || !m_t.IsIncreasing() || !ON_IsValid(t))
        return false;
    const ON_Interval a = m_arc.DomainRadians();
    const double rate = a.Length() / m_t.Length();
    const double angle = a.ParameterAt(m_t.NormalizedParameterAt(t));
    double scale = 1.0;
    for (int k = 0; k <= der_count; k++) {
        const ON_3dVector p =
            k == 0 ? ON_3dVector(m_arc.PointAt(angle)) : m_arc.DerivativeAt(k, angle) * scale;
        Put(p, m_dim, v + k * v_stride);
        scale *= rate;
    }
    return true;
}

bool ON_ArcCurve::Trim(const ON_Interval& in) {
    if (!in.IsIncreasing() || !m_t.IsIncreasing())
        return false;
    const ON_Interval a = m_arc.DomainRadians();
    const double a0 = a.ParameterAt(m_t.NormalizedParameterAt(in[0]));
    const double a1 = a.ParameterAt(m_t.NormalizedParameterAt(in[1]));
    if (!(a1 - a0 > ON_ZERO_TOLERANCE) || !m_arc.SetAngleIntervalRadians(ON_Interval(a0, a1)))
        return false;
    m_t = in;
    return true;
}

bool ON_ArcCurve::Reverse() {
    m_arc.Reverse();
    m_t.Reverse();
    return true;
}

int ON_ArcCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const {
    if (!IsValid())
        return 0;
    ON_NurbsCurve tmp;
    if (!m_arc.GetNurbForm(tmp) || !tmp.SetDomain(m_t[0], m_t[1]))
        return 0;
    if (m_dim == 2) {
        // drop z
        ON_NurbsCurve flat(2, true, tmp.m_order, tmp.m_cv_count);
        for (int i = 0; i < tmp.m_cv_count; i++) {
            const double* cv = tmp.CV(i);
            double* f = flat.CV(i);
            f[0] = cv[0];
            f[1] = cv[1];
            f[2] = cv[3];
        }
        for (int i = 0; i < tmp.KnotCount(); i++)
            flat.m_knot[i] = tmp.m_knot[i];
        tmp = std::move(flat);
    }
    if (subdomain && !tmp.Trim(*subdomain))
        return 0;
    nc = std::move(tmp);
    return 2;
}

// ---- ON_PolylineCurve

ON_PolylineCurve* ON_PolylineCurve::Cast(ON_Object* p) {
    return dynamic_cast<ON_PolylineCurve*>(p);
}

const ON_PolylineCurve* ON_PolylineCurve::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_PolylineCurve*>(p);
}

ON_PolylineCurve::ON_PolylineCurve() : m_dim(3) {}

ON_PolylineCurve::ON_PolylineCurve(const ON_3dPointArray& points) : m_dim(3) { *this = points; }

ON_PolylineCurve& ON_PolylineCurve::operator=(const ON_3dPointArray& points) {
    m_pline = points;
    m_dim = 3;
    const int n = points.Count();
    m_t.SetCount(0);
    m_t.Reserve(n);
    for (int i = 0; i < n; i++)
        m_t.Append((double)i);
    return *this;
}

bool ON_PolylineCurve::IsValid(ON_TextLog*) const {
    const int n = m_pline.PointCount();
    if (n < 2 || m_t.Count() != n || (m_dim != 2 && m_dim != 3))
        return false;
    for (int i = 0; i < n; i++) {
        if (!m_pline[i].IsValid() || !ON_IsValid(m_t[i]))
            return false;
        if (i > 0 && !(m_t[i - 1] < m_t[i]))
            return false;
    }
    return true;
}

bool ON_PolylineCurve::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    ON_BoundingBox b;
    for (int i = 0; i < m_pline.PointCount(); i++)
        b.Set(m_pline[i], i > 0);
    return GrowBox(b, m_dim, boxmin, boxmax, bGrowBox);
}

bool ON_PolylineCurve::Transform(const ON_Xform& xform) {
    for (int i = 0; i < m_pline.PointCount(); i++)
        m_pline[i].Transform(xform);
    return true;
}

ON_3dPoint ON_PolylineCurve::Point(int i) const {
    if (i < 0 || i >= m_pline.PointCount())
        return ON_3dPoint::UnsetPoint;
    return m_pline[i];
}

double ON_PolylineCurve::ParameterAt(int i) const {
    if (i < 0 || i >= m_t.Count())
        return ON_UNSET_VALUE;
    return m_t[i];
}

ON_Interval ON_PolylineCurve::Domain() const {
    if (m_t.Count() < 1)
        return ON_Interval();
    return ON_Interval(m_t[0], m_t[m_t.Count() - 1]);
}

bool ON_PolylineCurve::SetDomain(double t0, double t1) {
    return on_curves::RescaleParameters(m_t, Domain(), t0, t1);
}

bool ON_PolylineCurve::Evaluate(double t, int der_count, int v_stride, double* v, int side,
                                int* hint) const {
    const int n = m_pline.PointCount();
    if (!v || der_count < 0 || v_stride < m_dim || n < 2 || m_t.Count() != n || !ON_IsValid(t))
        return false;
    // segment i covers [m_t[i], m_t[i+1]]
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int m = lo + (hi - lo) / 2;
        if (m_t[m] <= t)
            lo = m;
        else
            hi = m;
    }
    int i = lo;
    if (side < 0 && i > 0 && t == m_t[i])
        i--;
    if (hint)
        *hint = i;
    const double len = m_t[i + 1] - m_t[i];
    if (!(len > 0.0))
        return false;
    const ON_Line seg(m_pline[i], m_pline[i + 1]);
    const double s = (t - m_t[i]) / len;
    Put(ON_3dVector(t == m_t[i + 1] ? seg.to : seg.PointAt(s)), m_dim, v);
    if (der_count >= 1)
        Put(seg.Direction() / len, m_dim, v + v_stride);
    for (int k = 2; k <= der_count; k++)
        Put(ON_3dVector::ZeroVector, m_dim, v + k * v_stride);
    return true;
}

bool ON_PolylineCurve::Trim(const ON_Interval& in) {
    if (!IsValid() || !in.IsIncreasing())
        return false;
    ON_Interval t = in;
    if (!t.Intersection(Domain()) || !t.IsIncreasing())
        return false;
    ON_Polyline pl;
    ON_SimpleArray<double> par;
    pl.Append(PointAt(t[0]));
    par.Append(t[0]);
    for (int i = 0; i < m_t.Count(); i++)
        if (m_t[i] > t[0] && m_t[i] < t[1]) {
            pl.Append(m_pline[i]);
            par.Append(m_t[i]);
        }
    pl.Append(PointAt(t[1]));
    par.Append(t[1]);
    m_pline = pl;
    m_t = par;
    return true;
}

bool ON_PolylineCurve::Reverse() {
    m_pline.Reverse();
    const int n = m_t.Count();
    for (int i = 0, j = n - 1; i <= j; i++, j--) {
        const double a = m_t[i], b = m_t[j];
        m_t[i] = -b;
        m_t[j] = -a;
    }
    return true;
}

int ON_PolylineCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const {
    if (!IsValid())
        return 0;
    const int n = m_pline.PointCount();
    ON_NurbsCurve tmp(m_dim, false, 2, n);
    for (int i = 0; i < n; i++) {
        tmp.SetCV(i, m_pline[i]);
        tmp.m_knot[i] = m_t[i];
    }
    if (subdomain && !tmp.Trim(*subdomain))
        return 0;
    nc = std::move(tmp);
    return 1;
}
