#include "opennurbs_nurbscurve.h"
#include "opennurbs_nurbs_eval.h"
#include "opennurbs_textlog.h"

#include <algorithm>
#include <vector>

namespace {

// A NURBS curve's data in plain vectors, for the algorithms that rebuild it.
struct Spline {
    int dim = 0;
    bool rat = false;
    int order = 0;
    int cv_count = 0;
    std::vector<double> knot;  // order + cv_count - 2
    std::vector<double> cv;    // cv_count * cvsize, homogeneous when rational

    int Degree() const { return order - 1; }
    int CVSize() const { return rat ? dim + 1 : dim; }
    double* CV(int i) { return &cv[(size_t)i * CVSize()]; }

    static Spline From(const ON_NurbsCurve& c) {
        Spline s;
        s.dim = c.m_dim;
        s.rat = c.m_is_rat != 0;
        s.order = c.m_order;
        s.cv_count = c.m_cv_count;
        s.knot.assign(c.m_knot, c.m_knot + c.KnotCount());
        const int sz = s.CVSize();
        s.cv.resize((size_t)s.cv_count * sz);
        for (int i = 0; i < s.cv_count; i++)
            std::copy(c.m_cv + (size_t)i * c.m_cv_stride, c.m_cv + (size_t)i * c.m_cv_stride + sz,
                      s.CV(i));
        return s;
    }

    bool To(ON_NurbsCurve& c) const {
        if (!c.Create(dim, rat, order, cv_count))
            return false;
        std::copy(knot.begin(), knot.end(), c.m_knot);
        const int sz = CVSize();
        for (int i = 0; i < cv_count; i++)
            std::copy(cv.begin() + (size_t)i * sz, cv.begin() + (size_t)(i + 1) * sz,
                      c.m_cv + (size_t)i * c.m_cv_stride);
        return true;
    }

    int Multiplicity(double t) const { return (int)std::count(knot.begin(), knot.end(), t); }

    // One knot insertion (Boehm) at t inside the domain.
    void InsertOnce(double t) {
        const int p = Degree(), n = cv_count, sz = CVSize();
        int s = p - 1;  // knot index of the span start: knot[s] <= t < knot[s+1], or the last span
        for (int j = p - 1; j <= n - 2; j++)
            if (knot[j] < knot[j + 1] && knot[j] <= t)
                s = j;
        std::vector<double> q((size_t)(n + 1) * sz);
        for (int i = 0; i <= n; i++) {
            double* Q = &q[(size_t)i * sz];
            if (i <= s + 1 - p)
                std::copy(CV(i), CV(i) + sz, Q);
            else if (i >= s + 2)
                std::copy(CV(i - 1), CV(i - 1) + sz, Q);
            else {
                const double a = (t - knot[i - 1]) / (knot[i + p - 1] - knot[i - 1]);
                const double* P0 = CV(i - 1);
                const double* P1 = CV(i);
                for (int d = 0; d < sz; d++)
                    Q[d] = a * P1[d] + (1.0 - a) * P0[d];
            }
        }
        cv.swap(q);
        knot.insert(knot.begin() + s + 1, t);
        cv_count = n + 1;
    }

    void InsertTo(double t, int mult) {
        for (int m = Multiplicity(t); m < mult; m++)
            InsertOnce(t);
    }

    // Clamps at t0 and/or t1 (inside the domain) and drops what lies outside.
    bool Cut(bool cut0, double t0, bool cut1, double t1) {
        const int p = Degree();
        if (cut0)
            InsertTo(t0, p);
        if (cut1)
            InsertTo(t1, p);
        const int kc = (int)knot.size();
        int a = 0, b = cv_count - 1;
        if (cut0) {
            a = -1;
            for (int j = 0; j + p - 1 < kc; j++)
                if (knot[j] == t0 && knot[j + p - 1] == t0) {
                    a = j;
                    break;
                }
            if (a < 0)
                return false;
        }
        if (cut1) {
            b = -1;
            for (int j = a + 1; j + p - 1 < kc; j++)
                if (knot[j] == t1 && knot[j + p - 1] == t1) {
                    b = j;
                    break;
                }
            if (b < 0)
                return false;
        }
        if (b - a + 1 < order)
            return false;
        const int sz = CVSize();
        std::vector<double> k2(knot.begin() + a, knot.begin() + b + p);
        std::vector<double> c2(cv.begin() + (size_t)a * sz, cv.begin() + (size_t)(b + 1) * sz);
        knot.swap(k2);
        cv.swap(c2);
        cv_count = b - a + 1;
        return true;
    }

    // Raises the degree by one: Bezier pieces, each elevated, joined C0.
    void Elevate() {
        const int p = Degree(), sz = CVSize();
        // distinct break points over the domain
        std::vector<double> br;
        for (int j = p - 1; j <= cv_count - 1; j++)
            if (br.empty() || knot[j] > br.back())
                br.push_back(knot[j]);
        Cut(true, br.front(), true, br.back());
        for (size_t i = 1; i + 1 < br.size(); i++)
            InsertTo(br[i], p);
        const int segs = (int)br.size() - 1;
        const int q = p + 1;
        std::vector<double> c2((size_t)(segs * q + 1) * sz);
        for (int s = 0; s < segs; s++) {
            const double* P = CV(s * p);
            double* Q = &c2[(size_t)s * q * sz];
            for (int i = 0; i <= q; i++) {
                const double a = (double)i / q;
                for (int d = 0; d < sz; d++) {
                    const double lo = i > 0 ? P[(i - 1) * sz + d] : 0.0;
                    const double hi = i < q ? P[i * sz + d] : 0.0;
                    Q[i * sz + d] = a * lo + (1.0 - a) * hi;
                }
            }
        }
        std::vector<double> k2;
        for (double b : br)
            k2.insert(k2.end(), q, b);
        order = q + 1;
        cv_count = segs * q + 1;
        knot.swap(k2);
        cv.swap(c2);
    }
};

}  // namespace

ON_NurbsCurve* ON_NurbsCurve::Cast(ON_Object* p) { return dynamic_cast<ON_NurbsCurve*>(p); }

const ON_NurbsCurve* ON_NurbsCurve::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_NurbsCurve*>(p);
}

ON_NurbsCurve::ON_NurbsCurve()
    : m_dim(0),
      m_is_rat(0),
      m_order(0),
      m_cv_count(0),
      m_knot_capacity(0),
      m_knot(nullptr),
      m_cv_stride(0),
      m_cv_capacity(0),
      m_cv(nullptr) {}

ON_NurbsCurve::ON_NurbsCurve(int dimension, bool bIsRational, int order, int cv_count)
    : ON_NurbsCurve() {
    Create(dimension, bIsRational, order, cv_count);
}

ON_NurbsCurve::ON_NurbsCurve(const ON_NurbsCurve& src)
    : ON_Curve(src),
      m_dim(0),
      m_is_rat(0),
      m_order(0),
      m_cv_count(0),
      m_knot_capacity(0),
      m_knot(nullptr),
      m_cv_stride(0),
      m_cv_capacity(0),
      m_cv(nullptr) {
    *this = src;
}

ON_NurbsCurve& ON_NurbsCurve::operator=(const ON_NurbsCurve& src) {
    if (this == &src)
        return *this;
    ON_Curve::operator=(src);
    if (src.KnotCount() < 1 || !src.CVStorageOk()) {
        Destroy();
        m_dim = src.m_dim;
        m_is_rat = src.m_is_rat;
        return *this;
    }
    const int sz = src.CVSize();
    const int kc = src.KnotCount();
    ReserveKnotCapacity(kc);
    ReserveCVCapacity(src.m_cv_count * sz);
    m_dim = src.m_dim;
    m_is_rat = src.m_is_rat;
    m_order = src.m_order;
    m_cv_count = src.m_cv_count;
    m_cv_stride = sz;
    memcpy(m_knot, src.m_knot, kc * sizeof(double));
    for (int i = 0; i < m_cv_count; i++)
        memcpy(m_cv + (size_t)i * sz, src.m_cv + (size_t)i * src.m_cv_stride, sz * sizeof(double));
    return *this;
}

ON_NurbsCurve::ON_NurbsCurve(ON_NurbsCurve&& src) noexcept
    : ON_Curve(src),
      m_dim(src.m_dim),
      m_is_rat(src.m_is_rat),
      m_order(src.m_order),
      m_cv_count(src.m_cv_count),
      m_knot_capacity(src.m_knot_capacity),
      m_knot(src.m_knot),
      m_cv_stride(src.m_cv_stride),
      m_cv_capacity(src.m_cv_capacity),
      m_cv(src.m_cv) {
    src.m_knot = nullptr;
    src.m_cv = nullptr;
    src.m_knot_capacity = src.m_cv_capacity = 0;
    src.m_dim = src.m_is_rat = src.m_order = src.m_cv_count = src.m_cv_stride = 0;
}

ON_NurbsCurve& ON_NurbsCurve::operator=(ON_NurbsCurve&& src) noexcept {
    if (this != &src) {
        Destroy();
        ON_Curve::operator=(src);
        std::swap(m_dim, src.m_dim);
        std::swap(m_is_rat, src.m_is_rat);
        std::swap(m_order, src.m_order);
        std::swap(m_cv_count, src.m_cv_count);
        std::swap(m_knot_capacity, src.m_knot_capacity);
        std::swap(m_knot, src.m_knot);
        std::swap(m_cv_stride, src.m_cv_stride);
        std::swap(m_cv_capacity, src.m_cv_capacity);
        std::swap(m_cv, src.m_cv);
    }
    return *this;
}

ON_NurbsCurve::~ON_NurbsCurve() { Destroy(); }

void ON_NurbsCurve::Destroy() {
    free(m_knot);
    free(m_cv);
    m_knot = nullptr;
    m_cv = nullptr;
    m_knot_capacity = m_cv_capacity = 0;
    m_dim = m_is_rat = m_order = m_cv_count = m_cv_stride = 0;
}

bool ON_NurbsCurve::ReserveKnotCapacity(int capacity) {
    if (capacity <= m_knot_capacity)
        return true;
    double* k = (double*)realloc(m_knot, (size_t)capacity * sizeof(double));
    if (!k)
        return false;
    m_knot = k;
    m_knot_capacity = capacity;
    return true;
}

bool ON_NurbsCurve::ReserveCVCapacity(int capacity) {
    if (capacity <= m_cv_capacity)
        return true;
    double* c = (double*)realloc(m_cv, (size_t)capacity * sizeof(double));
    if (!c)
        return false;
    m_cv = c;
    m_cv_capacity = capacity;
    return true;
}

bool ON_NurbsCurve::Create(int dimension, bool bIsRational, int order, int cv_count) {
    if (dimension < 1 || order < 2 || cv_count < order)
        return false;
    // guard the size arithmetic
    const long long sz = bIsRational ? dimension + 1 : dimension;
    if ((long long)cv_count * sz > 0x7FFFFFFF || (long long)order + cv_count > 0x7FFFFFFF)
        return false;
    const int kc = order + cv_count - 2;
    if (!ReserveKnotCapacity(kc) || !ReserveCVCapacity(cv_count * (int)sz))
        return false;
    m_dim = dimension;
    m_is_rat = bIsRational ? 1 : 0;
    m_order = order;
    m_cv_count = cv_count;
    m_cv_stride = (int)sz;
    memset(m_knot, 0, kc * sizeof(double));
    memset(m_cv, 0, (size_t)cv_count * sz * sizeof(double));
    if (m_is_rat)
        for (int i = 0; i < cv_count; i++)
            m_cv[(size_t)i * sz + dimension] = 1.0;
    return true;
}

bool ON_NurbsCurve::CreateClampedUniformNurbs(int dimension, int order, int point_count,
                                              const ON_3dPoint* point, double knot_delta) {
    if (dimension < 1 || dimension > 3 || order < 2 || point_count < order || !point ||
        !(knot_delta > 0.0))
        return false;
    if (!Create(dimension, false, order, point_count))
        return false;
    for (int i = 0; i < point_count; i++)
        SetCV(i, point[i]);
    return MakeClampedUniformKnotVector(knot_delta);
}

bool ON_NurbsCurve::CreatePeriodicUniformNurbs(int dimension, int order, int point_count,
                                               const ON_3dPoint* point, double knot_delta) {
    if (dimension < 1 || dimension > 3 || order < 3 || point_count < order || !point ||
        !(knot_delta > 0.0))
        return false;
    const int cv_count = point_count + order - 1;
    if (!Create(dimension, false, order, cv_count))
        return false;
    for (int i = 0; i < cv_count; i++)
        SetCV(i, point[i % point_count]);
    return MakePeriodicUniformKnotVector(knot_delta);
}

int ON_NurbsCurve::KnotCount() const {
    if (m_order < 2 || m_cv_count < m_order || !m_knot)
        return 0;
    const long long kc = (long long)m_order + m_cv_count - 2;
    return kc <= m_knot_capacity ? (int)kc : 0;
}

bool ON_NurbsCurve::CVStorageOk() const {
    return m_cv && m_dim > 0 && m_cv_count > 0 && m_cv_stride >= CVSize() &&
           (long long)(m_cv_count - 1) * m_cv_stride + CVSize() <= m_cv_capacity;
}

bool ON_NurbsCurve::IsValid(ON_TextLog* text_log) const {
    auto fail = [text_log](const char* why) {
        if (text_log)
            text_log->Print("ON_NurbsCurve: %s\n", why);
        return false;
    };
    if (m_dim < 1)
        return fail("dimension < 1");
    if (m_order < 2)
        return fail("order < 2");
    if (m_cv_count < m_order)
        return fail("fewer control points than the order");
    if (!m_knot || !m_cv)
        return fail("no knots or control points");
    const int kc = KnotCount();
    if (kc != m_order + m_cv_count - 2)
        return fail("knot capacity too small");
    if (m_cv_stride < CVSize() || m_cv_capacity < (m_cv_count - 1) * m_cv_stride + CVSize())
        return fail("control point storage too small");
    for (int i = 0; i < kc; i++) {
        if (!ON_IsValid(m_knot[i]))
            return fail("knot not a number");
        if (i > 0 && m_knot[i] < m_knot[i - 1])
            return fail("knots decrease");
    }
    if (!(m_knot[m_order - 2] < m_knot[m_order - 1]) ||
        !(m_knot[m_cv_count - 2] < m_knot[m_cv_count - 1]))
        return fail("empty first or last span");
    for (int i = 0; i + m_order - 1 < kc; i++)
        if (!(m_knot[i] < m_knot[i + m_order - 1]))
            return fail("knot multiplicity above the degree");
    for (int i = 0; i < m_cv_count; i++) {
        const double* cv = m_cv + (size_t)i * m_cv_stride;
        for (int d = 0; d < CVSize(); d++)
            if (!ON_IsValid(cv[d]))
                return fail("control point not a number");
        if (m_is_rat && cv[m_dim] == 0.0)
            return fail("zero weight");
    }
    return true;
}

unsigned int ON_NurbsCurve::SizeOf() const {
    return (unsigned int)(sizeof(*this) + (m_knot_capacity + m_cv_capacity) * sizeof(double));
}

bool ON_NurbsCurve::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    if (!CVStorageOk() || !boxmin || !boxmax)
        return false;
    bool grow = bGrowBox;
    for (int i = 0; i < m_cv_count; i++)
        on_nurbs::GrowBox(m_cv + (size_t)i * m_cv_stride, m_dim, m_is_rat != 0, boxmin, boxmax,
                          grow);
    return grow;
}

bool ON_NurbsCurve::Transform(const ON_Xform& xform) {
    if (!CVStorageOk())
        return false;
    if (on_nurbs::IsProjective(xform) && !m_is_rat)
        MakeRational();
    for (int i = 0; i < m_cv_count; i++)
        on_nurbs::TransformCV(xform, m_cv + (size_t)i * m_cv_stride, m_dim, m_is_rat != 0);
    return true;
}

bool ON_NurbsCurve::MakeRational() {
    if (m_is_rat)
        return true;
    if (!CVStorageOk())
        return false;
    const int old = m_cv_stride, sz = m_dim + 1;
    std::vector<double> tmp((size_t)m_cv_count * sz);
    for (int i = 0; i < m_cv_count; i++) {
        std::copy(m_cv + (size_t)i * old, m_cv + (size_t)i * old + m_dim, &tmp[(size_t)i * sz]);
        tmp[(size_t)i * sz + m_dim] = 1.0;
    }
    if (!ReserveCVCapacity(m_cv_count * sz))
        return false;
    std::copy(tmp.begin(), tmp.end(), m_cv);
    m_cv_stride = sz;
    m_is_rat = 1;
    return true;
}

bool ON_NurbsCurve::MakeNonRational() {
    if (!m_is_rat)
        return true;
    if (!CVStorageOk())
        return false;
    for (int i = 0; i < m_cv_count; i++)
        if (m_cv[(size_t)i * m_cv_stride + m_dim] != 1.0)
            return false;
    const int old = m_cv_stride;
    for (int i = 0; i < m_cv_count; i++)
        memmove(m_cv + (size_t)i * m_dim, m_cv + (size_t)i * old, m_dim * sizeof(double));
    m_cv_stride = m_dim;
    m_is_rat = 0;
    return true;
}

double* ON_NurbsCurve::CV(int i) const {
    if (i < 0 || i >= m_cv_count || !CVStorageOk())
        return nullptr;
    return m_cv + (size_t)i * m_cv_stride;
}

bool ON_NurbsCurve::SetCV(int i, const ON_3dPoint& p) {
    double* cv = CV(i);
    if (!cv)
        return false;
    on_nurbs::SetCV(cv, m_dim, m_is_rat, p);
    return true;
}

bool ON_NurbsCurve::SetCV(int i, const ON_4dPoint& p) {
    double* cv = CV(i);
    return cv && on_nurbs::SetCV(cv, m_dim, m_is_rat, p);
}

bool ON_NurbsCurve::SetCV(int i, ON::point_style style, const double* point) {
    double* cv = CV(i);
    if (!cv || !point)
        return false;
    switch (style) {
        case ON::not_rational:
            memcpy(cv, point, m_dim * sizeof(double));
            if (m_is_rat)
                cv[m_dim] = 1.0;
            return true;
        case ON::homogeneous_rational:
            if (m_is_rat)
                memcpy(cv, point, (m_dim + 1) * sizeof(double));
            else {
                const double s = point[m_dim] != 0.0 ? 1.0 / point[m_dim] : 1.0;
                for (int d = 0; d < m_dim; d++)
                    cv[d] = s * point[d];
            }
            return true;
        case ON::euclidean_rational:
            if (m_is_rat) {
                const double w = point[m_dim];
                for (int d = 0; d < m_dim; d++)
                    cv[d] = w * point[d];
                cv[m_dim] = w;
            } else
                memcpy(cv, point, m_dim * sizeof(double));
            return true;
        case ON::intrinsic_point_style:
            memcpy(cv, point, CVSize() * sizeof(double));
            return true;
        default:
            return false;
    }
}

bool ON_NurbsCurve::GetCV(int i, ON_3dPoint& p) const {
    const double* cv = CV(i);
    return cv && on_nurbs::GetCV(cv, m_dim, m_is_rat, p);
}

bool ON_NurbsCurve::GetCV(int i, ON_4dPoint& p) const {
    const double* cv = CV(i);
    if (!cv)
        return false;
    on_nurbs::GetCV(cv, m_dim, m_is_rat, p);
    return true;
}

bool ON_NurbsCurve::GetCV(int i, ON::point_style style, double* point) const {
    const double* cv = CV(i);
    if (!cv || !point)
        return false;
    const double w = m_is_rat ? cv[m_dim] : 1.0;
    switch (style) {
        case ON::euclidean_rational:
            point[m_dim] = w;
            // fall through
        case ON::not_rational:
            if (w == 0.0)
                return false;
            for (int d = 0; d < m_dim; d++)
                point[d] = cv[d] / w;
            return true;
        case ON::homogeneous_rational:
            memcpy(point, cv, m_dim * sizeof(double));
            point[m_dim] = w;
            return true;
        case ON::intrinsic_point_style:
            memcpy(point, cv, CVSize() * sizeof(double));
            return true;
        default:
            return false;
    }
}

double ON_NurbsCurve::Weight(int i) const {
    const double* cv = CV(i);
    return (cv && m_is_rat) ? cv[m_dim] : 1.0;
}

bool ON_NurbsCurve::SetWeight(int i, double w) {
    if (!CV(i))
        return false;
    if (!m_is_rat && w > 0.0 && ON_IsValid(w))
        MakeRational();
    if (m_is_rat) {
        CV(i)[m_dim] = w;
        return true;
    }
    return w == 1.0;
}

double ON_NurbsCurve::Knot(int i) const {
    if (!m_knot || i < 0 || i >= KnotCount())
        return ON_UNSET_VALUE;
    return m_knot[i];
}

bool ON_NurbsCurve::SetKnot(int i, double v) {
    if (!m_knot || i < 0 || i >= KnotCount())
        return false;
    m_knot[i] = v;
    return true;
}

int ON_NurbsCurve::KnotMultiplicity(int i) const {
    const int kc = KnotCount();
    if (!m_knot || i < 0 || i >= kc)
        return 0;
    const double v = m_knot[i];
    int a = i, b = i;
    while (a > 0 && m_knot[a - 1] == v)
        a--;
    while (b + 1 < kc && m_knot[b + 1] == v)
        b++;
    return b - a + 1;
}

bool ON_NurbsCurve::MakeClampedUniformKnotVector(double delta) {
    const int kc = KnotCount();
    if (!m_knot || kc < 1 || !(delta > 0.0))
        return false;
    const int p = m_order - 1, n = m_cv_count;
    for (int i = 0; i < kc; i++) {
        int k = i - (p - 1);  // 0 at the domain start
        if (k < 0)
            k = 0;
        if (k > n - p)
            k = n - p;
        m_knot[i] = k * delta;
    }
    return true;
}

bool ON_NurbsCurve::MakePeriodicUniformKnotVector(double delta) {
    const int kc = KnotCount();
    if (!m_knot || kc < 1 || !(delta > 0.0))
        return false;
    for (int i = 0; i < kc; i++)
        m_knot[i] = (i - (m_order - 2)) * delta;
    return true;
}

bool ON_NurbsCurve::IsClamped(int end) const {
    if (KnotCount() < 1 || !m_knot)
        return false;
    const int p = m_order - 1, kc = KnotCount();
    const bool c0 = m_knot[0] == m_knot[p - 1];
    const bool c1 = m_knot[m_cv_count - 1] == m_knot[kc - 1];
    return end == 0 ? c0 : (end == 1 ? c1 : (c0 && c1));
}

ON_Interval ON_NurbsCurve::Domain() const {
    if (KnotCount() < 1 || !m_knot)
        return ON_Interval();
    return ON_Interval(m_knot[m_order - 2], m_knot[m_cv_count - 1]);
}

bool ON_NurbsCurve::SetDomain(double t0, double t1) {
    const ON_Interval d = Domain();
    if (!(t0 < t1) || !ON_IsValid(t0) || !ON_IsValid(t1) || !d.IsIncreasing())
        return false;
    if (d[0] == t0 && d[1] == t1)
        return true;
    const double s = (t1 - t0) / (d[1] - d[0]);
    for (int i = 0; i < KnotCount(); i++) {
        const double k = m_knot[i];
        m_knot[i] = k == d[0] ? t0 : (k == d[1] ? t1 : t0 + (k - d[0]) * s);
    }
    return true;
}

int ON_NurbsCurve::SpanCount() const {
    if (KnotCount() < 1 || !m_knot)
        return 0;
    int n = 0;
    for (int j = m_order - 2; j < m_cv_count - 1; j++)
        if (m_knot[j] < m_knot[j + 1])
            n++;
    return n;
}

bool ON_NurbsCurve::GetSpanVector(double* s) const {
    if (!s || KnotCount() < 1 || !m_knot)
        return false;
    int n = 0;
    s[n++] = m_knot[m_order - 2];
    for (int j = m_order - 2; j < m_cv_count - 1; j++)
        if (m_knot[j] < m_knot[j + 1])
            s[n++] = m_knot[j + 1];
    return n > 1;
}

bool ON_NurbsCurve::Evaluate(double t, int der_count, int v_stride, double* v, int side,
                             int* hint) const {
    if (KnotCount() < 1 || !CVStorageOk() || !v || der_count < 0 || v_stride < m_dim ||
        !ON_IsValid(t))
        return false;
    const int s = on_nurbs::SpanIndex(m_order, m_cv_count, m_knot, t, side);
    if (hint)
        *hint = s;
    const int sz = CVSize();
    const std::size_t nN = (size_t)(der_count + 1) * m_order, nh = (size_t)(der_count + 1) * sz;
    double local[128];
    std::vector<double> heap;
    double* N = local;
    if (nN + nh > sizeof(local) / sizeof(local[0])) {
        heap.resize(nN + nh);
        N = heap.data();
    }
    double* h = N + nN;
    std::fill(h, h + nh, 0.0);
    if (!on_nurbs::BasisDerivatives(m_order, m_knot + s, t, der_count, N))
        return false;
    for (int k = 0; k <= der_count; k++)
        for (int j = 0; j < m_order; j++) {
            const double b = N[(size_t)k * m_order + j];
            if (b == 0.0)
                continue;
            const double* cv = m_cv + (size_t)(s + j) * m_cv_stride;
            for (int d = 0; d < sz; d++)
                h[(size_t)k * sz + d] += b * cv[d];
        }
    if (m_is_rat && !on_nurbs::RationalQuotient(m_dim, der_count, h))
        return false;
    for (int k = 0; k <= der_count; k++)
        for (int d = 0; d < m_dim; d++)
            v[(size_t)k * v_stride + d] = h[(size_t)k * sz + d];
    return true;
}

bool ON_NurbsCurve::IsClosed() const {
    if (m_dim < 1 || m_cv_count < 4)
        return false;
    return IsPeriodic() || ON_Curve::IsClosed();
}

bool ON_NurbsCurve::IsPeriodic() const {
    if (m_order < 3 || KnotCount() < 1 || !CVStorageOk())
        return false;
    const int order = m_order, n = m_cv_count;
    if (order <= 4 ? n < order + 2 : n < 2 * order - 2)
        return false;
    // knot spacing repeats across the seam
    const double* k = m_knot;
    double tol = fabs(k[order - 1] - k[order - 3]) * ON_SQRT_EPSILON;
    const double tol1 = fabs(k[n - 1] - k[order - 2]) * ON_SQRT_EPSILON;
    if (tol < tol1)
        tol = tol1;
    const double* k1 = k + n - order + 1;
    for (int i = 0; i < 2 * (order - 2); i++)
        if (fabs(k[i + 1] - k[i] + k1[i] - k1[i + 1]) > tol)
            return false;
    // the last degree control points repeat the first
    for (int i0 = order - 2, i1 = n - 1; i0 >= 0; i0--, i1--)
        if (!ON_PointsAreCoincident(m_dim, m_is_rat != 0, CV(i0), CV(i1)))
            return false;
    return true;
}

bool ON_NurbsCurve::Trim(const ON_Interval& in) {
    if (!in.IsIncreasing() || !IsValid())
        return false;
    ON_Interval t = in;
    if (!t.Intersection(Domain()) || !t.IsIncreasing())
        return false;
    const ON_Interval d = Domain();
    Spline s = Spline::From(*this);
    const bool cut0 = t[0] > d[0] || !IsClamped(0);
    const bool cut1 = t[1] < d[1] || !IsClamped(1);
    if (!cut0 && !cut1)
        return true;
    if (!s.Cut(true, t[0], true, t[1]))
        return false;
    return s.To(*this);
}

bool ON_NurbsCurve::ClampEnd(int end) {
    if (!IsValid())
        return false;
    const ON_Interval d = Domain();
    Spline s = Spline::From(*this);
    if (!s.Cut(end != 1, d[0], end != 0, d[1]))
        return false;
    return s.To(*this);
}

bool ON_NurbsCurve::InsertKnot(double value, int multiplicity) {
    if (!IsValid() || multiplicity < 1 || multiplicity > m_order - 1)
        return false;
    const ON_Interval d = Domain();
    if (!(value >= d[0] && value <= d[1]))
        return false;
    Spline s = Spline::From(*this);
    s.InsertTo(value, multiplicity);
    return s.To(*this);
}

bool ON_NurbsCurve::IncreaseDegree(int desired_degree) {
    if (!IsValid() || desired_degree < Degree())
        return false;
    if (desired_degree == Degree())
        return true;
    Spline s = Spline::From(*this);
    while (s.Degree() < desired_degree)
        s.Elevate();
    return s.To(*this);
}

bool ON_NurbsCurve::Reverse() {
    const int kc = KnotCount();
    if (kc < 1 || !CVStorageOk())
        return false;
    for (int i = 0, j = kc - 1; i <= j; i++, j--) {
        const double a = m_knot[i], b = m_knot[j];
        m_knot[i] = -b;
        m_knot[j] = -a;
    }
    const int sz = CVSize();
    std::vector<double> tmp(sz);
    for (int i = 0, j = m_cv_count - 1; i < j; i++, j--) {
        double* a = CV(i);
        double* b = CV(j);
        std::copy(a, a + sz, tmp.begin());
        std::copy(b, b + sz, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    return true;
}

int ON_NurbsCurve::GetNurbForm(ON_NurbsCurve& nc, double, const ON_Interval* subdomain) const {
    if (!IsValid())
        return 0;
    if (&nc != this)
        nc = *this;
    if (subdomain && !nc.Trim(*subdomain))
        return 0;
    return 1;
}
