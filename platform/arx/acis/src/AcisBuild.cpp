// Builds Open CASCADE shapes from ACIS records.
#include "acis/Acis.h"
#include "AcisBuild.h"

#include "acis/Expected.h"
#include "AcisGeometry.h"
#include "AcisPcurves.h"
#include "AcisSpline.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopLoc_Location.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_set>

namespace acis {

namespace {

constexpr double kMinTol = 1e-7;
// Coedges looked at around one edge: two on a manifold body, a few more where
// sheets meet; a longer partner chain is no edge's.
constexpr int kMaxPartners = 64;
constexpr std::size_t kFullCheckFaces = 2000;

// A closed B-spline surface made periodic, as the seam work needs; its first
// period is the surface as it stands. Any other surface as it is.
Handle(Geom_Surface) PeriodicCopy(Handle(Geom_Surface) s) {
    if (auto bs = Handle(Geom_BSplineSurface)::DownCast(s)) {
        const bool u = bs->IsUClosed() && !bs->IsUPeriodic(),
                   v = bs->IsVClosed() && !bs->IsVPeriodic();
        if (u || v) {
            try {
                Handle(Geom_BSplineSurface) p = Handle(Geom_BSplineSurface)::DownCast(bs->Copy());
                if (u)
                    p->SetUPeriodic();
                if (v)
                    p->SetVPeriodic();
                s = p;
            } catch (const Standard_Failure&) {
            }
        }
    }
    return s;
}

class Builder {
public:
    Builder(const Document& doc, const ReadOptions& options)
        : doc_(doc),
          options_(options),
          geo_(doc),
          slot_(doc.records.size(), -1),
          stamp_(doc.records.size(), 0) {
        // Room for every vertex and edge at once: growing these vectors would
        // copy their shapes over and over on large bodies.
        std::size_t nv = 0, ne = 0;
        for (const Record& r : doc.records) {
            nv += r.kind == Kind::Vertex;
            ne += r.kind == Kind::Edge;
        }
        vertices_.reserve(nv);
        vertexPoints_.reserve(nv);
        edges_.reserve(ne);
        touched_.reserve(nv + ne + doc.records.size() / 4);
    }

    // One body record, or why it cannot be read.
    Expected<BodyShape> Body(int rec) {
        BodyShape out;
        if (!BuildBody(rec, out))
            return Expected<BodyShape>::Failure(error.empty() ? "unreadable body" : error);
        return out;
    }

private:
    std::string error;  // the first failure's reason, with its record
    bool BuildBody(int rec, BodyShape& out);
    bool Fail(const std::string& what, int rec) {
        if (error.empty())
            error = what + " (record " + std::to_string(rec) + ")";
        return false;
    }
    // A pointer field: the record index when its kind is allowed, -1 for none;
    // a failure (the builder's error set) when it is out of range or of
    // another kind.
    Expected<int> Ref(std::int64_t p, int from, std::initializer_list<Kind> kinds,
                      const char* what) {
        if (p == -1)
            return -1;
        if (p < 0 || p >= static_cast<std::int64_t>(doc_.records.size())) {
            Fail(std::string("pointer to ") + what + " out of range", from);
            return Expected<int>::Failure(error);
        }
        Kind k = doc_.records[static_cast<std::size_t>(p)].kind;
        for (Kind ok : kinds)
            if (k == ok)
                return static_cast<int>(p);
        Fail(std::string("pointer to ") + what + " names a " +
                 std::string(doc_.TypeName(doc_.records[static_cast<std::size_t>(p)])),
             from);
        return Expected<int>::Failure(error);
    }
    bool View(int rec, FieldView& v) {
        if (!ViewRecord(doc_, doc_.records[rec], v))
            return Fail("malformed " + std::string(doc_.TypeName(doc_.records[rec])) + " record",
                        rec);
        return true;
    }
    // Chains (lumps, shells, faces, loops) must end; a record met twice means a
    // cycle that never closes.
    bool Visit(int rec) {
        if (stamp_[rec] == stampNow_)
            return false;
        stamp_[rec] = stampNow_;
        return true;
    }

    bool Transform(int rec);
    bool Place(int rec, const FieldView& v);
    bool Lumps(int rec, const FieldView& v, std::vector<TopoDS_Shape>& lumps, bool& allClosed,
               bool& planar);
    bool IsRegion(const std::vector<TopoDS_Shape>& lumps, bool planar) const;
    bool Finish(int rec, bool planar, BodyShape& out);
    bool WholeFace(int rec, const Handle(Geom_Surface) & s, bool isPlane, bool reversed,
                   TopoDS_Face& out);
    void LayOutCurvedFace(TopoDS_Face& out);
    bool Lump(int rec, TopoDS_Shape& out, bool& closed, bool& planar);
    void Reset();
    bool ShellFaces(int rec, TopoDS_Shell& shell, bool& planar, bool& doubleSided, int depth);
    // Each also gives the next record of its chain (-1 at the end).
    bool Face(int rec, TopoDS_Face& out, bool& planar, bool& doubleSided, int& next);
    bool Loop(int rec, TopoDS_Wire& out, int& next);
    bool Edge(int rec, TopoDS_Edge& out, bool& reversed);
    bool Vertex(int rec, TopoDS_Vertex& out, gp_Pnt& p);
    // The tolerance a tolerant vertex or edge states, in the shape's units and
    // at least tol_; false (error set) when it cannot be read.
    bool StatedTol(int rec, const FieldView& v, double& tol);
    // The 3D curve of a tolerant edge that states none, from its tolerant
    // coedges; `against` when the coedge it came from runs against the edge.
    // Null with the error left empty when none of them has one.
    Handle(Geom_Curve) CurveFromCoedges(int rec, const FieldView& v, bool& against);
    // A coedge's pcurve carried into 3D by its face's surface, where the
    // surface's parameters are the file's (planes, B-splines); else null.
    Handle(Geom_Curve) PcurveIn3d(int coedgeRec, const FieldView& cv);

    const Document& doc_;
    const ReadOptions& options_;
    Geometry geo_;
    BRep_Builder bb_;
    gp_Trsf trsf_;
    bool hasTrsf_ = false;
    // A body transform no gp_Trsf can hold, applied to the finished body.
    double general_[4][4] = {};
    bool hasGeneral_ = false;
    double tol_ = kMinTol;
    Handle(Geom_Plane) planeFace_;  // the plane of the face being built, if planar
    // The face being built when its surface is a B-spline, whose parameters
    // are the file's: the pcurves the file gives fit it as they stand.
    TopoDS_Face splineFace_;
    bool AttachPcurve(int pcurveRec, const TopoDS_Edge& e);
    bool AffinePcurve(const TopoDS_Edge& e, const TopoDS_Face& face);
    // Computes the missing parameter curves of a face's edges; with `only`,
    // replaces those of the edges it holds. True when the face has an edge
    // twice (a seam of the file's own).
    bool AddPcurves(const TopoDS_Face& fwd, const TopTools_MapOfShape* only);
    TopTools_MapOfShape seamFaces_, seamEdges_;
    // Edges split where a seam made here meets them, and their halves.
    TopTools_MapOfShape splitFrom_, splitEdges_;
    // Something was built that the builder could not vouch for.
    bool unsure_ = false;
    // Surfaces already under a face of this body: a second face gets a copy,
    // as parameter curves are kept per surface, not per face.
    std::unordered_set<const Geom_Surface*> surfacesUsed_;

    // Per body: record -> built shape slot.
    std::vector<int> slot_;
    std::vector<int> touched_;
    std::vector<TopoDS_Vertex> vertices_;
    std::vector<gp_Pnt> vertexPoints_;
    struct EdgeSlot {
        TopoDS_Edge edge;
        bool reversed;
        int uses;  // coedges of the current shell using it
        int net;   // their directions: +1 along the edge, -1 against
        int shellStamp;
        int start, end;  // vertex records
    };
    std::vector<EdgeSlot> edges_;
    std::vector<unsigned> stamp_;
    double tolCap_ = -1;  // largest stated tolerance taken, in file units (-1: not yet known)
    std::size_t faceCount_ = 0;
    unsigned stampNow_ = 0;
    int shellStamp_ = 0;
    std::vector<int> shellEdges_;
    Handle(ShapeBuild_ReShape) reshape_ = new ShapeBuild_ReShape;
};

bool Builder::Transform(int rec) {
    FieldView v;
    if (!View(rec, v))
        return false;
    double m[13];
    std::uint32_t i = v.rest;
    const std::uint32_t end = doc_.records[rec].first + doc_.records[rec].count;
    if (i < end && doc_.tokens[i].kind == Tok::String) {
        // SAB keeps the numbers as one text.
        std::string s(doc_.Str(doc_.tokens[i]));
        const char* p = s.c_str();
        for (double& x : m) {
            char* e;
            x = std::strtod(p, &e);
            if (e == p || !std::isfinite(x))
                return Fail("malformed transform", rec);
            p = e;
        }
    } else {
        for (double& x : m) {
            if (i >= end || !TokenIsNumber(doc_.tokens[i]))
                return Fail("malformed transform", rec);
            x = TokenNumber(doc_.tokens[i++]);
        }
    }
    // Rows are the images of the axes (points are row vectors), then the
    // translation and the scale.
    const double s = m[12];
    if (!(std::fabs(s) > 1e-12))
        return Fail("transform with zero scale", rec);
    double a[4][4] = {{m[0] * s, m[3] * s, m[6] * s, m[9]},
                      {m[1] * s, m[4] * s, m[7] * s, m[10]},
                      {m[2] * s, m[5] * s, m[8] * s, m[11]},
                      {0, 0, 0, 1}};
    if (!IsSimilarity(a)) {
        // Shear or unequal scale: the body is built as the file states it and
        // mapped as a whole at the end, its surfaces restated as B-splines.
        std::copy(&a[0][0], &a[0][0] + 16, &general_[0][0]);
        hasGeneral_ = true;
        return true;
    }
    gp_Trsf t;
    try {
        t.SetValues(a[0][0], a[0][1], a[0][2], a[0][3], a[1][0], a[1][1], a[1][2], a[1][3], a[2][0],
                    a[2][1], a[2][2], a[2][3]);
    } catch (const Standard_Failure&) {
        return Fail("transform that cannot be applied", rec);
    }
    trsf_.PreMultiply(t);
    hasTrsf_ = true;
    return true;
}

bool Builder::Vertex(int rec, TopoDS_Vertex& out, gp_Pnt& p) {
    if (slot_[rec] >= 0) {
        out = vertices_[slot_[rec]];
        p = vertexPoints_[slot_[rec]];
        return true;
    }
    FieldView v;
    if (!View(rec, v))
        return false;
    int pt;
    if (!Ref(PtrField(doc_, v, vertex::kPoint), rec, {Kind::Point}, "point").Into(pt))
        return false;
    if (pt < 0)
        return Fail("vertex without a point", rec);
    FieldView pv;
    if (!View(pt, pv))
        return false;
    double xyz[3];
    VecField(doc_, pv, point::kPos, xyz);
    p.SetCoord(xyz[0], xyz[1], xyz[2]);
    if (hasTrsf_)
        p.Transform(trsf_);
    const double reach = std::max({std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z())});
    if (!(reach <= kMaxReach))
        return Fail("vertex " + BeyondReach(reach), rec);
    double tol = tol_;
    if (IsTolerant(doc_, doc_.records[rec]) && !StatedTol(rec, v, tol))
        return false;
    bb_.MakeVertex(out, p, tol);
    slot_[rec] = static_cast<int>(vertices_.size());
    touched_.push_back(rec);
    vertices_.push_back(out);
    vertexPoints_.push_back(p);
    return true;
}

bool Builder::StatedTol(int rec, const FieldView& v, double& tol) {
    bool stated;
    double t;
    if (!StatedTolerance(doc_, v, stated, t))
        return Fail(std::string(doc_.TypeName(doc_.records[rec])) + " without its tolerance", rec);
    if (!stated)
        return true;
    if (tolCap_ < 0) {
        // A gap beyond a tenth of the whole data's extent is no gap a
        // modeler bridged: such tolerances are cut down to that.
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool any = false;
        for (const Record& r : doc_.records) {
            FieldView pv;
            double x[3];
            if (r.kind != Kind::Point || !ViewRecord(doc_, r, pv) ||
                !VecField(doc_, pv, point::kPos, x))
                continue;
            for (int k = 0; k < 3; ++k) {
                lo[k] = any ? std::min(lo[k], x[k]) : x[k];
                hi[k] = any ? std::max(hi[k], x[k]) : x[k];
            }
            any = true;
        }
        const double extent = gp_XYZ(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]).Modulus();
        tolCap_ = std::isfinite(extent) ? 0.1 * extent : 0.0;
    }
    t = std::min(t, tolCap_);
    if (hasTrsf_)
        t *= std::fabs(trsf_.ScaleFactor());
    tol = std::max(tol, t);
    return true;
}

Handle(Geom_Curve) Builder::CurveFromCoedges(int rec, const FieldView& v, bool& against) {
    int first = -1;
    if (!Ref(PtrField(doc_, v, edge::kCoedge), rec, {Kind::Coedge}, "coedge").Into(first) ||
        first < 0)
        return nullptr;
    // The edge's coedges, partner after partner.
    int c = first;
    for (int steps = 0; c >= 0 && steps < kMaxPartners; ++steps) {
        FieldView cv;
        if (!View(c, cv))
            return nullptr;
        acis::CoedgeCurve cc;
        if (IsTolerant(doc_, doc_.records[c]) && PtrField(doc_, cv, coedge::kEdge) == rec) {
            if (!TolerantCoedgeCurve(doc_, cv, cc)) {
                Fail("tcoedge without its parameter range", c);
                return nullptr;
            }
            bool sense = false;
            LogicalField(doc_, cv, coedge::kSense, sense);
            against = sense;
            if (cc.curve >= 0) {
                int cr = -1;
                if (!Ref(cc.curve, c,
                         {Kind::Straight, Kind::Ellipse, Kind::Intcurve, Kind::CurveOther}, "curve")
                         .Into(cr) ||
                    cr < 0)
                    return nullptr;
                Handle(Geom_Curve) g = geo_.Curve(cr, hasTrsf_ ? &trsf_ : nullptr, error);
                if (g.IsNull())
                    Fail(error.empty() ? "unreadable curve" : error, cr);
                return g;
            }
            if (cc.block > 0) {
                std::string why;
                Handle(Geom_Curve) g = SplineCurve(doc_, c, why);
                if (g.IsNull()) {
                    Fail("tcoedge with an unreadable curve: " + why, c);
                    return nullptr;
                }
                if (hasTrsf_)
                    g->Transform(trsf_);
                return g;
            }
        }
        if (!Ref(PtrField(doc_, cv, coedge::kPartner), c, {Kind::Coedge}, "coedge").Into(c) ||
            c == first)
            break;
    }
    if (!error.empty())
        return nullptr;
    // None carries a 3D curve: a pcurve on a coedge's face makes one.
    c = first;
    for (int steps = 0; c >= 0 && steps < kMaxPartners; ++steps) {
        FieldView cv;
        if (!View(c, cv))
            return nullptr;
        if (PtrField(doc_, cv, coedge::kEdge) == rec) {
            Handle(Geom_Curve) g = PcurveIn3d(c, cv);
            if (!g.IsNull() || !error.empty()) {
                // A pcurve runs along its coedge.
                bool sense = false;
                LogicalField(doc_, cv, coedge::kSense, sense);
                against = sense;
                return g;
            }
        }
        if (!Ref(PtrField(doc_, cv, coedge::kPartner), c, {Kind::Coedge}, "coedge").Into(c) ||
            c == first)
            break;
    }
    return nullptr;
}

Handle(Geom_Curve) Builder::PcurveIn3d(int c, const FieldView& cv) {
    int pc = -1, lp = -1;
    if (!Ref(PtrField(doc_, cv, coedge::kPcurve), c, {Kind::Pcurve}, "pcurve").Into(pc) ||
        !Ref(PtrField(doc_, cv, coedge::kLoop), c, {Kind::Loop}, "loop").Into(lp) || pc < 0 ||
        lp < 0)
        return nullptr;
    FieldView lv, fv;
    if (!View(lp, lv))
        return nullptr;
    int f = -1, sr = -1;
    if (!Ref(PtrField(doc_, lv, loop::kFace), lp, {Kind::Face}, "face").Into(f) || f < 0 ||
        !View(f, fv))
        return nullptr;
    if (!Ref(PtrField(doc_, fv, face::kSurface), f,
             {Kind::Plane, Kind::Cone, Kind::Sphere, Kind::Torus, Kind::Spline, Kind::SurfaceOther},
             "surface")
             .Into(sr) ||
        sr < 0)
        return nullptr;
    const Kind sk = doc_.records[sr].kind;
    if (sk != Kind::Plane && sk != Kind::Spline)
        return nullptr;
    std::string why;
    auto p2 = Handle(Geom2d_BSplineCurve)::DownCast(SplinePcurve(doc_, pc, why));
    if (p2.IsNull()) {
        Fail("pcurve that makes no curve: " + (why.empty() ? std::string("no B-spline") : why), pc);
        return nullptr;
    }
    if (sk == Kind::Plane) {
        // An ACIS plane's parameters: root + u U + v (N x U), v turned over by
        // reverse_v; a B-spline maps through that as its poles do.
        FieldView sv;
        if (!View(sr, sv))
            return nullptr;
        double o[3], n[3], u[3];
        bool rv = false;
        VecField(doc_, sv, plane::kRoot, o);
        VecField(doc_, sv, plane::kNormal, n);
        VecField(doc_, sv, plane::kUDir, u);
        LogicalField(doc_, sv, plane::kReverseV, rv);
        gp_Vec N(n[0], n[1], n[2]), U(u[0], u[1], u[2]);
        if (N.Magnitude() < 1e-12 || U.Magnitude() < 1e-12) {
            Fail("plane with a zero normal", sr);
            return nullptr;
        }
        gp_Vec V = N.Normalized().Crossed(U) * (rv ? -1.0 : 1.0);
        TColgp_Array1OfPnt poles(1, p2->NbPoles());
        for (int i = 1; i <= p2->NbPoles(); ++i) {
            const gp_Pnt2d q = p2->Pole(i);
            poles(i) = gp_Pnt(gp_XYZ(o[0], o[1], o[2]) + U.XYZ() * q.X() + V.XYZ() * q.Y());
        }
        TColStd_Array1OfReal knots(1, p2->NbKnots()), weights(1, p2->NbPoles());
        TColStd_Array1OfInteger mults(1, p2->NbKnots());
        p2->Knots(knots);
        p2->Multiplicities(mults);
        p2->Weights(weights);
        Handle(Geom_Curve) g =
            new Geom_BSplineCurve(poles, weights, knots, mults, p2->Degree(), p2->IsPeriodic());
        if (hasTrsf_)
            g->Transform(trsf_);
        return g;
    }
    bool flip;
    Handle(Geom_Surface) s = geo_.Surface(sr, hasTrsf_ ? &trsf_ : nullptr, flip, error);
    if (s.IsNull()) {
        Fail(error.empty() ? "unreadable surface" : error, sr);
        return nullptr;
    }
    // A B-spline surface keeps the file's parameters: the modeler makes the
    // 3D curve along the pcurve.
    TopoDS_Edge e;
    bb_.MakeEdge(e);
    bb_.UpdateEdge(e, p2, s, TopLoc_Location(), Precision::Confusion());
    bb_.Range(e, p2->FirstParameter(), p2->LastParameter());
    Standard_Real a, b;
    if (!BRepLib::BuildCurve3d(e, 1e-5) || BRep_Tool::Curve(e, a, b).IsNull()) {
        Fail("pcurve that makes no curve on its surface", pc);
        return nullptr;
    }
    return BRep_Tool::Curve(e, a, b);
}

bool Builder::Edge(int rec, TopoDS_Edge& out, bool& reversed) {
    if (slot_[rec] >= 0) {
        out = edges_[slot_[rec]].edge;
        reversed = edges_[slot_[rec]].reversed;
        return true;
    }
    FieldView v;
    if (!View(rec, v))
        return false;
    int sv, ev;
    if (!Ref(PtrField(doc_, v, edge::kStart), rec, {Kind::Vertex}, "vertex").Into(sv) ||
        !Ref(PtrField(doc_, v, edge::kEnd), rec, {Kind::Vertex}, "vertex").Into(ev))
        return false;
    if (sv < 0 || ev < 0)
        return Fail("edge without vertices", rec);
    int cv;
    if (!Ref(PtrField(doc_, v, edge::kCurve), rec,
             {Kind::Straight, Kind::Ellipse, Kind::Intcurve, Kind::CurveOther}, "curve")
             .Into(cv))
        return false;
    bool sense = false;
    LogicalField(doc_, v, edge::kSense, sense);
    const bool tolerant = IsTolerant(doc_, doc_.records[rec]);
    double etol = tol_;
    if (tolerant && !StatedTol(rec, v, etol))
        return false;
    TopoDS_Vertex v0, v1;
    gp_Pnt p0, p1;
    if (!Vertex(sv, v0, p0) || !Vertex(ev, v1, p1))
        return false;

    Handle(Geom_Curve) c;
    bool fromCoedge = false;
    if (cv >= 0) {
        c = geo_.Curve(cv, hasTrsf_ ? &trsf_ : nullptr, error);
        if (c.IsNull())
            return Fail(error.empty() ? "unreadable curve" : error, cv);
    } else if (tolerant) {
        // No curve of its own: the one a coedge carries, which runs along that
        // coedge. Without one it is a degenerate edge, as below.
        bool against = false;
        c = CurveFromCoedges(rec, v, against);
        if (c.IsNull() && !error.empty())
            return false;
        if (c.IsNull() && sv != ev && p0.Distance(p1) > 10 * tol_)
            return Fail("tolerant edge without a curve, nor a coedge curve to make one from", rec);
        fromCoedge = !c.IsNull();
        if (fromCoedge)
            sense = against;
    }

    TopoDS_Edge e;
    if (c.IsNull()) {
        // No curve: a degenerate edge (a cone's apex, a pole); its parameter
        // curves come from the repair step.
        if (sv != ev && p0.Distance(p1) > 10 * tol_)
            return Fail("edge without a curve", rec);
        bb_.MakeEdge(e);
        bb_.Add(e, v0.Oriented(TopAbs_FORWARD));
        bb_.Add(e, v0.Oriented(TopAbs_REVERSED));
        bb_.Degenerated(e, Standard_True);
        bb_.Range(e, 0.0, 1.0);
    } else {
        // A vertex lies on the curve, or within the tolerance it or its edge states.
        auto on = [&](const gp_Pnt& p, const TopoDS_Vertex& vx, double& u) {
            return geo_.Parameter(c, p, u) ||
                   c->Value(u).Distance(p) <= std::max(etol, BRep_Tool::Tolerance(vx));
        };
        double a, b;
        if (!on(p0, v0, a) || !on(p1, v1, b))
            return Fail("vertex far from its edge's curve", rec);
        // A coedge's curve may run either way along the edge; an open one
        // shows which by where the vertices fall.
        if (fromCoedge && !c->IsPeriodic() && sv != ev &&
            std::fabs(a - b) > Precision::PConfusion())
            sense = a > b;
        // Along the curve: lo at the edge's first vertex in curve direction.
        TopoDS_Vertex vlo = sense ? v1 : v0, vhi = sense ? v0 : v1;
        double lo = sense ? b : a, hi = sense ? a : b;
        if (c->IsPeriodic()) {
            const double per = c->Period();
            if (sv == ev) {
                hi = lo + per;
            } else {
                while (hi <= lo + Precision::PConfusion())
                    hi += per;
                while (hi - lo > per + Precision::PConfusion())
                    hi -= per;
            }
        }
        if (!(hi > lo + Precision::PConfusion())) {
            if (sv == ev || p0.Distance(p1) <= std::max(tol_, etol)) {
                // A closed B-spline edge projects both ends to one place.
                lo = c->FirstParameter();
                hi = c->LastParameter();
                if (Precision::IsInfinite(lo) || Precision::IsInfinite(hi))
                    return Fail("edge of zero length", rec);
            } else {
                return Fail("edge of zero length", rec);
            }
        }
        bb_.MakeEdge(e, c, etol);
        // Vertices sit where the curve ends within their tolerance, never
        // below their edge's.
        double d0 = c->Value(lo).Distance(sense ? p1 : p0);
        double d1 = c->Value(hi).Distance(sense ? p0 : p1);
        if (d0 > tol_)
            bb_.UpdateVertex(vlo, d0 * 1.01);
        if (d1 > tol_)
            bb_.UpdateVertex(vhi, d1 * 1.01);
        for (const TopoDS_Vertex& vx : {vlo, vhi})
            if (BRep_Tool::Tolerance(vx) < etol)
                bb_.UpdateVertex(vx, etol);
        bb_.Add(e, vlo.Oriented(TopAbs_FORWARD));
        bb_.Add(e, vhi.Oriented(TopAbs_REVERSED));
        bb_.Range(e, lo, hi);
    }
    slot_[rec] = static_cast<int>(edges_.size());
    touched_.push_back(rec);
    edges_.push_back({e, sense, 0, 0, 0, sv, ev});
    out = e;
    reversed = sense;
    return true;
}

// A pcurve from the file, used when it follows the edge: the surface at the
// pcurve's points must be the edge's curve at the same parameters.
bool Builder::AttachPcurve(int rec, const TopoDS_Edge& e) {
    std::string why;
    Handle(Geom2d_Curve) pc = SplinePcurve(doc_, rec, why);
    if (pc.IsNull())
        return false;
    Standard_Real f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    Handle(Geom_Surface) s = BRep_Tool::Surface(splineFace_);
    if (c.IsNull() || s.IsNull())
        return false;
    if (f < pc->FirstParameter() - 1e-9 || l > pc->LastParameter() + 1e-9)
        return false;
    const double size = 1.0 + c->Value(f).XYZ().Modulus();
    double worst = 0;
    for (int k = 0; k <= 4; ++k) {
        const double t = f + (l - f) * k / 4;
        gp_Pnt2d uv = pc->Value(t);
        worst = std::max(worst, s->Value(uv.X(), uv.Y()).Distance(c->Value(t)));
    }
    if (worst > 1e-5 * size)
        return false;
    bb_.UpdateEdge(e, pc, splineFace_, std::max(tol_, worst * 1.01));
    return true;
}

// A B-spline plane of degree one both ways over a parallelogram (what planes
// become when converted to B-splines) is an affine map of its parameters, so
// a B-spline curve in it has its pcurve exactly: the poles mapped back, the
// same knots and weights. Projection only approximates it, which shows in the
// face's area.
bool Builder::AffinePcurve(const TopoDS_Edge& e, const TopoDS_Face& face) {
    auto s = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face));
    Standard_Real f, l;
    auto c = Handle(Geom_BSplineCurve)::DownCast(BRep_Tool::Curve(e, f, l));
    if (s.IsNull() || c.IsNull() || s->UDegree() != 1 || s->VDegree() != 1 || s->NbUPoles() != 2 ||
        s->NbVPoles() != 2 || s->IsURational() || s->IsVRational() || s->IsUPeriodic() ||
        s->IsVPeriodic())
        return false;
    const gp_XYZ o = s->Pole(1, 1).XYZ(), du = s->Pole(2, 1).XYZ() - o,
                 dv = s->Pole(1, 2).XYZ() - o;
    const double size = 1.0 + o.Modulus() + du.Modulus() + dv.Modulus();
    if ((s->Pole(2, 2).XYZ() - (o + du + dv)).Modulus() > 1e-12 * size)
        return false;
    const double a = du.Dot(du), b = du.Dot(dv), d = dv.Dot(dv), det = a * d - b * b;
    if (!(det > 1e-12 * a * d))
        return false;
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    TColgp_Array1OfPnt2d poles(1, c->NbPoles());
    for (int i = 1; i <= c->NbPoles(); ++i) {
        const gp_XYZ p = c->Pole(i).XYZ() - o;
        const double pu = p.Dot(du), pv = p.Dot(dv);
        const double x = (d * pu - b * pv) / det, y = (a * pv - b * pu) / det;
        // Poles off the plane: the curve is not in the face's surface.
        if ((o + du * x + dv * y - c->Pole(i).XYZ()).Modulus() > tol_)
            return false;
        poles(i).SetCoord(u0 + x * (u1 - u0), v0 + y * (v1 - v0));
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    TColStd_Array1OfInteger mults(1, c->NbKnots());
    c->Knots(knots);
    c->Multiplicities(mults);
    Handle(Geom2d_BSplineCurve) pc;
    if (c->IsRational()) {
        TColStd_Array1OfReal weights(1, c->NbPoles());
        c->Weights(weights);
        pc = new Geom2d_BSplineCurve(poles, weights, knots, mults, c->Degree(), c->IsPeriodic());
    } else {
        pc = new Geom2d_BSplineCurve(poles, knots, mults, c->Degree(), c->IsPeriodic());
    }
    bb_.UpdateEdge(e, pc, face, BRep_Tool::Tolerance(e));
    return true;
}

bool Builder::Loop(int rec, TopoDS_Wire& out, int& next) {
    FieldView v;
    if (!View(rec, v))
        return false;
    if (!Ref(PtrField(doc_, v, loop::kNext), rec, {Kind::Loop}, "loop").Into(next))
        return false;
    int first;
    if (!Ref(PtrField(doc_, v, loop::kCoedge), rec, {Kind::Coedge}, "coedge").Into(first))
        return false;
    if (first == -1)
        return Fail("loop without coedges", rec);
    bb_.MakeWire(out);
    ++stampNow_;
    int c = first;
    int firstStart = -1, prevEnd = -1;
    do {
        if (!Visit(c))
            return Fail("coedges of a loop do not close", c);
        FieldView cv;
        if (!View(c, cv))
            return false;
        int er;
        if (!Ref(PtrField(doc_, cv, coedge::kEdge), c, {Kind::Edge}, "edge").Into(er))
            return false;
        if (er < 0)
            return Fail("coedge without an edge", c);
        bool sense = false;
        LogicalField(doc_, cv, coedge::kSense, sense);
        TopoDS_Edge e;
        bool edgeReversed;
        if (!Edge(er, e, edgeReversed))
            return false;
        EdgeSlot& es = edges_[slot_[er]];
        // Each coedge starts where the one before it ends.
        const int from = sense ? es.end : es.start, to = sense ? es.start : es.end;
        if (prevEnd >= 0 && from != prevEnd)
            return Fail("loop whose coedges do not meet", c);
        if (firstStart < 0)
            firstStart = from;
        prevEnd = to;
        if (planeFace_) {
            // The vertices of a planar face lie on its plane, within tolerance;
            // the edge strays from it as far as either end does.
            const double d = std::max(planeFace_->Pln().Distance(vertexPoints_[slot_[from]]),
                                      planeFace_->Pln().Distance(vertexPoints_[slot_[to]]));
            if (d > tol_)
                unsure_ = true;
            if (d > tol_ && d > BRep_Tool::Tolerance(es.edge)) {
                // Vertex tolerances never below their edges'.
                bb_.UpdateEdge(es.edge, d * 1.01);
                for (int vr : {es.start, es.end}) {
                    const TopoDS_Vertex& vx = vertices_[slot_[vr]];
                    if (BRep_Tool::Tolerance(vx) < d * 1.01)
                        bb_.UpdateVertex(vx, d * 1.01);
                }
            }
        }
        // A vertex off its edge's curve beyond the modeler's precision: the
        // file's numbers are rounded, and the shape is not vouched for.
        if (!unsure_ && BRep_Tool::Tolerance(vertices_[slot_[from]]) > tol_) {
            Standard_Real f, l;
            Handle(Geom_Curve) cu = BRep_Tool::Curve(es.edge, f, l);
            unsure_ =
                !cu.IsNull() &&
                std::max(
                    cu->Value(f).Distance(vertexPoints_[slot_[es.reversed ? es.end : es.start]]),
                    cu->Value(l).Distance(vertexPoints_[slot_[es.reversed ? es.start : es.end]])) >
                    tol_;
        }
        if (es.shellStamp != shellStamp_) {
            es.shellStamp = shellStamp_;
            es.uses = 0;
            es.net = 0;
            shellEdges_.push_back(slot_[er]);
        }
        es.uses += 1;
        es.net += (sense != edgeReversed) ? -1 : 1;
        if (!splineFace_.IsNull()) {
            int pc;
            if (!Ref(PtrField(doc_, cv, coedge::kPcurve), c, {Kind::Pcurve}, "pcurve").Into(pc))
                return false;
            Standard_Real a, b;
            // A seam (the edge met twice on this face) gets its pair computed.
            if (pc >= 0 && BRep_Tool::CurveOnSurface(e, splineFace_, a, b).IsNull())
                AttachPcurve(pc, e);
        }
        bb_.Add(out, e.Oriented((sense != edgeReversed) ? TopAbs_REVERSED : TopAbs_FORWARD));
        int next;
        if (!Ref(PtrField(doc_, cv, coedge::kNext), c, {Kind::Coedge}, "coedge").Into(next))
            return false;
        if (next == -1)
            return Fail("coedges of a loop do not close", c);
        c = next;
    } while (c != first);
    if (prevEnd != firstStart)
        return Fail("loop whose coedges do not meet", rec);
    out.Closed(Standard_True);
    return true;
}

bool Builder::Face(int rec, TopoDS_Face& out, bool& planar, bool& doubleSided, int& next) {
    FieldView v;
    if (!View(rec, v))
        return false;
    if (!Ref(PtrField(doc_, v, face::kNext), rec, {Kind::Face}, "face").Into(next))
        return false;
    int sr;
    if (!Ref(PtrField(doc_, v, face::kSurface), rec,
             {Kind::Plane, Kind::Cone, Kind::Sphere, Kind::Torus, Kind::Spline, Kind::SurfaceOther},
             "surface")
             .Into(sr))
        return false;
    if (sr < 0)
        return Fail("face without a surface", rec);
    bool sense = false, sides = false;
    LogicalField(doc_, v, face::kSense, sense);
    LogicalField(doc_, v, face::kSides, sides);
    doubleSided = doubleSided || sides;
    bool flip = false;
    Handle(Geom_Surface) s = geo_.Surface(sr, hasTrsf_ ? &trsf_ : nullptr, flip, error);
    if (s.IsNull())
        return Fail(error.empty() ? "unreadable surface" : error, sr);
    s = PeriodicCopy(s);
    const bool isPlane = s->IsKind(STANDARD_TYPE(Geom_Plane));
    planar = planar && isPlane;
    if (!isPlane && !surfacesUsed_.insert(s.get()).second)
        s = Handle(Geom_Surface)::DownCast(s->Copy());
    const bool reversed = sense != flip;

    int lp;
    if (!Ref(PtrField(doc_, v, face::kLoop), rec, {Kind::Loop}, "loop").Into(lp))
        return false;
    if (lp == -1)
        return WholeFace(rec, s, isPlane, reversed, out);
    bb_.MakeFace(out, s, tol_);
    planeFace_ = Handle(Geom_Plane)::DownCast(s);
    // The loops attach the file's pcurves to a B-spline face only.
    splineFace_ = s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ? out : TopoDS_Face();
    std::size_t steps = 0;
    for (int l = lp; l != -1;) {
        if (++steps > doc_.records.size())
            return Fail("pointer cycle among loops", rec);
        TopoDS_Wire w;
        int nextLoop;
        if (!Loop(l, w, nextLoop))
            return false;
        bb_.Add(out, reversed ? TopoDS::Wire(w.Reversed()) : w);
        l = nextLoop;
    }
    if (reversed)
        out.Orientation(TopAbs_REVERSED);
    if (isPlane && !WiresOriented(TopoDS::Face(out.Oriented(TopAbs_FORWARD))))
        unsure_ = true;
    if (!isPlane)
        LayOutCurvedFace(out);
    return true;
}

// A face without loops: the whole of its closed surface (a sphere, a torus).
bool Builder::WholeFace(int rec, const Handle(Geom_Surface) & s, bool isPlane, bool reversed,
                        TopoDS_Face& out) {
    // No loop: the whole surface (a sphere, a torus).
    if (isPlane)
        return Fail("unbounded planar face", rec);
    try {
        BRepBuilderAPI_MakeFace mf(s, tol_);
        if (!mf.IsDone())
            return Fail("face without bounds", rec);
        out = mf.Face();
    } catch (const Standard_Failure&) {
        return Fail("face without bounds", rec);
    }
    if (reversed)
        out.Reverse();
    // The modeler made its seams: they are the check's to vouch for, at
    // every size.
    unsure_ = true;
    return true;
}

// A curved face's parameter curves laid out so that its wires close: the
// seam ACIS leaves out added where the loops go round, poles and apexes
// closed; what the builder cannot vouch for is left to the check.
void Builder::LayOutCurvedFace(TopoDS_Face& out) {
    // Parameter curves, computed where the file gives none we read.
    TopoDS_Face fwd = TopoDS::Face(out.Oriented(TopAbs_FORWARD));
    const bool fileSeam = AddPcurves(fwd, nullptr);
    FaceLayout lay = LayOutPcurves(fwd);
    if (lay.goesRound) {
        // ACIS states a face that goes round a closed surface without its
        // seam: made here where the loops allow, else by the repair.
        std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> splits;
        TopoDS_Face seamed = AddSeam(fwd, tol_, splits);
        bool resplit = false;
        for (const auto& [edge, halves] : splits)
            resplit = resplit || splitFrom_.Contains(edge);
        if (!seamed.IsNull() && !resplit) {
            for (const auto& [edge, halves] : splits) {
                reshape_->Replace(edge, halves);
                splitFrom_.Add(edge);
                for (TopoDS_Iterator h(halves); h.More(); h.Next())
                    splitEdges_.Add(h.Value());
            }
            out = TopoDS::Face(seamed.Oriented(out.Orientation()));
            lay = LayOutPcurves(seamed);
        } else {
            ShapeFix_Face fix;
            fix.SetContext(reshape_);
            fix.Init(fwd);
            fix.SetPrecision(tol_);
            if (fix.FixMissingSeam() && fix.Result().ShapeType() == TopAbs_FACE) {
                out = TopoDS::Face(fix.Result().Oriented(out.Orientation()));
                seamFaces_.Add(out);
                for (TopExp_Explorer ex(out, TopAbs_EDGE); ex.More(); ex.Next())
                    seamEdges_.Add(ex.Current());
                lay = LayOutPcurves(TopoDS::Face(out.Oriented(TopAbs_FORWARD)));
            }
        }
    }
    if (!lay.sound) {
        TopoDS_Face closed = ClosePoles(TopoDS::Face(out.Oriented(TopAbs_FORWARD)));
        if (!closed.IsNull()) {
            out = TopoDS::Face(closed.Oriented(out.Orientation()));
            lay = LayOutPcurves(closed);
        }
    }
    unsure_ = unsure_ || !lay.sound || lay.goesRound ||
              !WiresOriented(TopoDS::Face(out.Oriented(TopAbs_FORWARD)));
    if (fileSeam && !unsure_) {
        // A seam of the file's own may run along another edge of the
        // face; the face's own check is cheap enough for these few.
        unsure_ = !BRepCheck_Analyzer(out).IsValid();
    }
}

bool Builder::AddPcurves(const TopoDS_Face& fwd, const TopTools_MapOfShape* only) {
    // An edge met both ways round the face is its seam and has two curves.
    TopTools_MapOfShape once, twice;
    for (TopExp_Explorer ex(fwd, TopAbs_EDGE); ex.More(); ex.Next())
        if (!once.Add(ex.Current()))
            twice.Add(ex.Current());
    for (TopExp_Explorer ex(fwd, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(e))
            continue;
        // A seam keeps the pair of curves the repair gave it.
        if (only && (!only->Contains(e) || BRep_Tool::IsClosed(e, fwd)))
            continue;
        Standard_Real f, l;
        if (!BRep_Tool::CurveOnSurface(e, fwd, f, l).IsNull()) {
            if (!only)
                continue;
            bb_.UpdateEdge(e, Handle(Geom2d_Curve)(), fwd, BRep_Tool::Tolerance(e));
        }
        if (AffinePcurve(e, fwd))
            continue;
        ShapeFix_Edge fix;
        fix.FixAddPCurve(e, fwd, twice.Contains(e), 1e-7);
    }
    return !twice.IsEmpty();
}

bool Builder::ShellFaces(int rec, TopoDS_Shell& shell, bool& planar, bool& doubleSided, int depth) {
    if (depth > 64)
        return Fail("subshells nested too deep", rec);
    FieldView v;
    if (!View(rec, v))
        return false;
    const bool isSub = doc_.records[rec].kind == Kind::Subshell;
    int f;
    if (!Ref(PtrField(doc_, v, isSub ? int(subshell::kFace) : int(shell::kFace)), rec, {Kind::Face},
             "face")
             .Into(f))
        return false;
    while (f != -1) {
        if (slot_[f] >= 0)
            return Fail("face listed twice", f);
        slot_[f] = 0;
        touched_.push_back(f);
        ++faceCount_;
        TopoDS_Face face;
        int nextFace;
        if (!Face(f, face, planar, doubleSided, nextFace))
            return false;
        bb_.Add(shell, face);
        f = nextFace;
    }
    int sub;
    if (!Ref(PtrField(doc_, v, isSub ? int(subshell::kChild) : int(shell::kSubshell)), rec,
             {Kind::Subshell}, "subshell")
             .Into(sub))
        return false;
    int steps = 0;
    while (sub != -1) {
        if (!ShellFaces(sub, shell, planar, doubleSided, depth + 1))
            return false;
        FieldView sv;
        View(sub, sv);
        if (!Ref(PtrField(doc_, sv, subshell::kNext), sub, {Kind::Subshell}, "subshell").Into(sub))
            return false;
        if (++steps > static_cast<int>(doc_.records.size()))
            return Fail("pointer cycle among subshells", rec);
    }
    return true;
}

bool Builder::Lump(int rec, TopoDS_Shape& out, bool& closed, bool& planar) {
    FieldView v;
    if (!View(rec, v))
        return false;
    int sh;
    if (!Ref(PtrField(doc_, v, lump::kShell), rec, {Kind::Shell}, "shell").Into(sh))
        return false;
    std::vector<TopoDS_Shell> shells;
    closed = true;
    std::size_t steps = 0;
    while (sh != -1) {
        if (++steps > doc_.records.size())
            return Fail("pointer cycle among shells", rec);
        ++shellStamp_;
        shellEdges_.clear();
        TopoDS_Shell shell;
        bb_.MakeShell(shell);
        bool doubleSided = false;
        std::size_t before = faceCount_;
        if (!ShellFaces(sh, shell, planar, doubleSided, 0))
            return false;
        if (faceCount_ > before) {
            // Closed when every edge is used twice, once each way.
            bool shellClosed = !doubleSided;
            for (int slot : shellEdges_) {
                const EdgeSlot& es = edges_[slot];
                if (BRep_Tool::Degenerated(es.edge))
                    continue;
                if (es.uses != 2 || es.net != 0) {
                    shellClosed = false;
                    break;
                }
            }
            shell.Closed(shellClosed);
            closed = closed && shellClosed;
            shells.push_back(shell);
        }
        FieldView sv;
        View(sh, sv);
        if (!Ref(PtrField(doc_, sv, shell::kNext), sh, {Kind::Shell}, "shell").Into(sh))
            return false;
    }
    if (shells.empty()) {
        closed = false;
        return true;
    }
    if (closed) {
        TopoDS_Solid solid;
        bb_.MakeSolid(solid);
        for (const TopoDS_Shell& s : shells)
            bb_.Add(solid, s);
        out = solid;
    } else if (shells.size() == 1) {
        out = shells.front();
    } else {
        TopoDS_Compound c;
        bb_.MakeCompound(c);
        for (const TopoDS_Shell& s : shells)
            bb_.Add(c, s);
        out = c;
    }
    return true;
}

void Builder::Reset() {
    for (int r : touched_)
        slot_[r] = -1;
    touched_.clear();
    vertices_.clear();
    vertexPoints_.clear();
    edges_.clear();
    geo_.Reset();
    trsf_ = gp_Trsf();
    hasTrsf_ = false;
    hasGeneral_ = false;
    faceCount_ = 0;
    reshape_->Clear();
    seamFaces_.Clear();
    seamEdges_.Clear();
    splitFrom_.Clear();
    splitEdges_.Clear();
    surfacesUsed_.clear();
    unsure_ = false;
}

bool Builder::BuildBody(int rec, BodyShape& out) {
    Reset();
    FieldView v;
    if (!View(rec, v) || !Place(rec, v))
        return false;
    std::vector<TopoDS_Shape> lumps;
    bool allClosed = true, planar = true;
    if (!Lumps(rec, v, lumps, allClosed, planar))
        return false;
    if (lumps.empty())
        return Fail("body without faces", rec);
    out.kind = allClosed                 ? BodyKind::Solid
               : IsRegion(lumps, planar) ? BodyKind::Region
                                         : BodyKind::Sheet;
    if (lumps.size() == 1) {
        out.shape = lumps.front();
    } else {
        TopoDS_Compound c;
        bb_.MakeCompound(c);
        for (const TopoDS_Shape& s : lumps)
            bb_.Add(c, s);
        out.shape = c;
    }
    return Finish(rec, planar, out);
}

// The body's transform and the file's units: a gp_Trsf where one can hold
// them, else the general map applied at the end; tolerances grow with scale.
bool Builder::Place(int rec, const FieldView& v) {
    tol_ = kMinTol;
    int tr;
    if (!Ref(PtrField(doc_, v, body::kTransform), rec, {Kind::Transform}, "transform").Into(tr))
        return false;
    if (tr >= 0 && !Transform(tr))
        return false;
    const double mm = doc_.header.mmPerUnit;
    if (options_.applyUnits && std::fabs(mm - 1.0) > 1e-12) {
        if (hasGeneral_) {
            for (auto& row : general_)
                for (double& x : row)
                    x *= mm;
            general_[3][3] = 1;
        } else {
            gp_Trsf s;
            s.SetScale(gp_Pnt(0, 0, 0), mm);
            trsf_.PreMultiply(s);
            hasTrsf_ = true;
        }
    }
    if (hasTrsf_ && trsf_.Form() == gp_Identity)
        hasTrsf_ = false;
    // Tolerances are lengths: they grow with the body, or a large body's
    // would sink below what its coordinates can tell apart.
    if (hasTrsf_)
        tol_ = std::max(kMinTol, kMinTol * std::fabs(trsf_.ScaleFactor()));
    return true;
}

// Every lump of the body, in its chain.
bool Builder::Lumps(int rec, const FieldView& v, std::vector<TopoDS_Shape>& lumps, bool& allClosed,
                    bool& planar) {
    int lp;
    if (!Ref(PtrField(doc_, v, body::kLump), rec, {Kind::Lump}, "lump").Into(lp))
        return false;
    std::size_t steps = 0;
    while (lp != -1) {
        if (++steps > doc_.records.size())
            return Fail("pointer cycle among lumps", rec);
        TopoDS_Shape s;
        bool closed = false;
        if (!Lump(lp, s, closed, planar))
            return false;
        if (!s.IsNull()) {
            lumps.push_back(s);
            allClosed = allClosed && closed;
        }
        FieldView lv;
        View(lp, lv);
        if (!Ref(PtrField(doc_, lv, lump::kNext), lp, {Kind::Lump}, "lump").Into(lp))
            return false;
    }
    return true;
}

// A region: planar faces without volume, all on one plane. Asked only of
// bodies whose lumps are not all closed.
bool Builder::IsRegion(const std::vector<TopoDS_Shape>& lumps, bool planar) const {
    bool anyClosed = false;
    for (const TopoDS_Shape& s : lumps)
        anyClosed = anyClosed || s.ShapeType() == TopAbs_SOLID;
    bool region = planar && !anyClosed;
    if (region) {
        gp_Pln first;
        bool have = false;
        for (const TopoDS_Shape& l : lumps)
            for (TopExp_Explorer ex(l, TopAbs_FACE); region && ex.More(); ex.Next()) {
                Handle(Geom_Plane) pl =
                    Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(ex.Current())));
                if (pl.IsNull()) {
                    region = false;
                    break;
                }
                gp_Pln p = pl->Pln();
                if (!have) {
                    first = p;
                    have = true;
                    continue;
                }
                region = p.Axis().IsParallel(first.Axis(), 1e-9) &&
                         first.Distance(p.Location()) <= 1e-6 * (1 + p.Location().XYZ().Modulus());
            }
    }
    return region;
}

// The body as it leaves the builder: seams the repair added carried to the
// neighbours, the general map applied, and the modeler's check and repair
// where the builder cannot vouch for what it built.
bool Builder::Finish(int rec, bool planar, BodyShape& out) {
    if (!seamFaces_.IsEmpty() || !splitEdges_.IsEmpty()) {
        // The seam repair replaced the edges it touched; the other faces
        // along them get their parameter curves anew. Split edges are new
        // and have their curve only on the face that split them.
        out.shape = reshape_->Apply(out.shape);
        for (TopExp_Explorer ex(out.shape, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face f = TopoDS::Face(ex.Current().Oriented(TopAbs_FORWARD));
            if (seamFaces_.Contains(f) || BRep_Tool::Surface(f)->IsKind(STANDARD_TYPE(Geom_Plane)))
                continue;
            bool touched = false;
            for (TopExp_Explorer e(f, TopAbs_EDGE); e.More() && !touched; e.Next())
                touched = seamEdges_.Contains(e.Current()) || splitEdges_.Contains(e.Current());
            if (!touched)
                continue;
            if (!seamEdges_.IsEmpty())
                AddPcurves(f, &seamEdges_);
            AddPcurves(f, nullptr);
            unsure_ = unsure_ || !LayOutPcurves(f).sound;
        }
    }
    if (hasGeneral_) {
        switch (MapShape(general_, out.shape)) {
            case MapResult::Ok:
                break;
            case MapResult::Flat:
                return Fail("transform that flattens the body", rec);
            case MapResult::OutOfReach:
                return Fail("body " + BeyondReach(ShapeReach(out.shape, general_)), rec);
            case MapResult::Failed:
                return Fail("transform that cannot be applied", rec);
        }
        // Restated as B-splines, the faces are no longer the ones laid out.
        unsure_ = true;
    }
    // The full shape check costs some hundred microseconds a face, more than
    // reading the file: bodies rely on the checks made while building (meeting
    // coedges, vertices on their curves and planes, edge use, wires unbroken
    // and turning the right way in their faces), and only what those could
    // not settle goes through the modeler's check and repair. An open sheet
    // is one: a face of the wrong sense shows only in a closed shell's edge
    // count. Large polyhedral bodies (meshes) are never checked whole.
    if (out.kind == BodyKind::Sheet)
        unsure_ = true;
    const bool polyhedral = planar && faceCount_ > kFullCheckFaces;
    if (options_.check && unsure_ && !polyhedral) {
        out.stats.checked = true;
        try {
            BRepCheck_Analyzer check(out.shape);
            if (!check.IsValid()) {
                out.stats.repaired = true;
                ShapeFix_Shape fix(out.shape);
                fix.SetPrecision(tol_);
                fix.SetMaxTolerance(std::max({1e-3, doc_.header.resabs * 100, tol_ * 1e4}));
                fix.Perform();
                TopoDS_Shape fixed = fix.Shape();
                if (fixed.IsNull())
                    return Fail("body is not a valid shape: " + DescribeCheck(check, out.shape),
                                rec);
                BRepCheck_Analyzer again(fixed);
                if (!again.IsValid())
                    return Fail("body is not a valid shape: " + DescribeCheck(again, fixed), rec);
                out.shape = fixed;
            }
        } catch (const Standard_Failure&) {
            return Fail("body is not a valid shape", rec);
        }
    }
    return true;
}

}  // namespace

Expected<std::vector<BodyShape>> BuildBodies(const Document& doc, const ReadOptions& options) {
    using Bodies = Expected<std::vector<BodyShape>>;
    std::vector<BodyShape> bodies;
    Builder b(doc, options);
    try {
        for (std::size_t r = 0; r < doc.records.size(); ++r) {
            if (doc.records[r].kind != Kind::Body)
                continue;
            Expected<BodyShape> body = b.Body(static_cast<int>(r));
            if (!body)
                return Bodies::Failure(body.Why());
            bodies.push_back(*body);
        }
    } catch (const Standard_Failure& f) {
        return Bodies::Failure(std::string("modeler failure: ") + f.GetMessageString());
    } catch (const std::bad_alloc&) {
        return Bodies::Failure("out of memory");
    }
    if (bodies.empty())
        return Bodies::Failure("ACIS data holds no body");
    return bodies;
}

}  // namespace acis
