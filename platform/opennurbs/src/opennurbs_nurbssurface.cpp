#include "opennurbs_nurbs_eval.h"
#include "opennurbs_nurbssurface.h"

#include <algorithm>
#include <vector>

ON_Surface* ON_Surface::Cast(ON_Object* p) { return dynamic_cast<ON_Surface*>(p); }

const ON_Surface* ON_Surface::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_Surface*>(p);
}

ON_3dPoint ON_Surface::PointAt(double s, double t) const {
    const int dim = Dimension();
    if (dim < 1 || dim > 16)
        return ON_3dPoint::UnsetPoint;
    double v[16];
    if (!Evaluate(s, t, 0, dim, v))
        return ON_3dPoint::UnsetPoint;
    return ON_3dPoint(v[0], dim > 1 ? v[1] : 0.0, dim > 2 ? v[2] : 0.0);
}

ON_NurbsSurface* ON_NurbsSurface::Cast(ON_Object* p) { return dynamic_cast<ON_NurbsSurface*>(p); }

const ON_NurbsSurface* ON_NurbsSurface::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_NurbsSurface*>(p);
}

static void ClearSurface(ON_NurbsSurface& s) {
    s.m_dim = s.m_is_rat = 0;
    for (int d = 0; d < 2; d++) {
        s.m_order[d] = s.m_cv_count[d] = s.m_knot_capacity[d] = s.m_cv_stride[d] = 0;
        s.m_knot[d] = nullptr;
    }
    s.m_cv_capacity = 0;
    s.m_cv = nullptr;
}

ON_NurbsSurface::ON_NurbsSurface() { ClearSurface(*this); }

ON_NurbsSurface::ON_NurbsSurface(int dimension, bool bIsRational, int order0, int order1,
                                 int cv_count0, int cv_count1) {
    ClearSurface(*this);
    Create(dimension, bIsRational, order0, order1, cv_count0, cv_count1);
}

ON_NurbsSurface::ON_NurbsSurface(const ON_NurbsSurface& src) : ON_Surface(src) {
    ClearSurface(*this);
    *this = src;
}

ON_NurbsSurface& ON_NurbsSurface::operator=(const ON_NurbsSurface& src) {
    if (this == &src)
        return *this;
    ON_Surface::operator=(src);
    if (src.KnotCount(0) < 1 || src.KnotCount(1) < 1 || !src.CV(0, 0) ||
        !Create(src.m_dim, src.m_is_rat != 0, src.m_order[0], src.m_order[1], src.m_cv_count[0],
                src.m_cv_count[1])) {
        Destroy();
        return *this;
    }
    for (int d = 0; d < 2; d++)
        std::copy(src.m_knot[d], src.m_knot[d] + KnotCount(d), m_knot[d]);
    const int sz = CVSize();
    for (int i = 0; i < m_cv_count[0]; i++)
        for (int j = 0; j < m_cv_count[1]; j++) {
            const double* a = src.CV(i, j);
            std::copy(a, a + sz, CV(i, j));
        }
    return *this;
}

ON_NurbsSurface::ON_NurbsSurface(ON_NurbsSurface&& src) noexcept : ON_Surface(src) {
    ClearSurface(*this);
    *this = std::move(src);
}

ON_NurbsSurface& ON_NurbsSurface::operator=(ON_NurbsSurface&& src) noexcept {
    if (this != &src) {
        Destroy();
        ON_Surface::operator=(src);
        m_dim = src.m_dim;
        m_is_rat = src.m_is_rat;
        for (int d = 0; d < 2; d++) {
            m_order[d] = src.m_order[d];
            m_cv_count[d] = src.m_cv_count[d];
            m_knot_capacity[d] = src.m_knot_capacity[d];
            m_knot[d] = src.m_knot[d];
            m_cv_stride[d] = src.m_cv_stride[d];
        }
        m_cv_capacity = src.m_cv_capacity;
        m_cv = src.m_cv;
        ClearSurface(src);
    }
    return *this;
}

ON_NurbsSurface::~ON_NurbsSurface() { Destroy(); }

void ON_NurbsSurface::Destroy() {
    free(m_knot[0]);
    free(m_knot[1]);
    free(m_cv);
    ClearSurface(*this);
}

bool ON_NurbsSurface::Create(int dimension, bool bIsRational, int order0, int order1, int cv_count0,
                             int cv_count1) {
    if (dimension < 1 || order0 < 2 || order1 < 2 || cv_count0 < order0 || cv_count1 < order1)
        return false;
    const long long sz = bIsRational ? dimension + 1 : dimension;
    const long long total = (long long)cv_count0 * cv_count1 * sz;
    if (total > 0x7FFFFFFF || (long long)order0 + cv_count0 > 0x7FFFFFFF ||
        (long long)order1 + cv_count1 > 0x7FFFFFFF)
        return false;
    const int kc0 = order0 + cv_count0 - 2, kc1 = order1 + cv_count1 - 2;
    double* k0 = (double*)calloc(kc0, sizeof(double));
    double* k1 = (double*)calloc(kc1, sizeof(double));
    double* cv = (double*)calloc((size_t)total, sizeof(double));
    if (!k0 || !k1 || !cv) {
        free(k0);
        free(k1);
        free(cv);
        return false;
    }
    Destroy();
    m_dim = dimension;
    m_is_rat = bIsRational ? 1 : 0;
    m_order[0] = order0;
    m_order[1] = order1;
    m_cv_count[0] = cv_count0;
    m_cv_count[1] = cv_count1;
    m_knot[0] = k0;
    m_knot[1] = k1;
    m_knot_capacity[0] = kc0;
    m_knot_capacity[1] = kc1;
    m_cv = cv;
    m_cv_capacity = (int)total;
    m_cv_stride[1] = (int)sz;
    m_cv_stride[0] = (int)(sz * cv_count1);
    if (m_is_rat)
        for (long long i = 0; i < (long long)cv_count0 * cv_count1; i++)
            m_cv[i * sz + dimension] = 1.0;
    return true;
}

bool ON_NurbsSurface::IsValid(ON_TextLog*) const {
    if (m_dim < 1 || !m_cv)
        return false;
    for (int d = 0; d < 2; d++) {
        const int o = m_order[d], n = m_cv_count[d], kc = KnotCount(d);
        if (o < 2 || n < o || !m_knot[d] || kc != o + n - 2)
            return false;
        const double* k = m_knot[d];
        for (int i = 0; i < kc; i++)
            if (!ON_IsValid(k[i]) || (i > 0 && k[i] < k[i - 1]))
                return false;
        if (!(k[o - 2] < k[o - 1]) || !(k[n - 2] < k[n - 1]))
            return false;
        for (int i = 0; i + o - 1 < kc; i++)
            if (!(k[i] < k[i + o - 1]))
                return false;
    }
    if (m_cv_stride[1] < CVSize() || m_cv_stride[0] < CVSize())
        return false;
    const long long last = (long long)(m_cv_count[0] - 1) * m_cv_stride[0] +
                           (long long)(m_cv_count[1] - 1) * m_cv_stride[1] + CVSize();
    if (m_cv_capacity < last)
        return false;
    for (int i = 0; i < m_cv_count[0]; i++)
        for (int j = 0; j < m_cv_count[1]; j++) {
            const double* cv = CV(i, j);
            for (int d = 0; d < CVSize(); d++)
                if (!ON_IsValid(cv[d]))
                    return false;
            if (m_is_rat && cv[m_dim] == 0.0)
                return false;
        }
    return true;
}

unsigned int ON_NurbsSurface::SizeOf() const {
    return (unsigned int)(sizeof(*this) +
                          (m_knot_capacity[0] + m_knot_capacity[1] + m_cv_capacity) *
                              sizeof(double));
}

bool ON_NurbsSurface::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    if (!CV(0, 0) || !boxmin || !boxmax)
        return false;
    bool grow = bGrowBox;
    for (int i = 0; i < m_cv_count[0]; i++)
        for (int j = 0; j < m_cv_count[1]; j++)
            on_nurbs::GrowBox(CV(i, j), m_dim, m_is_rat != 0, boxmin, boxmax, grow);
    return grow;
}

bool ON_NurbsSurface::Transform(const ON_Xform& xform) {
    if (!CV(0, 0))
        return false;
    if (on_nurbs::IsProjective(xform) && !m_is_rat && !MakeRational())
        return false;
    for (int i = 0; i < m_cv_count[0]; i++)
        for (int j = 0; j < m_cv_count[1]; j++)
            on_nurbs::TransformCV(xform, CV(i, j), m_dim, m_is_rat != 0);
    return true;
}

int ON_NurbsSurface::Order(int dir) const { return (dir == 0 || dir == 1) ? m_order[dir] : 0; }

int ON_NurbsSurface::Degree(int dir) const {
    return (dir == 0 || dir == 1) && m_order[dir] >= 2 ? m_order[dir] - 1 : 0;
}

int ON_NurbsSurface::CVCount(int dir) const { return (dir == 0 || dir == 1) ? m_cv_count[dir] : 0; }

int ON_NurbsSurface::CVCount() const { return m_cv_count[0] * m_cv_count[1]; }

int ON_NurbsSurface::KnotCount(int dir) const {
    if (dir != 0 && dir != 1)
        return 0;
    if (m_order[dir] < 2 || m_cv_count[dir] < m_order[dir] || !m_knot[dir])
        return 0;
    const long long kc = (long long)m_order[dir] + m_cv_count[dir] - 2;
    return kc <= m_knot_capacity[dir] ? (int)kc : 0;
}

// Rebuilds the surface with rational or non-rational CVs of the same
// coordinates (weights set to 1 when made rational).
static bool RebuildAs(ON_NurbsSurface& s, bool bIsRational) {
    ON_NurbsSurface r(s.m_dim, bIsRational, s.m_order[0], s.m_order[1], s.m_cv_count[0],
                      s.m_cv_count[1]);
    if (!r.m_cv)
        return false;
    for (int d = 0; d < 2; d++)
        std::copy(s.m_knot[d], s.m_knot[d] + s.KnotCount(d), r.m_knot[d]);
    for (int i = 0; i < s.m_cv_count[0]; i++)
        for (int j = 0; j < s.m_cv_count[1]; j++)
            std::copy(s.CV(i, j), s.CV(i, j) + s.m_dim, r.CV(i, j));
    s = std::move(r);
    return true;
}

bool ON_NurbsSurface::MakeRational() {
    if (m_is_rat)
        return true;
    if (!CV(0, 0))
        return false;
    return RebuildAs(*this, true);
}

bool ON_NurbsSurface::MakeNonRational() {
    if (!m_is_rat)
        return true;
    if (!CV(0, 0))
        return false;
    for (int i = 0; i < m_cv_count[0]; i++)
        for (int j = 0; j < m_cv_count[1]; j++)
            if (CV(i, j)[m_dim] != 1.0)
                return false;
    return RebuildAs(*this, false);
}

double* ON_NurbsSurface::CV(int i, int j) const {
    if (!m_cv || m_dim < 1 || i < 0 || j < 0 || i >= m_cv_count[0] || j >= m_cv_count[1])
        return nullptr;
    // the storage must reach the last control point
    if (m_cv_stride[0] < 0 || m_cv_stride[1] < 0 ||
        (long long)(m_cv_count[0] - 1) * m_cv_stride[0] +
                (long long)(m_cv_count[1] - 1) * m_cv_stride[1] + CVSize() >
            m_cv_capacity)
        return nullptr;
    return m_cv + (size_t)i * m_cv_stride[0] + (size_t)j * m_cv_stride[1];
}

bool ON_NurbsSurface::SetCV(int i, int j, const ON_3dPoint& p) {
    double* cv = CV(i, j);
    if (!cv)
        return false;
    on_nurbs::SetCV(cv, m_dim, m_is_rat, p);
    return true;
}

bool ON_NurbsSurface::SetCV(int i, int j, const ON_4dPoint& p) {
    double* cv = CV(i, j);
    return cv && on_nurbs::SetCV(cv, m_dim, m_is_rat, p);
}

bool ON_NurbsSurface::GetCV(int i, int j, ON_3dPoint& p) const {
    const double* cv = CV(i, j);
    return cv && on_nurbs::GetCV(cv, m_dim, m_is_rat, p);
}

bool ON_NurbsSurface::GetCV(int i, int j, ON_4dPoint& p) const {
    const double* cv = CV(i, j);
    if (!cv)
        return false;
    on_nurbs::GetCV(cv, m_dim, m_is_rat, p);
    return true;
}

double ON_NurbsSurface::Weight(int i, int j) const {
    const double* cv = CV(i, j);
    return (cv && m_is_rat) ? cv[m_dim] : 1.0;
}

bool ON_NurbsSurface::SetWeight(int i, int j, double w) {
    if (!CV(i, j))
        return false;
    if (!m_is_rat && w > 0.0 && ON_IsValid(w) && !MakeRational())
        return false;
    if (m_is_rat) {
        CV(i, j)[m_dim] = w;
        return true;
    }
    return w == 1.0;
}

double ON_NurbsSurface::Knot(int dir, int i) const {
    if (dir != 0 && dir != 1)
        return ON_UNSET_VALUE;
    if (!m_knot[dir] || i < 0 || i >= KnotCount(dir))
        return ON_UNSET_VALUE;
    return m_knot[dir][i];
}

bool ON_NurbsSurface::SetKnot(int dir, int i, double v) {
    if (dir != 0 && dir != 1)
        return false;
    if (!m_knot[dir] || i < 0 || i >= KnotCount(dir))
        return false;
    m_knot[dir][i] = v;
    return true;
}

const double* ON_NurbsSurface::Knot(int dir) const {
    return (dir == 0 || dir == 1) ? m_knot[dir] : nullptr;
}

bool ON_NurbsSurface::MakeClampedUniformKnotVector(int dir, double delta) {
    const int kc = KnotCount(dir);
    if (kc < 1 || !m_knot[dir] || !(delta > 0.0))
        return false;
    const int p = m_order[dir] - 1, n = m_cv_count[dir];
    for (int i = 0; i < kc; i++) {
        int k = i - (p - 1);
        if (k < 0)
            k = 0;
        if (k > n - p)
            k = n - p;
        m_knot[dir][i] = k * delta;
    }
    return true;
}

bool ON_NurbsSurface::IsClamped(int dir, int end) const {
    const int kc = KnotCount(dir);
    if (kc < 1 || !m_knot[dir])
        return false;
    const double* k = m_knot[dir];
    const bool c0 = k[0] == k[m_order[dir] - 2];
    const bool c1 = k[m_cv_count[dir] - 1] == k[kc - 1];
    return end == 0 ? c0 : (end == 1 ? c1 : (c0 && c1));
}

ON_Interval ON_NurbsSurface::Domain(int dir) const {
    if (KnotCount(dir) < 1 || !m_knot[dir])
        return ON_Interval();
    return ON_Interval(m_knot[dir][m_order[dir] - 2], m_knot[dir][m_cv_count[dir] - 1]);
}

bool ON_NurbsSurface::SetDomain(int dir, double t0, double t1) {
    const ON_Interval d = Domain(dir);
    if (!(t0 < t1) || !ON_IsValid(t0) || !ON_IsValid(t1) || !d.IsIncreasing())
        return false;
    const double s = (t1 - t0) / d.Length();
    for (int i = 0; i < KnotCount(dir); i++) {
        const double k = m_knot[dir][i];
        m_knot[dir][i] = k == d[0] ? t0 : (k == d[1] ? t1 : t0 + (k - d[0]) * s);
    }
    return true;
}

int ON_NurbsSurface::SpanCount(int dir) const {
    if (KnotCount(dir) < 1 || !m_knot[dir])
        return 0;
    int n = 0;
    for (int j = m_order[dir] - 2; j < m_cv_count[dir] - 1; j++)
        if (m_knot[dir][j] < m_knot[dir][j + 1])
            n++;
    return n;
}

bool ON_NurbsSurface::Evaluate(double s, double t, int der_count, int v_stride, double* v, int side,
                               int* hint) const {
    if (der_count != 0 || !v || v_stride < m_dim || m_dim < 1 || !CV(0, 0) || KnotCount(0) < 1 ||
        KnotCount(1) < 1 || !m_knot[0] || !m_knot[1] || !ON_IsValid(s) || !ON_IsValid(t))
        return false;
    const int o0 = m_order[0], o1 = m_order[1];
    const int i0 = on_nurbs::SpanIndex(o0, m_cv_count[0], m_knot[0], s, side);
    const int j0 = on_nurbs::SpanIndex(o1, m_cv_count[1], m_knot[1], t, side);
    if (hint) {
        hint[0] = i0;
        hint[1] = j0;
    }
    std::vector<double> N0(o0), N1(o1);
    if (!on_nurbs::BasisDerivatives(o0, m_knot[0] + i0, s, 0, N0.data()) ||
        !on_nurbs::BasisDerivatives(o1, m_knot[1] + j0, t, 0, N1.data()))
        return false;
    const int sz = CVSize();
    std::vector<double> h(sz, 0.0);
    for (int a = 0; a < o0; a++)
        for (int b = 0; b < o1; b++) {
            const double w = N0[a] * N1[b];
            if (w == 0.0)
                continue;
            const double* cv =
                m_cv + (size_t)(i0 + a) * m_cv_stride[0] + (size_t)(j0 + b) * m_cv_stride[1];
            for (int d = 0; d < sz; d++)
                h[d] += w * cv[d];
        }
    if (m_is_rat && !on_nurbs::RationalQuotient(m_dim, 0, h.data()))
        return false;
    for (int d = 0; d < m_dim; d++)
        v[d] = h[d];
    return true;
}

int ON_NurbsSurface::GetNurbForm(ON_NurbsSurface& nurbs_surface, double) const {
    if (!IsValid())
        return 0;
    if (&nurbs_surface != this)
        nurbs_surface = *this;
    return 1;
}
