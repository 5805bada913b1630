#include "opennurbs_arc.h"
#include "opennurbs_ellipse.h"
#include "opennurbs_nurbscurve.h"

namespace {

const double two_pi = 2.0 * ON_PI;

// cos and sin, exact at multiples of pi/2 so that quarter points land on
// the axes without rounding noise.
void CosSin(double a, double& c, double& s) {
    c = cos(a);
    s = sin(a);
    if (fabs(c) < ON_EPSILON || fabs(s) > 1.0 - ON_EPSILON) {
        c = 0.0;
        s = s < 0.0 ? -1.0 : 1.0;
    } else if (fabs(s) < ON_EPSILON || fabs(c) > 1.0 - ON_EPSILON) {
        s = 0.0;
        c = c < 0.0 ? -1.0 : 1.0;
    }
}

// The 9-point rational form shared by circles and ellipses.
int ConicNurbForm(const ON_Plane& plane, double r0, double r1, ON_NurbsCurve& nc) {
    if (!nc.Create(3, true, 3, 9))
        return 0;
    const double h = 0.5 * ON_PI;
    const double knots[10] = {0.0, 0.0, h, h, ON_PI, ON_PI, 3.0 * h, 3.0 * h, two_pi, two_pi};
    for (int i = 0; i < 10; i++)
        nc.m_knot[i] = knots[i];
    const double xy[9][2] = {{r0, 0.0},  {r0, r1},   {0.0, r1}, {-r0, r1}, {-r0, 0.0},
                             {-r0, -r1}, {0.0, -r1}, {r0, -r1}, {r0, 0.0}};
    const double w = 1.0 / sqrt(2.0);
    for (int i = 0; i < 9; i++) {
        const ON_3dPoint p = plane.PointAt(xy[i][0], xy[i][1]);
        if (i % 2)
            nc.SetCV(i, ON_4dPoint(w * p.x, w * p.y, w * p.z, w));
        else
            nc.SetCV(i, p);
    }
    return 2;
}

// One rational quadratic span of a circle over [0, 2*half] radians, weight
// cos(half): the angle from its middle, phi, and the span parameter s in
// [0, 1] are related by tan(phi/2) = tan(half/2) * (2s - 1).
double SpanParameterFromAngle(double angle, double half) {
    const double s = 0.5 * (tan(0.5 * (angle - half)) / tan(0.5 * half) + 1.0);
    return s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
}

double AngleFromSpanParameter(double s, double half) {
    return half + 2.0 * atan(tan(0.5 * half) * (2.0 * s - 1.0));
}

// Equal spans of 'span' radians from angle a0, knots from a0 by the same steps.
bool NurbsFromAngle(double angle, double a0, double span, int spans, double* u) {
    if (!ON_IsValid(angle) || !u)
        return false;
    double x = (angle - a0) / span;
    int k = (int)floor(x);
    if (k < 0)
        k = 0;
    if (k > spans - 1)
        k = spans - 1;
    *u = a0 + span * (k + SpanParameterFromAngle(angle - a0 - k * span, 0.5 * span));
    return true;
}

bool AngleFromNurbs(double u, double a0, double span, int spans, double* angle) {
    if (!ON_IsValid(u) || !angle)
        return false;
    double x = (u - a0) / span;
    int k = (int)floor(x);
    if (k < 0)
        k = 0;
    if (k > spans - 1)
        k = spans - 1;
    double s = x - k;
    s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
    *angle = a0 + k * span + AngleFromSpanParameter(s, 0.5 * span);
    return true;
}

int ArcSpanCount(double angle) {
    const double quarter = (0.5 + ON_SQRT_EPSILON) * ON_PI;
    return angle <= quarter ? 1 : (angle <= 2.0 * quarter ? 2 : 4);
}

}  // namespace

// ---- ON_Circle

ON_Circle::ON_Circle() : radius(1.0) {}

ON_Circle::ON_Circle(const ON_Plane& p, double r) : radius(1.0) { Create(p, r); }

ON_Circle::ON_Circle(const ON_3dPoint& center, double r) : radius(1.0) { Create(center, r); }

ON_Circle::ON_Circle(const ON_Plane& p, const ON_3dPoint& center, double r) : radius(1.0) {
    Create(p, center, r);
}

ON_Circle::ON_Circle(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) : radius(1.0) {
    Create(P, Q, R);
}

bool ON_Circle::Create(const ON_Plane& p, double r) {
    plane = p;
    radius = r;
    return IsValid();
}

bool ON_Circle::Create(const ON_3dPoint& center, double r) {
    plane = ON_xy_plane;
    plane.origin = center;
    plane.UpdateEquation();
    radius = r;
    return IsValid();
}

bool ON_Circle::Create(const ON_Plane& p, const ON_3dPoint& center, double r) {
    plane = p;
    plane.origin = center;
    plane.UpdateEquation();
    radius = r;
    return IsValid();
}

bool ON_Circle::Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) {
    // Circumcentre in the plane of the three points.
    const ON_3dVector a = Q - P, b = R - P;
    const ON_3dVector n = ON_CrossProduct(a, b);
    const double nn = n * n;
    if (!(nn > 0.0) || !std::isfinite(nn))
        return false;
    const ON_3dVector c =
        (ON_CrossProduct(n, a) * (b * b) + ON_CrossProduct(b, n) * (a * a)) * (0.5 / nn);
    const ON_3dPoint center = P + c;
    ON_Plane p;
    if (!p.CreateFromFrame(center, P - center, ON_CrossProduct(n, P - center)))
        return false;
    plane = p;
    radius = c.Length();
    return IsValid();
}

bool ON_Circle::IsValid() const {
    return ON_IsValid(radius) && radius > ON_ZERO_TOLERANCE && plane.IsValid();
}

double ON_Circle::Circumference() const { return fabs(two_pi * radius); }

ON_3dPoint ON_Circle::PointAt(double t) const {
    double c, s;
    CosSin(t, c, s);
    return plane.PointAt(radius * c, radius * s);
}

ON_3dVector ON_Circle::DerivativeAt(int d, double t) const {
    double c, s;
    CosSin(t, c, s);
    double r0 = radius, r1 = radius;
    switch (((d % 4) + 4) % 4) {
        case 1:
            r0 = -r0;
            break;
        case 2:
            r0 = -r0;
            r1 = -r1;
            break;
        case 3:
            r1 = -r1;
            break;
        default:
            break;
    }
    if (d % 2)
        return r0 * s * plane.xaxis + r1 * c * plane.yaxis;
    return r0 * c * plane.xaxis + r1 * s * plane.yaxis;
}

ON_3dVector ON_Circle::TangentAt(double t) const {
    ON_3dVector v = DerivativeAt(1, t);
    v.Unitize();
    return v;
}

bool ON_Circle::ClosestPointTo(const ON_3dPoint& p, double* t) const {
    double u = 0.0, v = 0.0;
    if (!plane.ClosestPointTo(p, &u, &v))
        return false;
    if (u == 0.0 && v == 0.0) {
        if (t)
            *t = 0.0;
        return false;
    }
    double a = atan2(v, u);
    if (a < 0.0)
        a += two_pi;
    if (a >= two_pi)
        a -= two_pi;
    if (t)
        *t = a;
    return true;
}

ON_3dPoint ON_Circle::ClosestPointTo(const ON_3dPoint& p) const {
    double t = 0.0;
    ClosestPointTo(p, &t);
    return PointAt(t);
}

ON_BoundingBox ON_Circle::BoundingBox() const {
    // Extent along world axis k is radius * |projection of the normal's complement|.
    ON_BoundingBox b;
    for (int k = 0; k < 3; k++) {
        const double e =
            fabs(radius) * sqrt(plane.xaxis[k] * plane.xaxis[k] + plane.yaxis[k] * plane.yaxis[k]);
        b.m_min[k] = plane.origin[k] - e;
        b.m_max[k] = plane.origin[k] + e;
    }
    return b;
}

bool ON_Circle::Transform(const ON_Xform& xform) {
    const ON_3dPoint o = xform * plane.origin;
    const ON_3dVector x = xform * (plane.origin + radius * plane.xaxis) - o;
    const ON_3dVector y = xform * (plane.origin + radius * plane.yaxis) - o;
    const double rx = x.Length(), ry = y.Length();
    if (!(rx > 0.0) || fabs(rx - ry) > ON_SQRT_EPSILON * rx ||
        fabs(x * y) > ON_SQRT_EPSILON * rx * ry)
        return false;  // not a similarity in the circle's plane
    ON_Plane p;
    if (!p.CreateFromFrame(o, x, y))
        return false;
    plane = p;
    radius = 0.5 * (rx + ry);
    return true;
}

bool ON_Circle::Translate(const ON_3dVector& delta) {
    plane.origin += delta;
    plane.UpdateEquation();
    return true;
}

bool ON_Circle::Rotate(double angle, const ON_3dVector& axis, const ON_3dPoint& center) {
    ON_Xform r;
    r.Rotation(angle, axis, center);
    return Transform(r);
}

bool ON_Circle::Reverse() {
    plane.yaxis = -plane.yaxis;
    plane.zaxis = -plane.zaxis;
    plane.UpdateEquation();
    return true;
}

int ON_Circle::GetNurbForm(ON_NurbsCurve& nurbs_curve) const {
    if (!IsValid())
        return 0;
    return ConicNurbForm(plane, radius, radius, nurbs_curve);
}

// ---- ON_Arc

ON_Arc::ON_Arc() : m_angle(0.0, two_pi) {}

ON_Arc::ON_Arc(const ON_Circle& circle, double angle_radians) : m_angle(0.0, two_pi) {
    Create(circle, angle_radians);
}

ON_Arc::ON_Arc(const ON_Circle& circle, ON_Interval angle_interval_radians) : m_angle(0.0, two_pi) {
    Create(circle, angle_interval_radians);
}

ON_Arc::ON_Arc(const ON_Plane& p, double r, double angle_radians) : m_angle(0.0, two_pi) {
    Create(p, r, angle_radians);
}

ON_Arc::ON_Arc(const ON_3dPoint& center, double r, double angle_radians) : m_angle(0.0, two_pi) {
    Create(center, r, angle_radians);
}

ON_Arc::ON_Arc(const ON_Plane& p, const ON_3dPoint& center, double r, double angle_radians)
    : m_angle(0.0, two_pi) {
    Create(p, center, r, angle_radians);
}

ON_Arc::ON_Arc(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R)
    : m_angle(0.0, two_pi) {
    Create(P, Q, R);
}

ON_Arc& ON_Arc::operator=(const ON_Circle& circle) {
    ON_Circle::operator=(circle);
    m_angle.Set(0.0, two_pi);
    return *this;
}

bool ON_Arc::Create(const ON_Circle& circle, double angle_radians) {
    return Create(circle, ON_Interval(0.0, angle_radians));
}

bool ON_Arc::Create(const ON_Circle& circle, ON_Interval angle) {
    ON_Circle::operator=(circle);
    if (angle.IsDecreasing()) {
        // Run the other way round: in the flipped plane angle a is angle -a.
        ON_Circle::Reverse();
        angle.Set(-angle[0], -angle[1]);
    }
    m_angle = angle;
    return IsValid();
}

bool ON_Arc::Create(const ON_Plane& p, double r, double angle_radians) {
    return Create(ON_Circle(p, r), angle_radians);
}

bool ON_Arc::Create(const ON_3dPoint& center, double r, double angle_radians) {
    return Create(ON_Circle(center, r), angle_radians);
}

bool ON_Arc::Create(const ON_Plane& p, const ON_3dPoint& center, double r, double angle_radians) {
    return Create(ON_Circle(p, center, r), angle_radians);
}

bool ON_Arc::Create(const ON_3dPoint& P, const ON_3dPoint& Q, const ON_3dPoint& R) {
    ON_Circle c;
    if (!c.Create(P, Q, R))
        return false;
    // c's x axis points at P; the plane's normal makes P -> Q -> R counterclockwise.
    double tq = 0.0, tr = 0.0;
    c.ClosestPointTo(Q, &tq);
    c.ClosestPointTo(R, &tr);
    if (!(tq > 0.0 && tq < tr))
        return false;
    return Create(c, ON_Interval(0.0, tr));
}

bool ON_Arc::Create(const ON_3dPoint& P, const ON_3dVector& T, const ON_3dPoint& Q) {
    // The centre lies on the normal to T at P and is equidistant from P and Q.
    const ON_3dVector chord = Q - P;
    ON_3dVector n = ON_CrossProduct(T, chord);
    if (!n.Unitize())
        return false;
    ON_3dVector toward = ON_CrossProduct(n, T);  // in-plane normal at P, towards the centre
    if (!toward.Unitize())
        return false;
    const double k = toward * chord;
    if (k == 0.0)
        return false;
    const double r = 0.5 * (chord * chord) / k;
    const ON_3dPoint center = P + r * toward;
    ON_Plane p;
    if (!p.CreateFromFrame(center, P - center, ON_CrossProduct(n, P - center)))
        return false;
    ON_Circle c(p, fabs(r));
    double tq = 0.0;
    c.ClosestPointTo(Q, &tq);
    if (!(tq > 0.0))
        return false;
    return Create(c, ON_Interval(0.0, tq));
}

bool ON_Arc::IsValid() const {
    return ON_Circle::IsValid() && m_angle.IsValid() && AngleRadians() > ON_ZERO_TOLERANCE &&
           AngleRadians() <= two_pi + ON_ZERO_TOLERANCE;
}

bool ON_Arc::IsCircle() const { return fabs(fabs(AngleRadians()) - two_pi) <= ON_ZERO_TOLERANCE; }

double ON_Arc::AngleDegrees() const { return AngleRadians() * 180.0 / ON_PI; }

ON_Interval ON_Arc::DomainDegrees() const {
    return ON_Interval(m_angle[0] * 180.0 / ON_PI, m_angle[1] * 180.0 / ON_PI);
}

bool ON_Arc::SetAngleRadians(double a) {
    if (a < 0.0) {
        const double a0 = m_angle[0];
        m_angle.Set(a0 + a, a0);
        Reverse();
    } else
        m_angle.Set(m_angle[0], m_angle[0] + a);
    return fabs(a) > ON_ZERO_TOLERANCE && fabs(a) <= two_pi + ON_ZERO_TOLERANCE;
}

bool ON_Arc::SetAngleIntervalRadians(ON_Interval a) {
    if (!a.IsIncreasing() || a.Length() >= (1.0 + ON_SQRT_EPSILON) * two_pi)
        return false;
    m_angle = a;
    return true;
}

bool ON_Arc::SetAngleDegrees(double a) { return SetAngleRadians(a * ON_PI / 180.0); }

bool ON_Arc::Trim(ON_Interval a) {
    if (!a.IsIncreasing() || a.Length() <= ON_ZERO_TOLERANCE ||
        a.Length() > two_pi + ON_ZERO_TOLERANCE)
        return false;
    m_angle = a;
    return true;
}

bool ON_Arc::ClosestPointTo(const ON_3dPoint& p, double* t) const {
    double a = 0.0;
    const bool rc = ON_Circle::ClosestPointTo(p, &a);
    // Bring a into [m_angle[0], m_angle[0] + 2pi).
    a = m_angle[0] + fmod(fmod(a - m_angle[0], two_pi) + two_pi, two_pi);
    if (a > m_angle[1]) {
        // outside the arc: the nearer end
        const double d0 = p.DistanceTo(PointAt(m_angle[0]));
        const double d1 = p.DistanceTo(PointAt(m_angle[1]));
        a = d0 <= d1 ? m_angle[0] : m_angle[1];
    }
    if (t)
        *t = a;
    return rc;
}

ON_3dPoint ON_Arc::ClosestPointTo(const ON_3dPoint& p) const {
    double t = m_angle[0];
    ClosestPointTo(p, &t);
    return PointAt(t);
}

ON_BoundingBox ON_Arc::BoundingBox() const {
    if (IsCircle())
        return ON_Circle::BoundingBox();
    ON_BoundingBox b;
    b.Set(StartPoint(), false);
    b.Set(EndPoint(), true);
    // quadrant points inside the interval
    for (int k = (int)ceil(m_angle[0] / (0.5 * ON_PI)); k * 0.5 * ON_PI < m_angle[1]; k++)
        b.Set(PointAt(k * 0.5 * ON_PI), true);
    return b;
}

bool ON_Arc::Reverse() {
    if (m_angle.IsValid())
        m_angle.Reverse();
    return ON_Circle::Reverse();
}

int ON_Arc::GetNurbForm(ON_NurbsCurve& nc) const {
    if (!IsValid())
        return 0;
    const double a = AngleRadians();
    const int spans = ArcSpanCount(a);
    const int cv_count = 2 * spans + 1;
    if (!nc.Create(3, true, 3, cv_count))
        return 0;
    const double step = a / spans;
    const double w = cos(0.5 * step);
    const ON_3dPoint center = Center();
    for (int i = 0; i < cv_count; i++) {
        ON_3dPoint p = PointAt(m_angle[0] + 0.5 * step * i);
        if (i == cv_count - 1)
            p = IsCircle() ? StartPoint() : EndPoint();
        if (i % 2) {
            // the tangent lines' meeting point, w*(it) = p + (w-1)*center
            const ON_3dPoint q = p + (w - 1.0) * ON_3dVector(center);
            nc.SetCV(i, ON_4dPoint(q.x, q.y, q.z, w));
        } else
            nc.SetCV(i, p);
    }
    nc.m_knot[0] = nc.m_knot[1] = m_angle[0];
    for (int s = 1; s < spans; s++)
        nc.m_knot[2 * s] = nc.m_knot[2 * s + 1] = m_angle[0] + s * step;
    nc.m_knot[2 * spans] = nc.m_knot[2 * spans + 1] = m_angle[1];
    return 2;
}

bool ON_Arc::GetNurbFormParameterFromRadian(double radians, double* nurbs_param) const {
    if (!IsValid())
        return false;
    const int spans = ArcSpanCount(AngleRadians());
    return NurbsFromAngle(radians, m_angle[0], AngleRadians() / spans, spans, nurbs_param);
}

bool ON_Arc::GetRadianFromNurbFormParameter(double nurbs_param, double* radians) const {
    if (!IsValid())
        return false;
    const int spans = ArcSpanCount(AngleRadians());
    return AngleFromNurbs(nurbs_param, m_angle[0], AngleRadians() / spans, spans, radians);
}

// ---- ON_Ellipse

ON_Ellipse::ON_Ellipse() { radius[0] = radius[1] = 0.0; }

ON_Ellipse::ON_Ellipse(const ON_Plane& p, double rx, double ry) { Create(p, rx, ry); }

ON_Ellipse::ON_Ellipse(const ON_Circle& c) { Create(c); }

ON_Ellipse& ON_Ellipse::operator=(const ON_Circle& c) {
    Create(c);
    return *this;
}

bool ON_Ellipse::Create(const ON_Plane& p, double rx, double ry) {
    plane = p;
    radius[0] = rx;
    radius[1] = ry;
    return IsValid();
}

bool ON_Ellipse::Create(const ON_Circle& c) { return Create(c.plane, c.radius, c.radius); }

bool ON_Ellipse::IsValid() const {
    return plane.IsValid() && ON_IsValid(radius[0]) && ON_IsValid(radius[1]) &&
           radius[0] > ON_ZERO_TOLERANCE && radius[1] > ON_ZERO_TOLERANCE;
}

bool ON_Ellipse::IsCircle() const {
    return IsValid() && fabs(radius[0] - radius[1]) <= fabs(radius[0]) * ON_ZERO_TOLERANCE;
}

ON_3dPoint ON_Ellipse::PointAt(double t) const {
    double c, s;
    CosSin(t, c, s);
    return plane.PointAt(radius[0] * c, radius[1] * s);
}

ON_3dVector ON_Ellipse::DerivativeAt(int d, double t) const {
    ON_Circle unit(plane, 1.0);
    const ON_3dVector v = unit.DerivativeAt(d, t);
    return radius[0] * (v * plane.xaxis) * plane.xaxis +
           radius[1] * (v * plane.yaxis) * plane.yaxis;
}

ON_BoundingBox ON_Ellipse::BoundingBox() const {
    ON_BoundingBox b;
    for (int k = 0; k < 3; k++) {
        const double a = radius[0] * plane.xaxis[k], c = radius[1] * plane.yaxis[k];
        const double e = sqrt(a * a + c * c);
        b.m_min[k] = plane.origin[k] - e;
        b.m_max[k] = plane.origin[k] + e;
    }
    return b;
}

bool ON_Ellipse::Transform(const ON_Xform& xform) {
    const ON_3dPoint o = xform * plane.origin;
    const ON_3dVector x = xform * plane.PointAt(radius[0], 0.0) - o;
    const ON_3dVector y = xform * plane.PointAt(0.0, radius[1]) - o;
    const double rx = x.Length(), ry = y.Length();
    if (!(rx > 0.0 && ry > 0.0) || fabs(x * y) > ON_SQRT_EPSILON * rx * ry)
        return false;  // the axes must stay perpendicular
    ON_Plane p;
    if (!p.CreateFromFrame(o, x, y))
        return false;
    plane = p;
    radius[0] = rx;
    radius[1] = ry;
    return true;
}

int ON_Ellipse::GetNurbForm(ON_NurbsCurve& nurbs_curve) const {
    if (!IsValid())
        return 0;
    return ConicNurbForm(plane, radius[0], radius[1], nurbs_curve);
}

bool ON_Ellipse::GetNurbFormParameterFromEllipseParameter(double ellipse_param,
                                                          double* nurbs_param) const {
    if (!ON_IsValid(ellipse_param) || !nurbs_param)
        return false;
    // reduce to [0, 2pi], keeping 2pi itself (the end of a full turn)
    double t = fmod(ellipse_param, two_pi);
    if (t < 0.0)
        t += two_pi;
    if (t == 0.0 && ellipse_param > 0.0)
        t = two_pi;
    return NurbsFromAngle(t, 0.0, 0.5 * ON_PI, 4, nurbs_param);
}

bool ON_Ellipse::GetEllipseParameterFromNurbFormParameter(double nurbs_param,
                                                          double* ellipse_param) const {
    return AngleFromNurbs(nurbs_param, 0.0, 0.5 * ON_PI, 4, ellipse_param);
}
