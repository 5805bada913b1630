// Parameter curves laid out wire by wire, the seams and poles ACIS leaves
// out, and the modeler's check in words.
#include "acis/Acis.h"
#include "AcisPcurves.h"

#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace acis {

namespace {

// Beyond this, a curve that misses its surface is a fault of the file, not
// rounding; the repair decides.
constexpr double kMaxWiden = 1e-3;

// The U and V periods of a surface.
struct Periods {
    double u = 0, v = 0;  // 0: not periodic that way
};

// Whole periods that bring `from` nearest to `to`.
gp_Vec2d PeriodShift(const gp_Pnt2d& from, const gp_Pnt2d& to, const Periods& p) {
    // Each periodic direction is rounded to whole periods. With a U period of 2π, from.x = 0.1 and
    // to.x = 6.2, the ratio 6.1/6.283 rounds to 1, giving du = 2π. A direction with period 0 never
    // shifts.
    double du = 0, dv = 0;
    if (p.u > 0)
        du = std::round((to.X() - from.X()) / p.u) * p.u;
    if (p.v > 0)
        dv = std::round((to.Y() - from.Y()) / p.v) * p.v;
    return gp_Vec2d(du, dv);
}

// The curve of the oriented edge `e` on `f`, moved by `d`; a seam keeps its
// other curve where it is.
void ShiftPcurve(const TopoDS_Edge& e, const TopoDS_Face& f, const gp_Vec2d& d) {
    // Each pcurve is copied and translated, and the copy replaces the edge's curve on `f`. The
    // edge's tolerance is kept.
    BRep_Builder bb;
    Standard_Real a, b;
    const double tol = BRep_Tool::Tolerance(e);
    auto moved = [&](const TopoDS_Edge& oriented) {
        Handle(Geom2d_Curve) c =
            Handle(Geom2d_Curve)::DownCast(BRep_Tool::CurveOnSurface(oriented, f, a, b)->Copy());
        c->Translate(d);
        return c;
    };
    // A seam edge has two pcurves on `f`. UpdateEdge takes the FORWARD one first, so only the
    // curve of e's own orientation moves.
    if (BRep_Tool::IsClosed(e, f)) {
        const TopoDS_Edge ef = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        const TopoDS_Edge er = TopoDS::Edge(e.Oriented(TopAbs_REVERSED));
        const bool fwd = e.Orientation() == TopAbs_FORWARD;
        Handle(Geom2d_Curve) c1 = fwd ? moved(ef) : BRep_Tool::CurveOnSurface(ef, f, a, b);
        Handle(Geom2d_Curve) c2 = fwd ? BRep_Tool::CurveOnSurface(er, f, a, b) : moved(er);
        bb.UpdateEdge(ef, c1, c2, f, tol);
    } else {
        bb.UpdateEdge(e, moved(e), f, tol);
    }
}

// Tolerances only grow; a vertex already at least `d` wide is left as it is.
void Widen(const TopoDS_Vertex& v, double d) {
    if (BRep_Tool::Tolerance(v) < d)
        BRep_Builder().UpdateVertex(v, d);
}

// `first` and `last` are the pcurve's range, and Start/End swap them for a reversed edge, so they
// follow the wire's direction.
struct Coedge {
    TopoDS_Edge edge;  // oriented as the wire runs
    Handle(Geom2d_Curve) pc;
    double first = 0, last = 0;
    gp_Pnt2d Start() const {
        return pc->Value(edge.Orientation() == TopAbs_REVERSED ? last : first);
    }
    gp_Pnt2d End() const { return pc->Value(edge.Orientation() == TopAbs_REVERSED ? first : last); }
};

// A loop of nothing but a curveless edge: how ACIS may mark a cone's apex.
bool ApexLoop(const TopoDS_Shape& w, TopoDS_Vertex& apex) {
    bool any = false;
    for (TopoDS_Iterator e(w); e.More(); e.Next()) {
        if (!BRep_Tool::Degenerated(TopoDS::Edge(e.Value())))
            return false;
        apex = TopExp::FirstVertex(TopoDS::Edge(e.Value()));
        any = true;
    }
    return any;
}

// The coedges of a wire of `fwd` in the order it runs; false when one has no
// curve on the face.
bool ReadWire(const TopoDS_Shape& w, const TopoDS_Face& fwd, std::vector<Coedge>& wire) {
    // Each pcurve is taken with the edge's own orientation, so a seam edge yields the curve for
    // the side it runs on.
    wire.clear();
    for (TopoDS_Iterator e(w); e.More(); e.Next()) {
        Coedge c;
        c.edge = TopoDS::Edge(e.Value());
        c.pc = BRep_Tool::CurveOnSurface(c.edge, fwd, c.first, c.last);
        if (c.pc.IsNull())
            return false;
        wire.push_back(c);
    }
    // A reversed wire runs its edges backwards.
    if (w.Orientation() == TopAbs_REVERSED)
        std::reverse(wire.begin(), wire.end());
    return true;
}

// A period of 0 marks a direction that does not wrap, which PeriodShift relies on.
Periods PeriodsOf(const Handle(Geom_Surface) & s) {
    Periods per;
    if (s->IsUPeriodic())
        per.u = s->UPeriod();
    if (s->IsVPeriodic())
        per.v = s->VPeriod();
    return per;
}

}  // namespace

// Moves each wire's pcurves by whole periods so the wire is continuous in parameter space. It then
// widens edge and vertex tolerances to cover small misses, and clears `sound` where the wire or
// geometry cannot be made consistent.
FaceLayout LayOutPcurves(const TopoDS_Face& fwd) {
    FaceLayout out;
    Handle(Geom_Surface) s = BRep_Tool::Surface(fwd);
    if (s.IsNull()) {
        out.sound = false;
        return out;
    }
    const Periods per = PeriodsOf(s);
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    // The adaptor turns a 3D tolerance into parameter distances for the meet test.
    GeomAdaptor_Surface adaptor(s);
    // Two parameter points meet when they are as near as the vertex between
    // them is wide.
    auto meet = [&](const gp_Pnt2d& a, const gp_Pnt2d& b, double tol) {
        // Resolution turns a 3D distance into a parameter distance. PConfusion is a floor, so a
        // tiny vertex tolerance still lets exact matches meet.
        const double ru = std::max(adaptor.UResolution(tol), Precision::PConfusion());
        const double rv = std::max(adaptor.VResolution(tol), Precision::PConfusion());
        return std::fabs(a.X() - b.X()) <= ru && std::fabs(a.Y() - b.Y()) <= rv;
    };

    bool firstWire = true;
    gp_Pnt2d ref;
    std::vector<Coedge> wire;
    // Face children that are not wires are ignored.
    for (TopoDS_Iterator w(fwd); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE)
            continue;
        TopoDS_Vertex apex;
        // Apex loops are not laid out. The face is marked unsound so that AddSeam can rebuild it.
        if (ApexLoop(w.Value(), apex)) {
            // Left for the seam to replace.
            out.sound = false;
            continue;
        }
        // A coedge without a pcurve ends the layout at once, leaving later wires unshifted.
        if (!ReadWire(w.Value(), fwd, wire)) {
            out.sound = false;
            return out;
        }
        if (wire.empty())
            continue;

        // Each edge where the one before it ends; then the whole wire by whole
        // periods: the first with its middle in the surface's first period,
        // the others nearest the first.
        std::vector<gp_Vec2d> shift(wire.size());
        // The bounding box of the shifted ends, whose centre places the whole wire.
        double lo = 1e300, hi = -1e300, vlo = 1e300, vhi = -1e300;
        for (std::size_t k = 0; k < wire.size(); ++k) {
            // Each coedge is moved to where the shifted previous one ends. If one ends at u = 6.2
            // and the next starts at 0.05 with period 2π, the next gets +2π.
            if (k > 0)
                shift[k] =
                    PeriodShift(wire[k].Start(), wire[k - 1].End().Translated(shift[k - 1]), per);
            for (const gp_Pnt2d& p : {wire[k].Start(), wire[k].End()}) {
                const gp_Pnt2d q = p.Translated(shift[k]);
                lo = std::min(lo, q.X());
                hi = std::max(hi, q.X());
                vlo = std::min(vlo, q.Y());
                vhi = std::max(vhi, q.Y());
            }
        }
        // The box centre stands for the wire when choosing its period.
        const gp_Pnt2d mid((lo + hi) / 2, (vlo + vhi) / 2);
        gp_Vec2d whole;
        if (firstWire) {
            // floor brings the centre into [u0, u0 + period): centre 7.0 with u0 = 0 and period 2π
            // gives a shift of -2π, moving it to about 0.717.
            if (per.u > 0)
                whole.SetX(-std::floor((mid.X() - u0) / per.u) * per.u);
            if (per.v > 0)
                whole.SetY(-std::floor((mid.Y() - v0) / per.v) * per.v);
            ref = mid.Translated(whole);
            firstWire = false;
        } else {
            // Later wires join the period of the first, so inner loops stay beside the outer one.
            whole = PeriodShift(mid, ref, per);
        }
        for (std::size_t k = 0; k < wire.size(); ++k) {
            Coedge& c = wire[k];
            // Only coedges with a non-zero total shift are touched, and their cached pcurve is
            // reread afterwards.
            const gp_Vec2d d = shift[k] + whole;
            if (d.SquareMagnitude() > 0) {
                ShiftPcurve(c.edge, fwd, d);
                c.pc = BRep_Tool::CurveOnSurface(c.edge, fwd, c.first, c.last);
            }
            const TopoDS_Vertex vs = TopExp::FirstVertex(c.edge, Standard_True);
            // Adjacent coedges must meet within the shared vertex's tolerance turned into
            // parameter distance.
            if (k > 0 && !meet(c.Start(), wire[k - 1].End(), BRep_Tool::Tolerance(vs)))
                out.sound = false;
        }
        const TopoDS_Vertex closing = TopExp::FirstVertex(wire.front().edge, Standard_True);
        // A non-zero closing shift means the wire ends a whole period from where it starts: it
        // wraps round the surface, like a circle round a cylinder.
        const gp_Vec2d round = PeriodShift(wire.back().End(), wire.front().Start(), per);
        if (round.SquareMagnitude() > 0)
            out.goesRound = true;
        // After removing the wrap, the wire must still close within the first vertex's tolerance.
        if (!meet(wire.back().End().Translated(round), wire.front().Start(),
                  BRep_Tool::Tolerance(closing)))
            out.sound = false;

        // The surface along each curve, at its ends and inside, against the
        // edge's own curve and vertices.
        for (const Coedge& c : wire) {
            // Degenerate edges have no 3D curve to compare against.
            if (BRep_Tool::Degenerated(c.edge))
                continue;
            Standard_Real f, l;
            Handle(Geom_Curve) c3 = BRep_Tool::Curve(c.edge, f, l);
            if (c3.IsNull()) {
                out.sound = false;
                continue;
            }
            // The scale for kMaxWiden: a curve starting at (3, 4, 0) has size 6, so up to 6e-3 may
            // be covered by wider tolerances.
            const double size = 1.0 + c3->Value(f).XYZ().Modulus();
            // Curves the projection approximated are sampled closer; the
            // tolerance then covers what they miss by, as the check measures.
            const int n = c.pc->DynamicType() == STANDARD_TYPE(Geom2d_Line) ? 4 : 16;
            double worst = 0;
            for (int k = 1; k < n; ++k) {
                const double t = f + (l - f) * k / n;
                const gp_Pnt2d uv = c.pc->Value(t);
                worst = std::max(worst, s->Value(uv.X(), uv.Y()).Distance(c3->Value(t)));
            }
            // A miss above the edge's tolerance but within the limit widens the edge to 1.5 times
            // the miss. A larger miss makes the face unsound and skips the vertex checks for that
            // edge.
            if (worst > BRep_Tool::Tolerance(c.edge)) {
                if (worst > kMaxWiden * size) {
                    out.sound = false;
                    continue;
                }
                BRep_Builder().UpdateEdge(c.edge, worst * 1.5);
            }
            // The edge tolerance is read after any widening, so each vertex ends up at least as
            // wide as its edge.
            const double te = BRep_Tool::Tolerance(c.edge);
            TopoDS_Vertex va, vb;
            TopExp::Vertices(c.edge, va, vb);
            // va and vb are the edge's forward and reversed vertices, matched to its own range
            // ends f and l whatever the coedge's orientation.
            for (const auto& [v, t] : {std::make_pair(va, f), std::make_pair(vb, l)}) {
                if (v.IsNull())
                    continue;
                const gp_Pnt2d uv = c.pc->Value(t);
                const double dv = s->Value(uv.X(), uv.Y()).Distance(BRep_Tool::Pnt(v));
                // A vertex off the surface point by more than the limit marks the face unsound;
                // otherwise it is widened to 1.5 times the gap.
                if (dv > kMaxWiden * size)
                    out.sound = false;
                else
                    Widen(v, std::max(te, dv * 1.5));
            }
        }
    }
    return out;
}

namespace {

// A coordinate of a parameter point: 0 along u, 1 along v.
double At(const gp_Pnt2d& p, int dir) { return dir == 0 ? p.X() : p.Y(); }

// A parameter-space vector of length `d` along u (dir 0) or along v (dir 1).
gp_Vec2d Along(int dir, double d) { return dir == 0 ? gp_Vec2d(d, 0) : gp_Vec2d(0, d); }

// The 2D line of the iso curve at `at` in direction `dir`, parameterised as
// the surface's other parameter.
Handle(Geom2d_Line) IsoLine(int dir, double at) {
    // dir 0 gives the vertical line u = at, parameterised by v; dir 1 gives v = at, parameterised
    // by u.
    return dir == 0 ? new Geom2d_Line(gp_Pnt2d(at, 0), gp_Dir2d(0, 1))
                    : new Geom2d_Line(gp_Pnt2d(0, at), gp_Dir2d(1, 0));
}

struct Round {
    TopoDS_Shape wire;
    std::vector<Coedge> coedges;
    int turns = 0;  // whole periods it advances along the seam's direction
};

// Rotates `w` to start at coedge `k`; the coedges moved to the end follow on
// a period further.
void StartAt(std::vector<Coedge>& w, std::size_t k, const gp_Vec2d& round, const TopoDS_Face& fwd) {
    // Coedges before k are shifted one period and moved to the end. With 3 coedges and k = 1,
    // coedge 0 becomes last, a period on, so the wire stays continuous.
    for (std::size_t i = 0; i < k; ++i) {
        ShiftPcurve(w[i].edge, fwd, round);
        w[i].pc = BRep_Tool::CurveOnSurface(w[i].edge, fwd, w[i].first, w[i].last);
    }
    std::rotate(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(k), w.end());
}

// A zero shift changes nothing; otherwise every pcurve moves and its cached handle is reread.
void ShiftAll(std::vector<Coedge>& w, const gp_Vec2d& d, const TopoDS_Face& fwd) {
    if (d.SquareMagnitude() == 0)
        return;
    for (Coedge& c : w) {
        ShiftPcurve(c.edge, fwd, d);
        c.pc = BRep_Tool::CurveOnSurface(c.edge, fwd, c.first, c.last);
    }
}

}  // namespace

// Rebuilds a face whose wires wrap a periodic surface, adding a seam edge so the single wire
// closes in parameter space. Returns a null face whenever the case is not one it handles. `splits`
// receives each original edge cut in two, paired with a wire of its halves.
TopoDS_Face AddSeam(const TopoDS_Face& fwd, double tol,
                    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>>& splits) {
    TopLoc_Location loc;
    Handle(Geom_Surface) s = BRep_Tool::Surface(fwd, loc);
    if (s.IsNull())
        return TopoDS_Face();
    const Periods per = PeriodsOf(s);
    std::vector<Round> rounds;
    std::vector<TopoDS_Shape> others;
    int dir = -1;
    TopoDS_Vertex apex;
    // An apex loop is only noted; the last one found is kept.
    for (TopoDS_Iterator w(fwd); w.More(); w.Next()) {
        Round r;
        r.wire = w.Value();
        if (ApexLoop(r.wire, apex))
            continue;
        if (!ReadWire(r.wire, fwd, r.coedges) || r.coedges.empty())
            return TopoDS_Face();
        // The shift that brings the wire's end back to its start is zero for a wire that closes in
        // place. Such wires are kept unchanged.
        const gp_Vec2d go = PeriodShift(r.coedges.back().End(), r.coedges.front().Start(), per);
        if (go.SquareMagnitude() == 0) {
            others.push_back(r.wire);
            continue;
        }
        // Round one way only, all wires the same way.
        const int d = go.X() != 0 ? 0 : 1;
        if ((go.X() != 0 && go.Y() != 0) || (dir >= 0 && d != dir))
            return TopoDS_Face();
        dir = d;
        const double p = d == 0 ? per.u : per.v;
        // The wire ends `go` short of its start: it advanced by -go.
        r.turns = static_cast<int>(std::lround(-(d == 0 ? go.X() : go.Y()) / p));
        if (std::abs(r.turns) != 1)
            return TopoDS_Face();
        rounds.push_back(r);
    }
    // One or two wrapping wires are accepted, and an apex only with one.
    if (rounds.empty() || rounds.size() > 2 || (!apex.IsNull() && rounds.size() != 1))
        return TopoDS_Face();
    const double P = dir == 0 ? per.u : per.v;
    const int across = 1 - dir;
    const double eps = Precision::PConfusion();
    BRep_Builder bb;

    // The seam starts at a vertex of one wire where no edge runs along the
    // iso line (the seam would lie on it), best where the other wire has a
    // vertex too, else splitting the other wire's edge there. The wire of
    // more edges is tried first: the other is then the one split, most often
    // a lone circle.
    auto same = [&](double x, double y) {
        return std::fabs(std::remainder(x - y, P)) <= 1e-9 * (1 + std::fabs(x));
    };
    // True when some coedge starts at x and keeps that coordinate, so it runs along the iso line
    // where the seam would lie.
    auto alongIso = [&](double x) {
        for (const Round& r : rounds)
            for (const Coedge& c : r.coedges)
                if (same(At(c.Start(), dir), x) &&
                    std::fabs(At(c.End(), dir) - At(c.Start(), dir)) <= Precision::PConfusion())
                    return true;
        return false;
    };
    // q and qk are the wire and coedge where the seam starts, and tk is the matching coedge of the
    // other wire.
    std::size_t q = 0, qk = 0, tk = 0;
    bool split = false, found = false, fallback = false;
    std::size_t fq = 0, fk = 0;
    // The wire with more coedges is searched first.
    const std::size_t firstTry =
        rounds.size() == 2 && rounds[1].coedges.size() > rounds[0].coedges.size() ? 1 : 0;
    for (std::size_t n = 0; n < rounds.size() && !found; ++n) {
        const std::size_t a = (firstTry + n) % rounds.size();
        for (std::size_t i = 0; i < rounds[a].coedges.size() && !found; ++i) {
            const double x = At(rounds[a].coedges[i].Start(), dir);
            if (alongIso(x))
                continue;
            // With a single wrapping wire, the first coedge start not on an iso edge is used.
            if (rounds.size() == 1) {
                q = a;
                qk = i;
                found = true;
                break;
            }
            // The best choice is a vertex of the other wire at the same coordinate, so no edge has
            // to be cut.
            for (std::size_t j = 0; j < rounds[1 - a].coedges.size() && !found; ++j)
                if (same(x, At(rounds[1 - a].coedges[j].Start(), dir))) {
                    q = a;
                    qk = i;
                    tk = j;
                    found = true;
                }
            // The first usable vertex without a partner is kept in case the other wire's edge must
            // be split there.
            if (!found && !fallback) {
                fallback = true;
                fq = a;
                fk = i;
            }
        }
    }
    // With no shared coordinate, the fallback vertex is used and the other wire's edge is split.
    if (!found) {
        if (!fallback)
            return TopoDS_Face();
        q = fq;
        qk = fk;
        split = true;
    }
    // Two wrapping wires must turn opposite ways, as the two boundaries of a band around the
    // surface do.
    if (rounds.size() == 2 && rounds[0].turns != -rounds[1].turns)
        return TopoDS_Face();
    Round& Q = rounds[q];
    // Q is rotated so its first coedge starts at the seam vertex, and the coedges moved to the end
    // follow a period on.
    const gp_Vec2d qRound = Along(dir, Q.turns * P);
    StartAt(Q.coedges, qk, qRound, fwd);
    const gp_Pnt2d pq = Q.coedges.front().Start();
    const double us = At(pq, dir);
    const TopoDS_Vertex vq = TopExp::FirstVertex(Q.coedges.front().edge, Standard_True);
    // Where the other side of the seam runs: one period on.
    const double far = us + Q.turns * P;

    std::vector<Coedge> T;
    TopoDS_Vertex vt;
    double vAcross = 0;
    // With two wires, the seam runs from Q's start vertex to a vertex of R placed at `far`.
    if (rounds.size() == 2) {
        Round& R = rounds[1 - q];
        const gp_Vec2d tRound = Along(dir, R.turns * P);
        // Finds the coedge whose coordinate range strictly contains some copy of us. With us = 1,
        // P = 2π and a coedge from 5 to 9, 1 + ceil(4/2π)·2π ≈ 7.28 lies inside, so it is chosen.
        if (split) {
            // The coedge of R that crosses the seam's line, by a period.
            bool found = false;
            for (std::size_t k = 0; k < R.coedges.size() && !found; ++k) {
                const double a = At(R.coedges[k].Start(), dir), b = At(R.coedges[k].End(), dir);
                const double lo = std::min(a, b), hi = std::max(a, b);
                const double x = us + std::ceil((lo - us) / P) * P;
                if (x > lo + eps && x < hi - eps) {
                    tk = k;
                    found = true;
                }
            }
            if (!found)
                return TopoDS_Face();
        }
        // R now starts at its matched vertex or at the coedge to split.
        StartAt(R.coedges, tk, tRound, fwd);
        // Bring the wire's start (or the split coedge) to the far side.
        {
            // R is moved by whole periods so its start, or its crossing point, lies at `far`.
            const Coedge& c = R.coedges.front();
            double x = At(c.Start(), dir);
            if (split) {
                const double a = x, b = At(c.End(), dir);
                x = us + std::ceil((std::min(a, b) - us) / P) * P;
            }
            ShiftAll(R.coedges, Along(dir, std::round((far - x) / P) * P), fwd);
        }
        if (split) {
            // Split the first coedge where it crosses `far`.
            Coedge c = R.coedges.front();
            const TopoDS_Edge e0 = TopoDS::Edge(c.edge.Oriented(TopAbs_FORWARD));
            Standard_Real f, l;
            Handle(Geom_Curve) c3 = BRep_Tool::Curve(e0, f, l);
            if (c3.IsNull())
                return TopoDS_Face();
            // CurveOnSurface overwrites f and l with the pcurve's range, which then bounds the
            // bisection.
            Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e0, fwd, f, l);
            double lo = f, hi = l;
            // `up` says whether the coordinate grows along the parameter. A hundred halvings
            // narrow the bracket far below any tolerance.
            const bool up = At(pc->Value(l), dir) > At(pc->Value(f), dir);
            for (int it = 0; it < 100; ++it) {
                const double mid = (lo + hi) / 2;
                if ((At(pc->Value(mid), dir) < far) == up)
                    lo = mid;
                else
                    hi = mid;
            }
            const double t = (lo + hi) / 2;
            // The cut must land on `far` within a relative 1e-9 and strictly inside the range;
            // otherwise no face is built.
            if (std::fabs(At(pc->Value(t), dir) - far) > 1e-9 * (1 + std::fabs(far)) ||
                t <= f + eps || t >= l - eps)
                return TopoDS_Face();
            const double etol = BRep_Tool::Tolerance(e0);
            TopoDS_Vertex v0, v1, vn;
            TopExp::Vertices(e0, v0, v1);
            bb.MakeVertex(vn, c3->Value(t), std::max(tol, etol));
            TopoDS_Edge e1, e2;
            // Both halves share the original 3D curve and pcurve, and differ only by range.
            for (TopoDS_Edge* e : {&e1, &e2}) {
                bb.MakeEdge(*e, c3, etol);
                bb.UpdateEdge(*e, pc, fwd, etol);
            }
            // e1 runs v0 to vn over [f, t], and e2 runs vn to v1 over [t, l].
            bb.Add(e1, v0.Oriented(TopAbs_FORWARD));
            bb.Add(e1, vn.Oriented(TopAbs_REVERSED));
            bb.Range(e1, f, t);
            bb.Add(e2, vn.Oriented(TopAbs_FORWARD));
            bb.Add(e2, v1.Oriented(TopAbs_REVERSED));
            bb.Range(e2, t, l);
            TopoDS_Wire halves;
            bb.MakeWire(halves);
            bb.Add(halves, e1);
            bb.Add(halves, e2);
            // The original edge is recorded with its replacement halves.
            splits.emplace_back(e0, halves);
            // The piece after the seam leads; the one before it ends the wire.
            const bool fwdRun = c.edge.Orientation() == TopAbs_FORWARD;
            Coedge first = c, last = c;
            first.edge = TopoDS::Edge((fwdRun ? e2 : e1).Oriented(c.edge.Orientation()));
            last.edge = TopoDS::Edge((fwdRun ? e1 : e2).Oriented(c.edge.Orientation()));
            first.pc = BRep_Tool::CurveOnSurface(first.edge, fwd, first.first, first.last);
            last.pc = BRep_Tool::CurveOnSurface(last.edge, fwd, last.first, last.last);
            // The half after the seam leads. The half before it is appended and shifted a period
            // on, as StartAt does.
            R.coedges.front() = first;
            R.coedges.push_back(last);
            ShiftPcurve(last.edge, fwd, tRound);
            R.coedges.back().pc = BRep_Tool::CurveOnSurface(
                R.coedges.back().edge, fwd, R.coedges.back().first, R.coedges.back().last);
        }
        T = R.coedges;
        vt = TopExp::FirstVertex(T.front().edge, Standard_True);
        vAcross = At(T.front().Start(), across);
    } else {
        // One wire: the surface must close at a point on the face's side.
        // The face lies left of its outer wire, so a wire running up the
        // parameter has the face above it.
        if (dir != 0)
            return TopoDS_Face();
        // `side` is the direction across in which the face lies.
        const double side = Q.turns > 0 ? 1.0 : -1.0;
        // A sphere closes at its pole, v = ±π/2.
        if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) {
            vAcross = side * M_PI / 2;
        } else if (auto co = Handle(Geom_ConicalSurface)::DownCast(s)) {
            // A cone's radius RefRadius + v·sin(SemiAngle) is zero here: RefRadius 2 at 30° gives
            // v = -4. The apex must be on the face's side of the wire.
            vAcross = -co->RefRadius() / std::sin(co->SemiAngle());
            if ((vAcross - At(pq, across)) * side <= 0)
                return TopoDS_Face();
        } else {
            return TopoDS_Face();
        }
        // The closing point is moved by the face's location. An apex vertex within its tolerance
        // of it is reused, otherwise a new vertex is made.
        gp_Pnt at = s->Value(us, vAcross);
        at.Transform(loc.Transformation());
        if (!apex.IsNull() && BRep_Tool::Pnt(apex).Distance(at) <= BRep_Tool::Tolerance(apex))
            vt = apex;
        else
            bb.MakeVertex(vt, at, tol);
    }

    // The seam along the iso curve at `us`, from the lower value across to
    // the higher; its curve on the far side goes with the run from vq to vt.
    const double a = At(pq, across), b = vAcross;
    // A seam of no length across cannot close the face.
    if (std::fabs(a - b) <= eps)
        return TopoDS_Face();
    // UIso(us) runs along v at u = us. It is moved by the face's location because the edge carries
    // none.
    Handle(Geom_Curve) iso = dir == 0 ? s->UIso(us) : s->VIso(us);
    if (!loc.IsIdentity())
        iso = Handle(Geom_Curve)::DownCast(iso->Transformed(loc.Transformation()));
    TopoDS_Edge seam;
    bb.MakeEdge(seam, iso, tol);
    // The seam's FORWARD vertex is its start at the lower across value.
    const bool up = a < b;
    bb.Add(seam, (up ? vq : vt).Oriented(TopAbs_FORWARD));
    bb.Add(seam, (up ? vt : vq).Oriented(TopAbs_REVERSED));
    Handle(Geom2d_Curve) onFar = IsoLine(dir, far), onNear = IsoLine(dir, us);
    // The first curve belongs to the FORWARD seam. When up, that is the run vq to vt, which lies
    // on the far side.
    bb.UpdateEdge(seam, up ? onFar : onNear, up ? onNear : onFar, fwd, tol);
    // The iso line's parameter is the across coordinate, so the range is the two across values.
    bb.Range(seam, std::min(a, b), std::max(a, b));
    const TopoDS_Edge there = TopoDS::Edge(seam.Oriented(up ? TopAbs_FORWARD : TopAbs_REVERSED));
    const TopoDS_Edge back = TopoDS::Edge(there.Reversed());

    // The new wire runs Q, the seam out, the other wire or the pole, then the seam back.
    TopoDS_Wire w;
    bb.MakeWire(w);
    for (const Coedge& c : Q.coedges)
        bb.Add(w, c.edge);
    bb.Add(w, there);
    if (rounds.size() == 2) {
        for (const Coedge& c : T)
            bb.Add(w, c.edge);
    } else {
        // The pole or apex: a degenerate edge back along the closing line.
        TopoDS_Edge pole;
        bb.MakeEdge(pole);
        bb.Add(pole, vt.Oriented(TopAbs_FORWARD));
        bb.Add(pole, vt.Oriented(TopAbs_REVERSED));
        bb.Degenerated(pole, Standard_True);
        bb.UpdateEdge(pole, IsoLine(across, vAcross), fwd, tol);
        bb.Range(pole, std::min(us, far), std::max(us, far));
        bb.Add(w, pole.Oriented(Q.turns > 0 ? TopAbs_REVERSED : TopAbs_FORWARD));
    }
    bb.Add(w, back);
    w.Closed(Standard_True);

    TopoDS_Face face;
    // The face keeps the surface, location and tolerance of `fwd`. Wires that did not wrap are
    // added unchanged.
    bb.MakeFace(face, s, loc, BRep_Tool::Tolerance(fwd));
    bb.Add(face, w);
    for (const TopoDS_Shape& o : others)
        bb.Add(face, o);
    return face;
}

// Adds a degenerate edge wherever two consecutive coedges end and start at a sphere pole or cone
// apex in different u. Returns a null face when the surface is neither, when a wire cannot be
// read, or when nothing was added.
TopoDS_Face ClosePoles(const TopoDS_Face& fwd) {
    TopLoc_Location loc;
    Handle(Geom_Surface) s = BRep_Tool::Surface(fwd, loc);
    std::vector<double> poles;
    if (Handle(Geom_SphericalSurface)::DownCast(s)) {
        poles = {-M_PI / 2, M_PI / 2};
    } else if (auto co = Handle(Geom_ConicalSurface)::DownCast(s)) {
        poles = {-co->RefRadius() / std::sin(co->SemiAngle())};
    } else {
        return TopoDS_Face();
    }
    GeomAdaptor_Surface adaptor(s);
    const double eps = Precision::PConfusion();
    BRep_Builder bb;
    TopoDS_Face face;
    bb.MakeFace(face, s, loc, BRep_Tool::Tolerance(fwd));
    bool added = false;
    std::vector<Coedge> wire;
    for (TopoDS_Iterator w(fwd); w.More(); w.Next()) {
        if (!ReadWire(w.Value(), fwd, wire) || wire.empty())
            return TopoDS_Face();
        TopoDS_Wire nw;
        bb.MakeWire(nw);
        for (std::size_t k = 0; k < wire.size(); ++k) {
            bb.Add(nw, wire[k].edge);
            const gp_Pnt2d a = wire[k].End(), b = wire[(k + 1) % wire.size()].Start();
            // Coedges that already meet in u, or that differ in v, need nothing.
            if (std::fabs(a.X() - b.X()) <= eps || std::fabs(a.Y() - b.Y()) > eps)
                continue;
            bool atPole = false;
            for (double v : poles)
                atPole = atPole || std::fabs(a.Y() - v) <= eps;
            if (!atPole)
                continue;
            // The pole edge sits on the vertex where coedge k ends, taken with its orientation in
            // the wire.
            const TopoDS_Vertex vx = TopExp::LastVertex(wire[k].edge, Standard_True);
            TopoDS_Edge pole;
            bb.MakeEdge(pole);
            bb.Add(pole, vx.Oriented(TopAbs_FORWARD));
            bb.Add(pole, vx.Oriented(TopAbs_REVERSED));
            bb.Degenerated(pole, Standard_True);
            // The pcurve is v = a.Y parameterised by u. From a = (1, π/2) to b = (3, π/2) this
            // gives range [1, 3], run FORWARD.
            bb.UpdateEdge(pole, IsoLine(1, a.Y()), face, BRep_Tool::Tolerance(vx));
            bb.Range(pole, std::min(a.X(), b.X()), std::max(a.X(), b.X()));
            bb.Add(nw, pole.Oriented(b.X() > a.X() ? TopAbs_FORWARD : TopAbs_REVERSED));
            added = true;
        }
        nw.Closed(Standard_True);
        bb.Add(face, nw);
    }
    return added ? face : TopoDS_Face();
}

// True when there are no wires, or when the wire of largest absolute area is positive
// (counter-clockwise) and is the only positive one. It is false when a 3D or parameter curve is
// missing.
bool WiresOriented(const TopoDS_Face& fwd) {
    TopLoc_Location loc;
    Handle(Geom_Surface) s = BRep_Tool::Surface(fwd, loc);
    if (s.IsNull())
        return false;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(s);
    gp_XYZ origin, normal;
    if (!plane.IsNull()) {
        // The normal is taken as X × Y of the located axes, so a plane with indirect axes gets its
        // true side.
        const gp_Ax3 ax = plane->Position().Transformed(loc.Transformation());
        origin = ax.Location().XYZ();
        normal = ax.XDirection().XYZ() ^ ax.YDirection().XYZ();
    }
    // Twice each wire's area, summed edge by edge (a closed path's area is
    // the sum of what its pieces sweep, in any order): in the plane's own
    // terms for a plane, in the surface's parameters otherwise. A line needs
    // only its ends.
    double outerArea = 0;
    int outer = -1, wires = 0, positive = 0;
    for (TopoDS_Iterator w(fwd); w.More(); w.Next(), ++wires) {
        double area = 0;
        for (TopoDS_Iterator it(w.Value()); it.More(); it.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(it.Value());
            const bool back = e.Orientation() == TopAbs_REVERSED;
            Standard_Real f, l;
            if (!plane.IsNull()) {
                // Degenerate edges sweep no area in 3D and are skipped.
                if (BRep_Tool::Degenerated(e))
                    continue;
                Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
                if (c.IsNull())
                    return false;
                // A line needs one chord and other curves 16. A reversed edge is walked from l to
                // f.
                const int n = c->DynamicType() == STANDARD_TYPE(Geom_Line) ? 1 : 16;
                gp_XYZ p = c->Value(back ? l : f).XYZ() - origin;
                for (int k = 1; k <= n; ++k) {
                    const double t = back ? l - (l - f) * k / n : f + (l - f) * k / n;
                    const gp_XYZ q = c->Value(t).XYZ() - origin;
                    // The cross product of two consecutive origin-relative points, dotted with the
                    // normal, is twice a triangle's signed area. A counter-clockwise unit square
                    // sums to 2.
                    area += (p ^ q) * normal;
                    p = q;
                }
            } else {
                // On other surfaces the same sum uses 2D pcurve points, so the sign is taken in
                // (u, v).
                Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, fwd, f, l);
                if (pc.IsNull())
                    return false;
                const int n = pc->DynamicType() == STANDARD_TYPE(Geom2d_Line) ? 1 : 16;
                gp_XY p = pc->Value(back ? l : f).XY();
                for (int k = 1; k <= n; ++k) {
                    const gp_XY q =
                        pc->Value(back ? l - (l - f) * k / n : f + (l - f) * k / n).XY();
                    area += p ^ q;
                    p = q;
                }
            }
        }
        // Counts wires with positive area. Together with outerArea > 0, a count of exactly 1 means
        // only the outer wire turns counter-clockwise.
        positive += area > 0;
        if (outer < 0 || std::fabs(area) > std::fabs(outerArea)) {
            outer = wires;
            outerArea = area;
        }
    }
    // The largest wire turns counter-clockwise, every other clockwise.
    return wires == 0 || (outerArea > 0 && positive == 1);
}

namespace {

// How each check reads in a sentence, by what it was found on.
const char* Phrase(BRepCheck_Status s, TopAbs_ShapeEnum on) {
    // Phrases are written for a plural subject. DescribeCheck turns "their" into "its" when the
    // count is 1.
    switch (s) {
        case BRepCheck_NotClosed:
            return on == TopAbs_WIRE ? "not closed in their face" : "not closed";
        case BRepCheck_UnorientableShape:
            return "unorientable";
        case BRepCheck_BadOrientation:
        case BRepCheck_BadOrientationOfSubshape:
            return "wrongly oriented";
        case BRepCheck_SelfIntersectingWire:
            return "self-intersecting";
        case BRepCheck_IntersectingWires:
            return "with wires that cross";
        case BRepCheck_InvalidImbricationOfWires:
            return "with badly nested wires";
        case BRepCheck_InvalidImbricationOfShells:
            return "badly nested";
        case BRepCheck_NotConnected:
            return "not connected";
        case BRepCheck_NoCurveOnSurface:
            return "without a curve on their face";
        case BRepCheck_InvalidCurveOnSurface:
        case BRepCheck_InvalidCurveOnClosedSurface:
            return "off their face";
        case BRepCheck_InvalidPointOnCurve:
        case BRepCheck_InvalidPointOnCurveOnSurface:
        case BRepCheck_InvalidPointOnSurface:
            return "off their curves or faces";
        case BRepCheck_InvalidSameParameterFlag:
        case BRepCheck_InvalidSameRangeFlag:
        case BRepCheck_InvalidRange:
            return "with inconsistent parameters";
        case BRepCheck_FreeEdge:
            return "free";
        case BRepCheck_InvalidMultiConnexity:
            return "shared by too many faces";
        case BRepCheck_EmptyWire:
        case BRepCheck_EmptyShell:
            return "empty";
        case BRepCheck_InvalidDegeneratedFlag:
            return "wrongly degenerate";
        case BRepCheck_No3DCurve:
            return "without a curve";
        case BRepCheck_EnclosedRegion:
            return "enclosing a region";
        default:
            return "invalid";
    }
}

// The noun for a count, matched to `plural`.
const char* Noun(TopAbs_ShapeEnum t, bool plural) {
    switch (t) {
        case TopAbs_SOLID:
            return plural ? "solids" : "solid";
        case TopAbs_SHELL:
            return plural ? "shells" : "shell";
        case TopAbs_FACE:
            return plural ? "faces" : "face";
        case TopAbs_WIRE:
            return plural ? "wires" : "wire";
        case TopAbs_EDGE:
            return plural ? "edges" : "edge";
        case TopAbs_VERTEX:
            return plural ? "vertices" : "vertex";
        default:
            return plural ? "shapes" : "shape";
    }
}

}  // namespace

// Counts, for each shape kind, the distinct shapes showing each phrase. Entries are ordered by the
// kind's enum value, then alphabetically, for example "1 wire not closed in its face, 2 edges off
// their face".
std::string DescribeCheck(const BRepCheck_Analyzer& check, const TopoDS_Shape& shape) {
    std::map<std::pair<int, std::string>, int> counts;  // (kind, phrase) -> shapes
    for (TopAbs_ShapeEnum t :
         {TopAbs_SOLID, TopAbs_SHELL, TopAbs_FACE, TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape all;
        // MapShapes lists each distinct shape once, even when it is shared.
        TopExp::MapShapes(shape, t, all);
        for (int i = 1; i <= all.Extent(); ++i) {
            Handle(BRepCheck_Result) r = check.Result(all(i));
            if (r.IsNull())
                continue;
            // A set makes a shape count once per phrase, even when several statuses read the same,
            // such as the two curve-on-surface statuses.
            std::set<std::string> found;
            auto add = [&](const BRepCheck_ListOfStatus& list) {
                for (BRepCheck_ListIteratorOfListOfStatus s(list); s.More(); s.Next())
                    if (s.Value() != BRepCheck_NoError)
                        found.insert(Phrase(s.Value(), t));
            };
            add(r->Status());
            // Statuses a shape has within its enclosing shapes are collected as well as its own.
            for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext())
                add(r->StatusOnShape());
            for (const std::string& p : found)
                ++counts[{static_cast<int>(t), p}];
        }
    }
    std::string out;
    for (const auto& [key, n] : counts) {
        if (!out.empty())
            out += ", ";
        std::string phrase = key.second;
        const std::size_t their = phrase.find("their");
        // 5 is the length of "their", which is replaced by "its" only for a count of one.
        if (n == 1 && their != std::string::npos)
            phrase.replace(their, 5, "its");
        out += std::to_string(n) + " " + Noun(static_cast<TopAbs_ShapeEnum>(key.first), n != 1) +
               " " + phrase;
    }
    return out;
}

}  // namespace acis
