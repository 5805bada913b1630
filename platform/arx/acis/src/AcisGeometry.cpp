// Analytic and B-spline geometry from ACIS records.
#include "acis/Acis.h"
#include "AcisGeometry.h"

#include "AcisSpline.h"

#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>

namespace acis {

namespace {

// Lengths, radii and direction components below this count as zero. Axes also uses it, scaled by
// the reference's length, to reject a reference that is almost parallel to the normal.
constexpr double kZero = 1e-12;

// The three consecutive doubles of a record's vector field, read as a point (P) or as a vector
// (V).
gp_Pnt P(const double v[3]) { return gp_Pnt(v[0], v[1], v[2]); }
gp_Vec V(const double v[3]) { return gp_Vec(v[0], v[1], v[2]); }

// Checks the first `n` values and is true only if none is NaN or infinite, so n = 0 gives true.
bool Finite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The largest absolute coordinate, so (3, -7, 2) gives 7. Reach compares this against kMaxReach
// rather than a Euclidean length.
double Far(const gp_XYZ& p) {
    return std::max({std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
}

// How far a curve or surface reaches from the origin: its location plus its
// radii, or its farthest pole. Infinite lines and planes count by their root.
double Reach(const Handle(Geom_Curve) & c) {
    // A B-spline counts by its farthest pole, because the curve stays inside the hull of its
    // poles.
    if (auto b = Handle(Geom_BSplineCurve)::DownCast(c)) {
        double r = 0;
        for (int i = 1; i <= b->NbPoles(); ++i)
            r = std::max(r, Far(b->Pole(i).XYZ()));
        return r;
    }
    // A line is infinite, so only its root point is measured.
    if (auto l = Handle(Geom_Line)::DownCast(c))
        return Far(l->Position().Location().XYZ());
    // A circle adds its radius and an ellipse adds its major radius. Any other conic adds nothing
    // to its location's reach.
    if (auto k = Handle(Geom_Conic)::DownCast(c)) {
        double radius = 0;
        if (auto ci = Handle(Geom_Circle)::DownCast(c))
            radius = ci->Radius();
        else if (auto el = Handle(Geom_Ellipse)::DownCast(c))
            radius = el->MajorRadius();
        return Far(k->Location().XYZ()) + radius;
    }
    // Any other curve type reaches 0, so the kMaxReach test in Curve always passes it.
    return 0;
}

double Reach(const Handle(Geom_Surface) & s) {
    // Every pole of the U by V net is visited, and the farthest one stands for the surface.
    if (auto b = Handle(Geom_BSplineSurface)::DownCast(s)) {
        double r = 0;
        for (int i = 1; i <= b->NbUPoles(); ++i)
            for (int j = 1; j <= b->NbVPoles(); ++j)
                r = std::max(r, Far(b->Pole(i, j).XYZ()));
        return r;
    }
    // The extrusion direction is unbounded, so only the swept basis curve is measured.
    if (auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s))
        return Reach(e->BasisCurve());
    // Centre, major radius and minor radius are added: a torus centred at (10, 0, 0) with R = 5
    // and r = 1 reaches 16.
    if (auto t = Handle(Geom_ToroidalSurface)::DownCast(s))
        return Far(t->Location().XYZ()) + t->MajorRadius() + t->MinorRadius();
    if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s))
        return Far(sp->Location().XYZ()) + sp->Radius();
    if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s))
        return Far(cy->Location().XYZ()) + cy->Radius();
    if (auto co = Handle(Geom_ConicalSurface)::DownCast(s))
        return Far(co->Location().XYZ()) + co->RefRadius();
    // A plane is unbounded and counts by its location alone, as a line does.
    if (auto pl = Handle(Geom_Plane)::DownCast(s))
        return Far(pl->Location().XYZ());
    return 0;
}

// Axes from a normal and a reference direction; the reference is made
// perpendicular, or chosen when it is missing or parallel.
bool Axes(const gp_Pnt& o, const gp_Vec& n, const gp_Vec* x, gp_Ax3& out) {
    // A zero normal gives false and leaves `out` unchanged. Each caller turns this into its own
    // error text.
    if (n.Magnitude() < kZero)
        return false;
    gp_Dir nd(n);
    if (x) {
        // Removes the part of x that lies along the normal. With n = (0, 0, 1) and x = (1, 0, 1),
        // this leaves xp = (1, 0, 0).
        gp_Vec xp = *x - nd.XYZ() * x->Dot(gp_Vec(nd));
        // The threshold grows with |x|, so a long reference that is nearly parallel to n still
        // falls through. For example, x = (0, 0, 5) leaves xp = 0.
        if (xp.Magnitude() > kZero * (1 + x->Magnitude())) {
            out = gp_Ax3(o, nd, gp_Dir(xp));
            return true;
        }
    }
    // With no usable reference, gp_Ax3 picks its own X direction perpendicular to the normal.
    out = gp_Ax3(o, nd);
    return true;
}

// Each analytic surface from its view; null, with `error`, for one the
// record states with zero axes or radii.
Handle(Geom_Surface) MakePlane(const Document& doc, const FieldView& v, std::string& error) {
    // Root, normal and u direction are read; the u direction only fixes the plane's X axis through
    // Axes. Non-finite input also reports "zero normal".
    double o[3], n[3], u[3];
    VecField(doc, v, plane::kRoot, o);
    VecField(doc, v, plane::kNormal, n);
    VecField(doc, v, plane::kUDir, u);
    gp_Ax3 ax;
    gp_Vec uv = V(u);
    if (!Finite(o, 3) || !Finite(n, 3) || !Finite(u, 3) || !Axes(P(o), V(n), &uv, ax)) {
        error = "plane with a zero normal";
        return nullptr;
    }
    return new Geom_Plane(ax);
}

Handle(Geom_Surface)
    MakeCone(const Document& doc, const FieldView& v, bool& flip, std::string& error) {
    // The record gives a centre, a normal, a major axis vector, a minor-to-major ratio, and the
    // sine and cosine of the half angle. A (sin, cos) pair whose length is below 0.5 is rejected
    // as not a direction. The ratio must lie in (kZero, 1e6].
    double c[3], n[3], m[3], ratio, sn, cs;
    VecField(doc, v, cone::kCenter, c);
    VecField(doc, v, cone::kNormal, n);
    VecField(doc, v, cone::kMajor, m);
    NumField(doc, v, cone::kRatio, ratio);
    NumField(doc, v, cone::kSin, sn);
    NumField(doc, v, cone::kCos, cs);
    gp_Vec nv = V(n), mv = V(m);
    if (!Finite(c, 3) || !Finite(n, 3) || !Finite(m, 3) || !std::isfinite(ratio) ||
        !std::isfinite(sn) || !std::isfinite(cs) || nv.Magnitude() < kZero ||
        mv.Magnitude() < kZero || nv.IsParallel(mv, 1e-9) || !(ratio > kZero) || ratio > 1e6 ||
        std::hypot(sn, cs) < 0.5) {
        error = "cone with zero axes";
        return nullptr;
    }
    // The major axis becomes X. The parallel test above keeps this gp_Ax3 from being degenerate.
    gp_Ax3 ax(P(c), gp_Dir(nv), gp_Dir(mv));
    // The major axis length is the radius in the reference plane through the centre.
    const double R = mv.Magnitude();
    // A negative cosine turns the normal towards the axis.
    flip = cs < 0;
    // A zero cosine makes tanA infinite. atan then gives ±π/2, which the half-angle test below
    // rejects.
    const double tanA = sn / cs;
    // A ratio other than 1 means an elliptical section, which is only built when the sine is zero,
    // that is for a cylinder.
    if (std::fabs(ratio - 1.0) > 1e-9) {
        if (std::fabs(sn) > 1e-12) {
            error = "elliptical cone not supported";
            return nullptr;
        }
        // An elliptical cylinder: the ellipse swept along the axis.
        Handle(Geom_Curve) base;
        // Geom_Ellipse needs major ≥ minor. For a ratio above 1 the axes swap and Y carries the
        // major radius: R = 2 with ratio 1.5 gives 3 along Y and 2 along X.
        if (ratio < 1.0)
            base = new Geom_Ellipse(ax.Ax2(), R, R * ratio);
        else
            base = new Geom_Ellipse(gp_Ax2(P(c), gp_Dir(nv), ax.YDirection()), R * ratio, R);
        return new Geom_SurfaceOfLinearExtrusion(base, gp_Dir(nv));
    }
    // A zero sine with a circular section is a plain cylinder of the major-axis radius.
    if (std::fabs(sn) < 1e-12)
        return new Geom_CylindricalSurface(ax, R);
    // A negative cosine also flips the angle's sign: sin 0.5 with cos -0.866 gives -30° and flip =
    // true.
    const double ang = std::atan(tanA);
    if (std::fabs(ang) > M_PI / 2 - 1e-9) {
        error = "cone with a flat half angle";
        return nullptr;
    }
    // The radius is taken in the reference plane through the record's centre, and the half angle
    // keeps its sign.
    return new Geom_ConicalSurface(ax, ang, R);
}

Handle(Geom_Surface)
    MakeSphere(const Document& doc, const FieldView& v, bool& flip, std::string& error) {
    // The uv origin and pole keep these defaults for any field VecField does not write.
    double c[3], rad, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    VecField(doc, v, sphere::kCenter, c);
    NumField(doc, v, sphere::kRadius, rad);
    VecField(doc, v, sphere::kUvOrigin, x);
    VecField(doc, v, sphere::kPole, z);
    // Only a zero radius is rejected here; a negative radius is accepted and turned into a flip
    // below.
    if (!Finite(c, 3) || !std::isfinite(rad) || std::fabs(rad) < kZero || false) {
        error = "sphere with a zero radius";
        return nullptr;
    }
    gp_Ax3 ax;
    gp_Vec xv = V(x);
    // The pole is the axis and the uv origin is the reference, made perpendicular by Axes.
    if (!Axes(P(c), V(z), &xv, ax)) {
        error = "sphere with a zero pole";
        return nullptr;
    }
    // OCC needs a positive radius, so a negative one is stored as its absolute value with the
    // normal flipped.
    flip = rad < 0;
    return new Geom_SphericalSurface(ax, std::fabs(rad));
}

Handle(Geom_Surface)
    MakeTorus(const Document& doc, const FieldView& v, bool& flip, std::string& error) {
    // The uv origin starts at zero, and hasX tells whether the record gave one. Without it, Axes
    // chooses the X direction itself.
    double c[3], n[3], R, rr, x[3] = {0, 0, 0};
    VecField(doc, v, torus::kCenter, c);
    VecField(doc, v, torus::kNormal, n);
    NumField(doc, v, torus::kMajor, R);
    NumField(doc, v, torus::kMinor, rr);
    bool hasX = VecField(doc, v, torus::kUvOrigin, x);
    // Only the minor radius must be non-zero. A zero major radius passes, and a negative one is
    // rejected after flip is set.
    if (!Finite(c, 3) || !Finite(n, 3) || !std::isfinite(R) || !std::isfinite(rr) ||
        std::fabs(rr) < kZero) {
        error = "torus with a zero radius";
        return nullptr;
    }
    gp_Ax3 ax;
    gp_Vec xv = V(x);
    if (!Axes(P(c), V(n), hasX ? &xv : nullptr, ax)) {
        error = "torus with a zero axis";
        return nullptr;
    }
    // A negative minor radius means the normal points inward, and the torus is built with its
    // absolute value.
    flip = rr < 0;
    if (R < 0) {
        error = "torus with a negative major radius";
        return nullptr;
    }
    return new Geom_ToroidalSurface(ax, R, std::fabs(rr));
}

}  // namespace

// Analytic records are short: every number in them must be within reach, or
// the zero tests below would name the wrong fault.
bool Geometry::WithinReach(int rec, std::string& error) const {
    // Scans every token of the record; tokens that are not numbers are skipped. Non-finite numbers
    // pass here and are caught by each maker's Finite tests.
    const Record& r = doc_.records[rec];
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i) {
        const Token& t = doc_.tokens[i];
        if (!TokenIsNumber(t))
            continue;
        const double x = std::fabs(TokenNumber(t));
        if (std::isfinite(x) && x > kMaxReach) {
            error = std::string(doc_.TypeName(r)) + " " + BeyondReach(x);
            return false;
        }
    }
    return true;
}

// One cache slot per record, indexed by record number, so `rec` must be a valid index into
// doc.records.
Geometry::Geometry(const Document& doc)
    : doc_(doc),
      curves_(doc.records.size()),
      surfaces_(doc.records.size()),
      flips_(doc.records.size(), 0) {
    touched_.reserve(doc.records.size() / 3);
}

// Only the slots listed in touched_ are cleared, so the cost follows what the last body built, not
// the document's size.
void Geometry::Reset() {
    for (int r : touched_) {
        curves_[r].Nullify();
        surfaces_[r].Nullify();
        flips_[r] = 0;
    }
    touched_.clear();
}

// A cached curve is returned without applying `t`. The cache holds curves already moved by the
// current body's transform, so Reset must run before a body with another transform.
Handle(Geom_Curve) Geometry::Curve(int rec, const gp_Trsf* t, std::string& error) {
    if (!curves_[rec].IsNull())
        return curves_[rec];
    Handle(Geom_Curve) c;
    try {
        // Failures are not cached: a record that fails is rebuilt, and its error reported, on
        // every call.
        c = MakeCurve(rec, error);
        if (!c.IsNull() && t)
            c->Transform(*t);
        if (!c.IsNull()) {
            const double reach = Reach(c);
            // Written as a negated ≤ so that a NaN reach is rejected too.
            if (!(reach <= kMaxReach)) {
                error = std::string(doc_.TypeName(doc_.records[rec])) + " " + BeyondReach(reach);
                c.Nullify();
            }
        }
    } catch (const Standard_Failure&) {
        c.Nullify();
        if (error.empty())
            error = "unreadable curve";
    }
    if (!c.IsNull()) {
        curves_[rec] = c;
        touched_.push_back(rec);
    }
    return c;
}

Handle(Geom_Surface) Geometry::Surface(int rec, const gp_Trsf* t, bool& flip, std::string& error) {
    // A cache hit also restores the flip stored with the surface.
    if (!surfaces_[rec].IsNull()) {
        flip = flips_[rec] != 0;
        return surfaces_[rec];
    }
    Handle(Geom_Surface) s;
    flip = false;
    try {
        s = MakeSurface(rec, flip, error);
        if (!s.IsNull() && t) {
            s->Transform(*t);
            // A reflecting transform turns the surface's normal over.
            if (t->IsNegative())
                flip = !flip;
        }
        if (!s.IsNull()) {
            const double reach = Reach(s);
            if (!(reach <= kMaxReach)) {
                error = std::string(doc_.TypeName(doc_.records[rec])) + " " + BeyondReach(reach);
                s.Nullify();
            }
        }
    } catch (const Standard_Failure&) {
        s.Nullify();
        if (error.empty())
            error = "unreadable surface";
    }
    if (!s.IsNull()) {
        surfaces_[rec] = s;
        flips_[rec] = flip;
        touched_.push_back(rec);
    }
    return s;
}

// Intcurve and CurveOther records return before ViewRecord and WithinReach. Their size is checked
// only through Reach in Curve.
Handle(Geom_Curve) Geometry::MakeCurve(int rec, std::string& error) {
    const Record& r = doc_.records[rec];
    FieldView v;
    if (r.kind == Kind::Intcurve)
        return SplineCurve(doc_, rec, error);
    if (r.kind == Kind::CurveOther) {
        error = "unsupported curve " + std::string(doc_.TypeName(r));
        return nullptr;
    }
    if (!ViewRecord(doc_, r, v)) {
        error = "malformed " + std::string(doc_.TypeName(r)) + " record";
        return nullptr;
    }
    if (!WithinReach(rec, error))
        return nullptr;
    // A straight needs a finite root and a non-zero direction. gp_Dir normalises the direction.
    if (r.kind == Kind::Straight) {
        double o[3], d[3];
        VecField(doc_, v, straight::kRoot, o);
        VecField(doc_, v, straight::kDir, d);
        if (!Finite(o, 3) || !Finite(d, 3) || V(d).Magnitude() < kZero) {
            error = "straight curve with a zero direction";
            return nullptr;
        }
        return new Geom_Line(P(o), gp_Dir(V(d)));
    }
    // Same ratio rules as the elliptical cone: the ratio lies in (kZero, 1e6], and the normal and
    // major axis are non-zero and not parallel.
    if (r.kind == Kind::Ellipse) {
        double c[3], n[3], m[3], ratio;
        VecField(doc_, v, ellipse::kCenter, c);
        VecField(doc_, v, ellipse::kNormal, n);
        VecField(doc_, v, ellipse::kMajor, m);
        NumField(doc_, v, ellipse::kRatio, ratio);
        gp_Vec nv = V(n), mv = V(m);
        if (!Finite(c, 3) || !Finite(n, 3) || !Finite(m, 3) || !std::isfinite(ratio) ||
            nv.Magnitude() < kZero || mv.Magnitude() < kZero || nv.IsParallel(mv, 1e-9) ||
            !(ratio > kZero) || ratio > 1e6) {
            error = "ellipse with zero axes";
            return nullptr;
        }
        const double R = mv.Magnitude();
        gp_Ax2 ax(P(c), gp_Dir(nv), gp_Dir(mv));
        // A ratio within 1e-12 of 1 gives a circle. Otherwise R = 4 with ratio 0.5 gives an
        // ellipse with radii 4 and 2.
        if (std::fabs(ratio - 1.0) < 1e-12)
            return new Geom_Circle(ax, R);
        if (ratio < 1.0)
            return new Geom_Ellipse(ax, R, R * ratio);
        // Minor axis longer than the major: the Y axis leads.
        gp_Ax2 ay(P(c), gp_Dir(nv), ax.YDirection());
        return new Geom_Ellipse(ay, R * ratio, R);
    }
    error = "unsupported curve";
    return nullptr;
}

// Spline and SurfaceOther records return before ViewRecord and WithinReach, as in MakeCurve.
Handle(Geom_Surface) Geometry::MakeSurface(int rec, bool& flip, std::string& error) {
    const Record& r = doc_.records[rec];
    if (r.kind == Kind::Spline)
        return SplineSurface(doc_, rec, flip, error);
    if (r.kind == Kind::SurfaceOther) {
        error = "unsupported surface " + std::string(doc_.TypeName(r));
        return nullptr;
    }
    FieldView v;
    if (!ViewRecord(doc_, r, v)) {
        error = "malformed " + std::string(doc_.TypeName(r)) + " record";
        return nullptr;
    }
    if (!WithinReach(rec, error))
        return nullptr;
    // Each maker may set flip and error, and returns null on failure.
    switch (r.kind) {
        case Kind::Plane:
            return MakePlane(doc_, v, error);
        case Kind::Cone:
            return MakeCone(doc_, v, flip, error);
        case Kind::Sphere:
            return MakeSphere(doc_, v, flip, error);
        case Kind::Torus:
            return MakeTorus(doc_, v, flip, error);
        default:
            break;
    }
    error = "unsupported surface";
    return nullptr;
}

// The slack grows with p's coordinates: p = (100, 0, 0) allows a miss of 0.101.
bool Geometry::Parameter(const Handle(Geom_Curve) & c, const gp_Pnt& p, double& u) const {
    const double slack = 1e-3 * (1.0 + std::fabs(p.X()) + std::fabs(p.Y()) + std::fabs(p.Z()));
    // Lines, circles and ellipses use ElCLib's closed-form parameter of the nearest point.
    if (auto l = Handle(Geom_Line)::DownCast(c)) {
        u = ElCLib::Parameter(l->Lin(), p);
    } else if (auto ci = Handle(Geom_Circle)::DownCast(c)) {
        u = ElCLib::Parameter(ci->Circ(), p);
    } else if (auto el = Handle(Geom_Ellipse)::DownCast(c)) {
        u = ElCLib::Parameter(el->Elips(), p);
    } else {
        // Other curves use OCC projection. When it finds no perpendicular foot, the nearer end
        // parameter is used.
        GeomAPI_ProjectPointOnCurve proj(p, c);
        if (proj.NbPoints() == 0) {
            // The nearer end, when projection finds no foot.
            double f = c->FirstParameter(), l = c->LastParameter();
            u = c->Value(f).Distance(p) <= c->Value(l).Distance(p) ? f : l;
        } else {
            u = proj.LowerDistanceParameter();
        }
    }
    // `u` is set even when this returns false.
    return c->Value(u).Distance(p) <= slack;
}

}  // namespace acis
