#include "opennurbs_point.h"
#include "opennurbs_xform.h"

bool ON_IsValid(double x) { return x != ON_UNSET_VALUE && std::isfinite(x); }

bool ON_IsValidFloat(float x) { return x != ON_UNSET_FLOAT && std::isfinite(x); }

ON::object_color_source ON::ObjectColorSource(int i) {
    switch (i) {
        case color_from_object:
            return color_from_object;
        case color_from_material:
            return color_from_material;
        case color_from_parent:
            return color_from_parent;
        default:
            return color_from_layer;
    }
}

const ON_3dPoint ON_3dPoint::Origin(0.0, 0.0, 0.0);
const ON_3dPoint ON_3dPoint::UnsetPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
const ON_3dVector ON_3dVector::ZeroVector(0.0, 0.0, 0.0);
const ON_3dVector ON_3dVector::XAxis(1.0, 0.0, 0.0);
const ON_3dVector ON_3dVector::YAxis(0.0, 1.0, 0.0);
const ON_3dVector ON_3dVector::ZAxis(0.0, 0.0, 1.0);

const ON_3dPoint ON_origin(0.0, 0.0, 0.0);
const ON_3dPoint ON_UNSET_POINT(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
const ON_3dVector ON_xaxis(1.0, 0.0, 0.0);
const ON_3dVector ON_yaxis(0.0, 1.0, 0.0);
const ON_3dVector ON_zaxis(0.0, 0.0, 1.0);

bool ON_3dPoint::IsValid() const { return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z); }

double ON_3dPoint::DistanceTo(const ON_3dPoint& p) const { return (p - *this).Length(); }

void ON_3dPoint::Transform(const ON_Xform& xform) { *this = xform * *this; }

bool ON_3dVector::IsValid() const { return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z); }

double ON_3dVector::Length() const {
    // hypot-style scaling keeps huge and tiny vectors from overflowing.
    double fx = fabs(x), fy = fabs(y), fz = fabs(z);
    double m = fx > fy ? fx : fy;
    if (fz > m)
        m = fz;
    if (m <= 0.0 || !std::isfinite(m))
        return m;
    fx /= m;
    fy /= m;
    fz /= m;
    return m * sqrt(fx * fx + fy * fy + fz * fz);
}

bool ON_3dVector::Unitize() {
    const double d = Length();
    if (d > ON_DBL_MIN && std::isfinite(d)) {
        x /= d;
        y /= d;
        z /= d;
        return true;
    }
    return false;
}

bool ON_3dVector::IsTiny(double tiny_tol) const {
    return fabs(x) <= tiny_tol && fabs(y) <= tiny_tol && fabs(z) <= tiny_tol;
}

void ON_3dVector::Transform(const ON_Xform& xform) { *this = xform * *this; }

ON_3dVector operator*(double d, const ON_3dVector& v) { return v * d; }

ON_3dPoint operator*(double d, const ON_3dPoint& p) { return p * d; }

double ON_DotProduct(const ON_3dVector& a, const ON_3dVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

ON_3dVector ON_CrossProduct(const ON_3dVector& a, const ON_3dVector& b) {
    return ON_3dVector(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}

bool ON_3fPoint::IsValid() const {
    return ON_IsValidFloat(x) && ON_IsValidFloat(y) && ON_IsValidFloat(z);
}

double ON_3fPoint::DistanceTo(const ON_3fPoint& p) const {
    return (ON_3dPoint(p) - ON_3dPoint(*this)).Length();
}

void ON_3fPoint::Transform(const ON_Xform& xform) { *this = xform * ON_3dPoint(*this); }

double ON_3fVector::Length() const { return ON_3dVector(*this).Length(); }

bool ON_3fVector::Unitize() {
    ON_3dVector v(*this);
    const bool rc = v.Unitize();
    if (rc)
        *this = v;
    return rc;
}

bool ON_3fVector::IsValid() const {
    return ON_IsValidFloat(x) && ON_IsValidFloat(y) && ON_IsValidFloat(z);
}

bool ON_3dVector::IsUnitVector() const {
    return IsValid() && fabs(Length() - 1.0) <= ON_SQRT_EPSILON;
}

bool ON_3dVector::PerpendicularTo(const ON_3dVector& v) {
    // Swap the two largest coordinates of v, negate one, zero the third.
    const double ax = fabs(v.x), ay = fabs(v.y), az = fabs(v.z);
    int i, j, k;
    double a, b;
    if (ay > ax) {
        if (az > ay) {
            i = 2;
            j = 1;
            k = 0;
            a = v.z;
            b = -v.y;
        } else if (az >= ax) {
            i = 1;
            j = 2;
            k = 0;
            a = v.y;
            b = -v.z;
        } else {
            i = 1;
            j = 0;
            k = 2;
            a = v.y;
            b = -v.x;
        }
    } else if (az > ax) {
        i = 2;
        j = 0;
        k = 1;
        a = v.z;
        b = -v.x;
    } else if (az > ay) {
        i = 0;
        j = 2;
        k = 1;
        a = v.x;
        b = -v.z;
    } else {
        i = 0;
        j = 1;
        k = 2;
        a = v.x;
        b = -v.y;
    }
    (*this)[i] = b;
    (*this)[j] = a;
    (*this)[k] = 0.0;
    return a != 0.0;
}

bool ON_3dPoint::IsCoincident(const ON_3dPoint& p) const {
    return ON_PointsAreCoincident(3, false, &x, &p.x);
}

ON_3dPoint ON_4dPoint::EuclideanPoint() const {
    if (w == 0.0)
        return ON_3dPoint::UnsetPoint;
    const double s = 1.0 / w;
    return ON_3dPoint(x * s, y * s, z * s);
}

const ON_Interval ON_Interval::EmptyInterval(ON_UNSET_VALUE, ON_UNSET_VALUE);

double ON_Interval::ParameterAt(double x) const {
    if (!ON_IsValid(x))
        return ON_UNSET_VALUE;
    return (1.0 - x) * m_t[0] + x * m_t[1];
}

double ON_Interval::NormalizedParameterAt(double t) const {
    if (!ON_IsValid(t))
        return ON_UNSET_VALUE;
    if (m_t[0] == m_t[1])
        return m_t[0];
    return t == m_t[1] ? 1.0 : (t - m_t[0]) / (m_t[1] - m_t[0]);
}

bool ON_Interval::Includes(double t, bool bTestOpenInterval) const {
    if (!IsValid() || !ON_IsValid(t))
        return false;
    return bTestOpenInterval ? (Min() < t && t < Max()) : (Min() <= t && t <= Max());
}

bool ON_Interval::MakeIncreasing() {
    if (IsDecreasing())
        Swap();
    return IsIncreasing();
}

bool ON_Interval::Intersection(const ON_Interval& other) {
    if (!IsValid() || !other.IsValid()) {
        Destroy();
        return false;
    }
    const double a = Min() > other.Min() ? Min() : other.Min();
    const double b = Max() < other.Max() ? Max() : other.Max();
    if (a > b) {
        Destroy();
        return false;
    }
    Set(a, b);
    return true;
}

bool ON_PointsAreCoincident(int dim, bool is_rat, const double* a, const double* b) {
    if (dim < 1 || !a || !b)
        return false;
    double wa = 1.0, wb = 1.0;
    if (is_rat) {
        wa = a[dim];
        wb = b[dim];
        if (wa == 0.0 || wb == 0.0)
            return wa == 0.0 && wb == 0.0 && ON_PointsAreCoincident(dim, false, a, b);
    }
    for (int i = 0; i < dim; i++) {
        const double x = a[i] / wa, y = b[i] / wb;
        const double d = fabs(x - y);
        if (d <= ON_ZERO_TOLERANCE || d <= (fabs(x) + fabs(y)) * ON_RELATIVE_TOLERANCE)
            continue;
        return false;
    }
    return true;
}

bool ON_PointsAreCoincident(const ON_3dPoint& a, const ON_3dPoint& b) {
    return ON_PointsAreCoincident(3, false, &a.x, &b.x);
}
