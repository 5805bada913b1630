#include "opennurbs_plane.h"
#include "opennurbs_polyline.h"

// ---- ON_Line

bool ON_Line::Create(const ON_3dPoint& start, const ON_3dPoint& end) {
    from = start;
    to = end;
    return IsValid();
}

bool ON_Line::IsValid() const {
    return from.IsValid() && to.IsValid() && from.DistanceTo(to) > ON_ZERO_TOLERANCE;
}

ON_3dVector ON_Line::Tangent() const {
    ON_3dVector v = Direction();
    v.Unitize();
    return v;
}

ON_3dPoint ON_Line::PointAt(double t) const {
    // Exact at both ends.
    const double s = 1.0 - t;
    return ON_3dPoint(from.x == to.x ? from.x : s * from.x + t * to.x,
                      from.y == to.y ? from.y : s * from.y + t * to.y,
                      from.z == to.z ? from.z : s * from.z + t * to.z);
}

bool ON_Line::ClosestPointTo(const ON_3dPoint& p, double* t) const {
    const ON_3dVector d = Direction();
    const double dd = d * d;
    if (!(dd > 0.0)) {
        if (t)
            *t = 0.0;
        return false;
    }
    if (t)
        *t = ((p - from) * d) / dd;
    return true;
}

ON_3dPoint ON_Line::ClosestPointTo(const ON_3dPoint& p) const {
    double t = 0.0;
    ClosestPointTo(p, &t);
    if (t < 0.0)
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    return PointAt(t);
}

double ON_Line::DistanceTo(const ON_3dPoint& p) const { return p.DistanceTo(ClosestPointTo(p)); }

ON_BoundingBox ON_Line::BoundingBox() const {
    ON_BoundingBox b;
    b.Set(from, false);
    b.Set(to, true);
    return b;
}

bool ON_Line::Transform(const ON_Xform& xform) {
    from.Transform(xform);
    to.Transform(xform);
    return true;
}

void ON_Line::Reverse() {
    const ON_3dPoint p = from;
    from = to;
    to = p;
}

// ---- ON_PlaneEquation

bool ON_PlaneEquation::Create(const ON_3dPoint& p, const ON_3dVector& normal) {
    ON_3dVector n = normal;
    const bool rc = n.Unitize();
    x = n.x;
    y = n.y;
    z = n.z;
    d = -(x * p.x + y * p.y + z * p.z);
    return rc;
}

bool ON_PlaneEquation::IsValid() const {
    return ON_IsValid(x) && ON_IsValid(y) && ON_IsValid(z) && ON_IsValid(d) &&
           (x != 0.0 || y != 0.0 || z != 0.0);
}

// ---- ON_Plane

static ON_Plane MakeWorldPlane(const ON_3dVector& x, const ON_3dVector& y) {
    ON_Plane p;
    p.CreateFromFrame(ON_3dPoint::Origin, x, y);
    return p;
}

ON_Plane::ON_Plane() : xaxis(1.0, 0.0, 0.0), yaxis(0.0, 1.0, 0.0), zaxis(0.0, 0.0, 1.0) {
    UpdateEquation();
}

ON_Plane::ON_Plane(const ON_3dPoint& o, const ON_3dVector& normal) { CreateFromNormal(o, normal); }

ON_Plane::ON_Plane(const ON_3dPoint& o, const ON_3dVector& x_dir, const ON_3dVector& y_dir) {
    CreateFromFrame(o, x_dir, y_dir);
}

ON_Plane::ON_Plane(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) {
    CreateFromPoints(P, Q, R);
}

const ON_Plane ON_Plane::World_xy = MakeWorldPlane(ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
const ON_Plane ON_Plane::World_yz = MakeWorldPlane(ON_3dVector(0, 1, 0), ON_3dVector(0, 0, 1));
const ON_Plane ON_Plane::World_zx = MakeWorldPlane(ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0));
const ON_Plane ON_xy_plane = MakeWorldPlane(ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
const ON_Plane ON_yz_plane = MakeWorldPlane(ON_3dVector(0, 1, 0), ON_3dVector(0, 0, 1));
const ON_Plane ON_zx_plane = MakeWorldPlane(ON_3dVector(0, 0, 1), ON_3dVector(1, 0, 0));

bool ON_Plane::operator==(const ON_Plane& p) const {
    return origin == p.origin && xaxis == p.xaxis && yaxis == p.yaxis && zaxis == p.zaxis;
}

bool ON_Plane::CreateFromNormal(const ON_3dPoint& o, const ON_3dVector& normal) {
    origin = o;
    zaxis = normal;
    const bool rc = zaxis.Unitize();
    xaxis.PerpendicularTo(zaxis);
    xaxis.Unitize();
    yaxis = ON_CrossProduct(zaxis, xaxis);
    yaxis.Unitize();
    UpdateEquation();
    return rc;
}

bool ON_Plane::CreateFromFrame(const ON_3dPoint& o, const ON_3dVector& x_dir,
                               const ON_3dVector& y_dir) {
    origin = o;
    xaxis = x_dir;
    xaxis.Unitize();
    yaxis = y_dir - (y_dir * xaxis) * xaxis;
    yaxis.Unitize();
    zaxis = ON_CrossProduct(xaxis, yaxis);
    const bool rc = zaxis.Unitize();
    UpdateEquation();
    return rc && IsValid();
}

bool ON_Plane::CreateFromPoints(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) {
    return CreateFromFrame(P, Q - P, R - P);
}

bool ON_Plane::UpdateEquation() { return plane_equation.Create(origin, zaxis); }

bool ON_Plane::IsValid() const {
    if (!origin.IsValid() || !plane_equation.IsValid())
        return false;
    if (!xaxis.IsUnitVector() || !yaxis.IsUnitVector() || !zaxis.IsUnitVector())
        return false;
    if (fabs(xaxis * yaxis) > ON_SQRT_EPSILON || fabs(yaxis * zaxis) > ON_SQRT_EPSILON ||
        fabs(zaxis * xaxis) > ON_SQRT_EPSILON)
        return false;
    // right-handed
    return ON_CrossProduct(xaxis, yaxis) * zaxis > 1.0 - ON_SQRT_EPSILON;
}

void ON_Plane::SetOrigin(const ON_3dPoint& p) {
    origin = p;
    UpdateEquation();
}

ON_3dPoint ON_Plane::PointAt(double s, double t) const { return origin + s * xaxis + t * yaxis; }

ON_3dPoint ON_Plane::PointAt(double s, double t, double c) const {
    return origin + s * xaxis + t * yaxis + c * zaxis;
}

bool ON_Plane::ClosestPointTo(const ON_3dPoint& p, double* s, double* t) const {
    const ON_3dVector v = p - origin;
    if (s)
        *s = v * xaxis;
    if (t)
        *t = v * yaxis;
    return true;
}

ON_3dPoint ON_Plane::ClosestPointTo(const ON_3dPoint& p) const {
    double s = 0.0, t = 0.0;
    ClosestPointTo(p, &s, &t);
    return PointAt(s, t);
}

double ON_Plane::DistanceTo(const ON_3dPoint& p) const { return (p - origin) * zaxis; }

bool ON_Plane::Transform(const ON_Xform& xform) {
    const ON_3dPoint o = xform * origin;
    const ON_3dVector x = (xform * (origin + xaxis)) - o;
    const ON_3dVector y = (xform * (origin + yaxis)) - o;
    ON_Plane p;
    if (!p.CreateFromFrame(o, x, y))
        return false;
    *this = p;
    return true;
}

bool ON_Plane::Flip() {
    const ON_3dVector v = xaxis;
    xaxis = yaxis;
    yaxis = v;
    zaxis = -zaxis;
    UpdateEquation();
    return true;
}

// ---- ON_Polyline

ON_Polyline::ON_Polyline(const ON_3dPointArray& points) : ON_3dPointArray(points) {}

ON_Polyline& ON_Polyline::operator=(const ON_3dPointArray& points) {
    ON_3dPointArray::operator=(points);
    return *this;
}

bool ON_Polyline::IsValid(double tolerance) const {
    if (m_count < 2)
        return false;
    for (int i = 0; i < m_count; i++)
        if (!m_a[i].IsValid())
            return false;
    for (int i = 1; i < m_count; i++) {
        if (tolerance > 0.0 ? m_a[i].DistanceTo(m_a[i - 1]) <= tolerance : m_a[i] == m_a[i - 1])
            return false;
    }
    return true;
}

bool ON_Polyline::IsClosed(double tolerance) const {
    const int last = m_count - 1;
    if (last < 3)
        return false;
    const auto same = [tolerance](const ON_3dPoint& a, const ON_3dPoint& b) {
        return tolerance > 0.0 ? a.DistanceTo(b) <= tolerance : a == b;
    };
    if (!same(m_a[0], m_a[last]))
        return false;
    for (int i = 1; i < last; i++)
        if (!same(m_a[i], m_a[0]) && !same(m_a[i], m_a[last]))
            return true;
    return false;
}

double ON_Polyline::Length() const {
    double d = 0.0;
    for (int i = 1; i < m_count; i++)
        d += m_a[i].DistanceTo(m_a[i - 1]);
    return d;
}

ON_Line ON_Polyline::Segment(int i) const {
    if (i < 0 || i >= m_count - 1)
        return ON_Line(ON_3dPoint::UnsetPoint, ON_3dPoint::UnsetPoint);
    return ON_Line(m_a[i], m_a[i + 1]);
}

ON_3dVector ON_Polyline::SegmentDirection(int i) const {
    if (i < 0 || i >= m_count - 1)
        return ON_3dVector::ZeroVector;
    return m_a[i + 1] - m_a[i];
}

ON_3dPoint ON_Polyline::PointAt(double t) const {
    if (m_count < 1 || !ON_IsValid(t))
        return ON_3dPoint::UnsetPoint;
    if (m_count == 1)
        return m_a[0];
    const int n = m_count - 1;
    int i = (int)floor(t);
    if (i < 0)
        i = 0;
    else if (i >= n)
        i = n - 1;
    return ON_Line(m_a[i], m_a[i + 1]).PointAt(t - i);
}

ON_3dPoint ON_Polyline::ClosestPointTo(const ON_3dPoint& p) const {
    if (m_count < 1)
        return ON_3dPoint::UnsetPoint;
    ON_3dPoint best = m_a[0];
    double bestd = p.DistanceTo(best);
    for (int i = 0; i + 1 < m_count; i++) {
        const ON_3dPoint q = ON_Line(m_a[i], m_a[i + 1]).ClosestPointTo(p);
        const double d = p.DistanceTo(q);
        if (d < bestd) {
            bestd = d;
            best = q;
        }
    }
    return best;
}

int ON_Polyline::Clean(double tolerance) {
    if (m_count < 2)
        return 0;
    int kept = 1;
    for (int i = 1; i < m_count; i++) {
        if (m_a[i].DistanceTo(m_a[kept - 1]) > tolerance)
            m_a[kept++] = m_a[i];
    }
    // keep the last point as the end
    if (kept < m_count && m_a[kept - 1] != m_a[m_count - 1] && kept >= 2)
        m_a[kept - 1] = m_a[m_count - 1];
    const int removed = m_count - kept;
    SetCount(kept);
    return removed;
}
