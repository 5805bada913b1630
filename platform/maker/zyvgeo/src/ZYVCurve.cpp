/*
 * Decides whether a curve is a line, circle, arc or polyline. A curve class that holds the shape
 * directly is read from its own data; any other curve goes through its NURBS form with positive
 * weights. Lines are judged by their control points, while circles and arcs are judged by points
 * sampled in every span. IsCircle and IsArc share CircularShape and differ only in whether they
 * demand a closed or an open result. Distances are measured against Tolerance, and a failed test
 * leaves the output untouched.
 */
#include "ZYVCurve.h"

#include <vector>

namespace {

const double two_pi = 2.0 * ON_PI;

// A curve's NURBS form with positive weights, or false.
bool PositiveNurbs(const ON_Curve* curve, ON_NurbsCurve& nc) {
    // Positive weights keep every curve point a convex combination of control points, which IsLine
    // relies on; the negated comparison also refuses NaN weights.
    if (!curve || !curve->GetNurbForm(nc) || !nc.IsValid() || nc.Dimension() > 3)
        return false;
    for (int i = 0; i < nc.CVCount(); i++)
        if (!(nc.Weight(i) > 0.0))
            return false;
    return true;
}

// Points of the curve: the ends of every non-empty span and a fixed number
// between, enough to see any departure from a conic within one span.
bool Samples(const ON_NurbsCurve& nc, std::vector<ON_3dPoint>& pts) {
    const int spans = nc.SpanCount();
    if (spans < 1)
        return false;
    std::vector<double> s(spans + 1);
    if (!nc.GetSpanVector(s.data()))
        return false;
    // For a cubic (order 4), per = 20, so three spans give 3 * 20 + 1 = 61 points.
    const int per = 4 * nc.Order() + 4;
    pts.clear();
    pts.reserve((size_t)spans * per + 1);
    int hint = 0;
    for (int i = 0; i < spans; i++)
        for (int k = 0; k < per; k++) {
            ON_3dPoint p;
            // Each span's points are taken from its right side, starting at the span's first knot;
            // hint speeds up the span search.
            if (!nc.EvPoint(s[i] + (s[i + 1] - s[i]) * k / per, p, 1, &hint))
                return false;
            pts.push_back(p);
        }
    ON_3dPoint end;
    // The final end is evaluated from the left so that it belongs to the last span.
    if (!nc.EvPoint(s[spans], end, -1, &hint))
        return false;
    pts.push_back(end);
    return true;
}

// The circle a curve runs round: plane x axis towards the start, normal
// such that the curve turns counterclockwise; sweep in radians.
bool CircularShape(const ON_Curve* curve, ON_Circle& circle, double& sweep, bool& closed) {
    if (!curve || !curve->IsValid())
        return false;
    const double tol = ZYVCurve::Tolerance(curve);
    ON_3dPoint center, start, end;
    ON_3dVector normal;
    double radius = 0.0;
    std::vector<ON_3dPoint> pts;

    if (const ON_ArcCurve* ac = ON_ArcCurve::Cast(curve)) {
        const ON_Arc& a = ac->m_arc;
        center = a.Center();
        normal = a.Normal();
        radius = a.Radius();
        start = a.StartPoint();
        end = a.EndPoint();
        sweep = a.AngleRadians();
        closed = a.IsCircle();
    } else {
        // Lines and polylines cannot be circular, so they are refused before any NURBS form is
        // built.
        if (ON_LineCurve::Cast(curve) || ON_PolylineCurve::Cast(curve))
            return false;
        ON_NurbsCurve nc;
        // Degree 1 means straight pieces. At least 4 points make the indices 0, n/3 and 2n/3
        // distinct.
        if (!PositiveNurbs(curve, nc) || nc.Degree() < 2 || !Samples(nc, pts) || pts.size() < 4)
            return false;
        const size_t n = pts.size() - 1;
        ON_Circle fit;
        // With n = 60, the circle passes through samples 0, 20 and 40. Create fails when they are
        // collinear or coincide.
        if (!fit.Create(pts[0], pts[n / 3], pts[(2 * n) / 3]))
            return false;
        center = fit.Center();
        normal = fit.Normal();
        radius = fit.Radius();
        start = pts.front();
        end = pts.back();
        // every point on the circle and in its plane
        for (const ON_3dPoint& p : pts) {
            // Each sample must lie within tol of the radius and of the circle's plane.
            if (fabs(p.DistanceTo(center) - radius) > tol || fabs((p - center) * normal) > tol)
                return false;
        }
        // the angle must advance one way only
        ON_Plane pl;
        // x points to the start and y = normal × x, so atan2 measures angles counterclockwise
        // about the normal.
        if (!pl.CreateFromFrame(center, start - center, ON_CrossProduct(normal, start - center)))
            return false;
        // Converts tol to an angle at this radius. For example, radius 10 and tol 1e-8 give 1e-9
        // radians.
        const double angtol = tol / radius;
        double total = 0.0, prev = 0.0;
        int sense = 0;
        for (size_t i = 1; i < pts.size(); i++) {
            double u, v;
            pl.ClosestPointTo(pts[i], &u, &v);
            const double a = atan2(v, u);
            // Wraps the step into (-π, π], so that crossing the ±π seam counts as a small step.
            double d = a - prev;
            while (d > ON_PI)
                d -= two_pi;
            while (d <= -ON_PI)
                d += two_pi;
            prev = a;
            // A step beyond 135 degrees could have gone either way round, so its sign cannot be
            // trusted.
            if (fabs(d) > 0.75 * ON_PI)
                return false;  // too coarse to follow
            // Steps within rounding still add to the total but never fix or break the sense.
            if (fabs(d) <= angtol) {
                total += d;
                continue;
            }
            const int sgn = d > 0.0 ? 1 : -1;
            if (sense == 0)
                sense = sgn;
            else if (sgn != sense)
                return false;  // turns back
            total += d;
        }
        // A clockwise run flips the normal, which makes the curve counterclockwise and its sweep
        // positive.
        if (sense < 0) {
            normal = -normal;
            total = -total;
        }
        sweep = total;
        closed = start.DistanceTo(end) <= tol;
        // A closed curve must turn exactly 2π within 64 angtol. A doubled circle, with a sweep
        // near 4π, is refused here.
        if (closed && fabs(sweep - two_pi) > 64.0 * angtol)
            return false;  // closed but not exactly once round
    }
    // Checks shared with arc curves: a radius larger than rounding, and a sweep in (0, 2π].
    if (!(radius > tol) || !(sweep > 0.0) || sweep > two_pi + 1e-9)
        return false;
    ON_Plane plane;
    // With the x axis towards the start, circle.PointAt(0) is the curve's start.
    if (!plane.CreateFromFrame(center, start - center, ON_CrossProduct(normal, start - center)))
        return false;
    circle = ON_Circle(plane, radius);
    return circle.IsValid();
}

}  // namespace

// Example: a bounding-box diagonal of 500 gives 5e-7. A diagonal of 0.2, a failed box or a
// non-finite size gives 1e-9.
double ZYVCurve::Tolerance(const ON_Curve* curve) {
    double size = 0.0;
    ON_BoundingBox b;
    if (curve && curve->GetBoundingBox(b))
        size = b.Diagonal().Length();
    // The negated test also catches NaN.
    if (!(size >= 1.0) || !std::isfinite(size))
        size = 1.0;
    return 1e-9 * size;
}

int ZYVCurve::IsLine(const ON_Curve* curve, ON_Line& line) {
    if (!curve || !curve->IsValid())
        return 0;
    if (const ON_LineCurve* lc = ON_LineCurve::Cast(curve)) {
        line = lc->m_line;
        return 1;
    }
    if (ON_ArcCurve::Cast(curve))
        return 0;
    ON_NurbsCurve nc;
    if (!PositiveNurbs(curve, nc))
        return 0;
    const double tol = Tolerance(curve);
    const ON_3dPoint a = nc.PointAtStart(), b = nc.PointAtEnd();
    const double len = a.DistanceTo(b);
    // A closed curve, or one whose ends coincide, has no direction and is refused.
    if (!(len > tol))
        return 0;
    const ON_3dVector dir = (b - a) / len;
    // control points on the segment and in order along it: the curve then
    // stays on the segment and runs forward (variation diminishing).
    double last = -tol;
    for (int i = 0; i < nc.CVCount(); i++) {
        ON_3dPoint p;
        if (!nc.GetCV(i, p))
            return 0;
        const double s = (p - a) * dir;
        if ((p - (a + s * dir)).Length() > tol || s < last - tol || s > len + tol)
            return 0;
        if (s > last)
            last = s;
    }
    line = ON_Line(a, b);
    return 1;
}

int ZYVCurve::IsCircle(const ON_Curve* curve, ON_Circle& circle) {
    ON_Circle c;
    double sweep = 0.0;
    bool closed = false;
    if (!CircularShape(curve, c, sweep, closed) || !closed)
        return 0;
    circle = c;
    return 1;
}

int ZYVCurve::IsArc(const ON_Curve* curve, ON_Arc& arc) {
    ON_Circle c;
    double sweep = 0.0;
    bool closed = false;
    if (!CircularShape(curve, c, sweep, closed) || closed)
        return 0;
    ON_Arc a;
    // This refuses an open curve whose sweep lies so near 2π that the arc counts as a full circle.
    if (!a.Create(c, ON_Interval(0.0, sweep)) || a.IsCircle())
        return 0;
    arc = a;
    return 1;
}

int ZYVCurve::IsPolyline(const ON_Curve* curve, ON_Polyline& polyline) {
    if (!curve || !curve->IsValid())
        return 0;
    // The vertices are copied as they stand, without further checks.
    if (const ON_PolylineCurve* pc = ON_PolylineCurve::Cast(curve)) {
        polyline = pc->m_pline;
        return 1;
    }
    if (const ON_LineCurve* lc = ON_LineCurve::Cast(curve)) {
        ON_Polyline p;
        p.Append(lc->m_line.from);
        p.Append(lc->m_line.to);
        polyline = p;
        return 1;
    }
    // The segments are chained: each segment's first point must meet the previous segment's last
    // point and is then appended only once.
    if (const ON_PolyCurve* poly = ON_PolyCurve::Cast(curve)) {
        const double tol = Tolerance(curve);
        ON_Polyline all;
        for (int i = 0; i < poly->Count(); i++) {
            ON_Polyline part;
            if (IsPolyline(poly->SegmentCurve(i), part) != 1)
                return 0;
            int from = 0;
            if (all.Count() > 0) {
                if (all[all.Count() - 1].DistanceTo(part[0]) > tol)
                    return 0;  // a gap
                from = 1;
            }
            for (int k = from; k < part.Count(); k++)
                all.Append(part[k]);
        }
        // A poly curve with no segments leaves nothing to return.
        if (all.Count() < 2)
            return 0;
        polyline = all;
        return 1;
    }
    if (ON_ArcCurve::Cast(curve))
        return 0;
    ON_NurbsCurve nc;
    // With degree 1, the control points are the vertices. Positive weights change only the speed
    // along each segment, not its straightness.
    if (!PositiveNurbs(curve, nc) || nc.Degree() != 1)
        return 0;
    ON_Polyline p;
    p.Reserve(nc.CVCount());
    for (int i = 0; i < nc.CVCount(); i++) {
        ON_3dPoint q;
        if (!nc.GetCV(i, q))
            return 0;
        p.Append(q);
    }
    polyline = p;
    return 1;
}
