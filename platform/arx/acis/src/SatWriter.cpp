// The SAT writer: walks each shape once, shares vertices and edges through
// TopExp-style maps, and writes the records in the version 7.0 layout:
//   name $attrib -1 $pattern <fields> #
// Records carry no index numbers; a pointer $n is the n-th record.
#include "acis/Acis.h"

#include "acis/AcisRecords.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <cstdio>
#include <ctime>

namespace acis {

namespace {

// Type names come from the record model that the reader reads by.
std::string Name(Kind kind) { return std::string(RecordName(kind)); }

// %.17g gives enough digits for a double to read back exactly: 0.1 becomes "0.10000000000000001".
// The zero test also catches -0.0, since -0.0 == 0.
std::string Num(double v) {
    if (v == 0)
        return "0";  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Three numbers separated by single spaces, with no brackets.
std::string Vec(const gp_XYZ& v) { return Num(v.X()) + " " + Num(v.Y()) + " " + Num(v.Z()); }

// A record's position in the Records vector is its pointer; Ptr(-1) yields "$-1", the null
// pointer.
std::string Ptr(int index) { return "$" + std::to_string(index); }

// Length-prefixed string: Str("unknown") gives "@7 unknown".
std::string Str(const std::string& s) { return "@" + std::to_string(s.size()) + " " + s; }

// The records of one file, in pointer order.
class Records {
public:
    // Hands out the next pointer with an empty placeholder, so a record can be referred to before
    // its own fields are known and filled in later by set.
    int reserve() {
        m_text.emplace_back();
        return static_cast<int>(m_text.size()) - 1;
    }
    // `fields` follow the common head "$-1 -1 $-1" (no attribute, no
    // history id, no pattern).
    void set(int index, const std::string& name, const std::string& fields) {
        // Overwrites the placeholder; a reserved index left unset stays an empty line.
        m_text[index] = name + " $-1 -1 $-1 " + fields + " #";
    }
    // For records whose fields are already known; the record takes the next pointer.
    int add(const std::string& name, const std::string& fields) {
        int i = reserve();
        set(i, name, fields);
        return i;
    }
    const std::vector<std::string>& text() const { return m_text; }

private:
    std::vector<std::string> m_text;
};

// A surface as written, and whether its natural normal runs against the
// Open CASCADE surface's (the face's sense then flips to keep the side).
struct SurfaceOut {
    std::string name;
    std::string fields;
    bool flipped = false;
};

// Knots in the ACIS form: the end knots one fewer times than Open CASCADE
// clamps them (ACIS leaves out the outermost knot at each end).
std::string Knots(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults) {
    // Example: a cubic whose Open CASCADE multiplicities are 4 1 4 over knots 0 0.5 1 is written
    // as "0 3 0.5 1 1 3 ". Interior multiplicities are left as they are.
    std::string s;
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) {
        int m = mults(i);
        if (i == knots.Lower() || i == knots.Upper())
            m -= 1;
        s += Num(knots(i)) + " " + std::to_string(m) + " ";
    }
    return s;
}

// ACIS B-splines are clamped: an unclamped one is cut to its own range,
// which clamps its ends and keeps its shape.
bool Clamped(const TColStd_Array1OfInteger& mults, int degree) {
    // True only when both end multiplicities equal degree + 1.
    return mults(mults.Lower()) == degree + 1 && mults(mults.Upper()) == degree + 1;
}

std::string BsCurve(Handle(Geom_BSplineCurve) c) {
    // The change is made on a copy, so the caller's curve is never modified. A periodic curve is
    // first made non-periodic; if its ends are still not clamped, Segment over its own first and
    // last parameters clamps them.
    if (c->IsPeriodic() || !Clamped(c->Multiplicities(), c->Degree())) {
        c = Handle(Geom_BSplineCurve)::DownCast(c->Copy());
        if (c->IsPeriodic())
            c->SetNotPeriodic();
        if (!Clamped(c->Multiplicities(), c->Degree()))
            c->Segment(c->FirstParameter(), c->LastParameter());
    }
    const bool rational = c->IsRational();
    // Header example: a non-rational closed cubic with 3 distinct knots gives "nubs 3 closed 3".
    std::string s = std::string(rational ? "nurbs " : "nubs ") + std::to_string(c->Degree()) +
                    (c->IsClosed() ? " closed " : " open ") + std::to_string(c->NbKnots()) + "\n";
    s += Knots(c->Knots(), c->Multiplicities()) + "\n";
    // One pole per line, with its weight appended only for nurbs.
    for (int i = 1; i <= c->NbPoles(); ++i) {
        s += Vec(c->Pole(i).XYZ());
        if (rational)
            s += " " + Num(c->Weight(i));
        s += "\n";
    }
    return s;
}

std::string BsSurface(Handle(Geom_BSplineSurface) b) {
    // Reads both multiplicity arrays into fresh 1-based arrays, because the surface returns them
    // by filling caller storage.
    auto clamped = [](const Handle(Geom_BSplineSurface) & s) {
        TColStd_Array1OfInteger um(1, s->NbUKnots()), vm(1, s->NbVKnots());
        s->UMultiplicities(um);
        s->VMultiplicities(vm);
        return Clamped(um, s->UDegree()) && Clamped(vm, s->VDegree());
    };
    // Same handling as curves, done in each direction independently; the copy keeps the caller's
    // surface unchanged.
    if (b->IsUPeriodic() || b->IsVPeriodic() || !clamped(b)) {
        b = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
        if (b->IsUPeriodic())
            b->SetUNotPeriodic();
        if (b->IsVPeriodic())
            b->SetVNotPeriodic();
        if (!clamped(b)) {
            double u0, u1, v0, v1;
            b->Bounds(u0, u1, v0, v1);
            b->Segment(u0, u1, v0, v1);
        }
    }
    // A single weight flag covers the whole surface, so rational in either direction means weights
    // are written for every pole.
    const bool rational = b->IsURational() || b->IsVRational();
    // Header form: "nubs du dv open|closed open|closed none none nu nv". The two "none" words fill
    // the singularity slots.
    std::string s = std::string(rational ? "nurbs " : "nubs ") + std::to_string(b->UDegree()) +
                    " " + std::to_string(b->VDegree()) + (b->IsUClosed() ? " closed" : " open") +
                    (b->IsVClosed() ? " closed" : " open") + " none none " +
                    std::to_string(b->NbUKnots()) + " " + std::to_string(b->NbVKnots()) + "\n";
    TColStd_Array1OfReal uk(1, b->NbUKnots()), vk(1, b->NbVKnots());
    TColStd_Array1OfInteger um(1, b->NbUKnots()), vm(1, b->NbVKnots());
    b->UKnots(uk);
    b->VKnots(vk);
    b->UMultiplicities(um);
    b->VMultiplicities(vm);
    s += Knots(uk, um) + "\n" + Knots(vk, vm) + "\n";
    // U runs fastest.
    for (int j = 1; j <= b->NbVPoles(); ++j)
        for (int i = 1; i <= b->NbUPoles(); ++i) {
            s += Vec(b->Pole(i, j).XYZ());
            if (rational)
                s += " " + Num(b->Weight(i, j));
            s += "\n";
        }
    return s;
}

// The Open CASCADE frame's own normal (X x Y): the axis, or its opposite
// for a left-handed frame.
gp_Dir FrameNormal(const gp_Ax3& ax, bool& leftHanded) {
    // Direct() is true for a right-handed frame. A left-handed frame's X x Y points against its
    // main axis, so the reversed axis is returned.
    leftHanded = !ax.Direct();
    return leftHanded ? ax.Direction().Reversed() : ax.Direction();
}

// Removes any number of nested trims. The face's own edges bound it, so the trim limits are
// dropped.
Handle(Geom_Surface) Unwrapped(Handle(Geom_Surface) s) {
    while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
        s = t->BasisSurface();
    return s;
}

bool Surface(const TopoDS_Face& face, SurfaceOut& out, std::string& why) {
    // Checks run from analytic kinds to the B-spline fallback; the first matching kind returns.
    Handle(Geom_Surface) s = Unwrapped(BRep_Tool::Surface(face));
    if (s.IsNull()) {
        why = "a face has no surface";
        return false;
    }
    bool left = false;
    if (auto p = Handle(Geom_Plane)::DownCast(s)) {
        const gp_Ax3 ax = p->Position();
        gp_Dir n = FrameNormal(ax, left);
        out.name = Name(Kind::Plane);
        // The plane is written with the frame's X x Y as its normal, so its side already agrees
        // with Open CASCADE and `flipped` stays false.
        out.fields = Vec(ax.Location().XYZ()) + " " + Vec(n.XYZ()) + " " +
                     Vec(ax.XDirection().XYZ()) + " forward_v I I I I";
        return true;
    }
    if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) {
        const gp_Ax3 ax = c->Position();
        gp_Dir n = FrameNormal(ax, left);
        const double r = c->Radius();
        // A cylinder goes out as a cone record whose sine and cosine slots hold 0 and 1 (zero
        // half-angle), with the major axis scaled to the radius.
        out.name = Name(Kind::Cone);
        out.fields = Vec(ax.Location().XYZ()) + " " + Vec(n.XYZ()) + " " +
                     Vec(ax.XDirection().XYZ() * r) + " 1 I I 0 1 " + Num(r) + " forward I I I I";
        out.flipped = left;
        return true;
    }
    if (auto c = Handle(Geom_ConicalSurface)::DownCast(s)) {
        const gp_Ax3 ax = c->Position();
        gp_Dir n = FrameNormal(ax, left);
        double a = c->SemiAngle();
        double r = c->RefRadius();
        gp_XYZ center = ax.Location().XYZ();
        // ACIS states a cone by a base ellipse of some size: a cone given at
        // its apex is stated one unit further along.
        if (std::fabs(r) < Precision::Confusion()) {
            const double v = a > 0 ? 1.0 : -1.0;
            center += ax.Direction().XYZ() * (v * std::cos(a));
            r += v * std::sin(a);
        }
        // Written along the reversed normal, the cone opens the other way relative to that normal,
        // so the half-angle changes sign.
        if (left)
            a = -a;  // the same cone seen along the opposite axis
        out.name = Name(Kind::Cone);
        out.fields = Vec(center) + " " + Vec(n.XYZ()) + " " + Vec(ax.XDirection().XYZ() * r) +
                     " 1 I I " + Num(std::sin(a)) + " " + Num(std::cos(a)) + " " + Num(r) +
                     " forward I I I I";
        out.flipped = left;
        return true;
    }
    if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) {
        const gp_Ax3 ax = sp->Position();
        gp_Dir n = FrameNormal(ax, left);
        out.name = Name(Kind::Sphere);
        out.fields = Vec(ax.Location().XYZ()) + " " + Num(sp->Radius()) + " " +
                     Vec(ax.XDirection().XYZ()) + " " + Vec(n.XYZ()) + " forward_v I I I I";
        out.flipped = left;
        return true;
    }
    if (auto t = Handle(Geom_ToroidalSurface)::DownCast(s)) {
        const gp_Ax3 ax = t->Position();
        gp_Dir n = FrameNormal(ax, left);
        out.name = Name(Kind::Torus);
        out.fields = Vec(ax.Location().XYZ()) + " " + Vec(n.XYZ()) + " " + Num(t->MajorRadius()) +
                     " " + Num(t->MinorRadius()) + " " + Vec(ax.XDirection().XYZ()) +
                     " forward_v I I I I";
        out.flipped = left;
        return true;
    }
    Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(s);
    if (bs.IsNull()) {
        // Any other surface goes out as its B-spline over the face's extent.
        try {
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            Handle(Geom_Surface) bounded = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
            bs = GeomConvert::SurfaceToBSplineSurface(bounded);
        } catch (const Standard_Failure&) {
            bs.Nullify();
        }
        if (bs.IsNull()) {
            why = std::string("a surface of kind ") + s->DynamicType()->Name() +
                  " has no B-spline form";
            return false;
        }
    }
    out.name = Name(Kind::Spline);
    // The B-spline is wrapped as an exact spline subtype block and closed by the trailing "0 }".
    out.fields = "forward { exactsur full " + BsSurface(bs) + "0 } I I I I";
    return true;
}

// A curve as written, and the parameter range of the edge on it.
struct CurveOut {
    std::string name;
    std::string fields;
    double first = 0, last = 0;
};

bool Curve(const TopoDS_Edge& edge, CurveOut& out, std::string& why) {
    double f = 0, l = 0;
    // f and l are the edge's range on its curve; they are kept unless the curve has to be
    // converted.
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) {
        why = "an edge has no 3D curve";
        return false;
    }
    // Trims are unwrapped, since the edge range already limits the curve.
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    out.first = f;
    out.last = l;
    if (auto line = Handle(Geom_Line)::DownCast(c)) {
        const gp_Ax1 ax = line->Position();
        out.name = Name(Kind::Straight);
        out.fields = Vec(ax.Location().XYZ()) + " " + Vec(ax.Direction().XYZ()) + " I I";
        return true;
    }
    if (auto circle = Handle(Geom_Circle)::DownCast(c)) {
        const gp_Ax2 ax = circle->Position();
        // A circle goes out as an ellipse: the major axis is scaled to the radius and the axis
        // ratio is 1.
        out.name = Name(Kind::Ellipse);
        out.fields = Vec(ax.Location().XYZ()) + " " + Vec(ax.Direction().XYZ()) + " " +
                     Vec(ax.XDirection().XYZ() * circle->Radius()) + " 1 I I";
        return true;
    }
    if (auto e = Handle(Geom_Ellipse)::DownCast(c)) {
        const gp_Ax2 ax = e->Position();
        out.name = Name(Kind::Ellipse);
        out.fields = Vec(ax.Location().XYZ()) + " " + Vec(ax.Direction().XYZ()) + " " +
                     Vec(ax.XDirection().XYZ() * e->MajorRadius()) + " " +
                     Num(e->MinorRadius() / e->MajorRadius()) + " I I";
        return true;
    }
    Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(c);
    // Other curve kinds and periodic B-splines are converted over the edge's range only. The
    // converted curve may have its own parameterisation, so the range is taken from the new curve.
    if (bs.IsNull() || bs->IsPeriodic()) {
        try {
            bs = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
        } catch (const Standard_Failure&) {
            bs.Nullify();
        }
        if (bs.IsNull()) {
            why = std::string("a curve of kind ") + c->DynamicType()->Name() +
                  " has no B-spline form";
            return false;
        }
        out.first = bs->FirstParameter();
        out.last = bs->LastParameter();
    }
    out.name = Name(Kind::Intcurve);
    // An intcurve carrying only its exact B-spline: null surfaces and null pcurves in the
    // remaining slots.
    out.fields = "forward { exactcur full " + BsCurve(bs) +
                 "0 null_surface null_surface nullbs nullbs I I 0 0 0 } I I";
    return true;
}

bool HasFace(const TopoDS_Shape& s) {
    // True as soon as the shape contains at least one face at any depth.
    TopExp_Explorer x(s, TopAbs_FACE);
    return x.More();
}

// One body: its lumps, shells, faces and their loops.
class BodyWriter {
public:
    // Keeps a reference to the shared Records. Edges and vertices are shared only within one
    // BodyWriter, that is, one body.
    explicit BodyWriter(Records& r) : m_r(r) {}

    bool write(const TopoDS_Shape& shape, std::string& why) {
        // The body record is reserved first so it precedes all of its lumps, but it is filled only
        // once the lump pointers exist.
        const int body = m_r.reserve();
        // Solids, then shells outside solids, then faces outside shells.
        std::vector<std::vector<Shell>> lumps;
        TopTools_IndexedMapOfShape seenShells, seenFaces;
        // A shell shared by several solids is listed only under the first solid. A solid whose
        // shells were all seen earlier yields no lump.
        for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
            std::vector<Shell> shells;
            for (TopExp_Explorer sh(s.Current(), TopAbs_SHELL); sh.More(); sh.Next()) {
                if (seenShells.Contains(sh.Current()))
                    continue;
                seenShells.Add(sh.Current());
                shells.push_back({sh.Current(), true});
            }
            if (!shells.empty())
                lumps.push_back(std::move(shells));
        }
        // Shells not inside any solid each become a lump of their own, closed when Open CASCADE
        // reports them closed.
        for (TopExp_Explorer sh(shape, TopAbs_SHELL, TopAbs_SOLID); sh.More(); sh.Next()) {
            if (seenShells.Contains(sh.Current()))
                continue;
            seenShells.Add(sh.Current());
            lumps.push_back({Shell{sh.Current(), BRep_Tool::IsClosed(sh.Current())}});
        }
        TopoDS_Compound loose;
        bool anyLoose = false;
        BRep_Builder builder;
        builder.MakeCompound(loose);
        // Faces outside every shell are gathered into one open pseudo-shell that forms a final
        // lump.
        for (TopExp_Explorer f(shape, TopAbs_FACE, TopAbs_SHELL); f.More(); f.Next()) {
            builder.Add(loose, f.Current());
            anyLoose = true;
        }
        if (anyLoose)
            lumps.push_back({Shell{loose, false}});

        // All lump pointers are reserved before any shell, so each lump can point to its
        // successor.
        std::vector<int> lumpIds;
        for (std::size_t i = 0; i < lumps.size(); ++i)
            lumpIds.push_back(m_r.reserve());
        for (std::size_t i = 0; i < lumps.size(); ++i) {
            std::vector<int> shellIds;
            for (std::size_t k = 0; k < lumps[i].size(); ++k)
                shellIds.push_back(m_r.reserve());
            for (std::size_t k = 0; k < lumps[i].size(); ++k) {
                int firstFace = -1;
                if (!writeFaces(lumps[i][k], shellIds[k], firstFace, why))
                    return false;
                // Shell fields: next shell, null, first face, null, owning lump; the last shell's
                // next pointer is null.
                m_r.set(shellIds[k], Name(Kind::Shell),
                        Ptr(k + 1 < shellIds.size() ? shellIds[k + 1] : -1) + " $-1 " +
                            Ptr(firstFace) + " $-1 " + Ptr(lumpIds[i]));
            }
            // Lump fields: next lump, first shell, body. shellIds[0] exists because no lump is
            // ever pushed empty.
            m_r.set(lumpIds[i], Name(Kind::Lump),
                    Ptr(i + 1 < lumpIds.size() ? lumpIds[i + 1] : -1) + " " + Ptr(shellIds[0]) +
                        " " + Ptr(body));
        }
        m_r.set(body, Name(Kind::Body), Ptr(lumpIds.empty() ? -1 : lumpIds[0]) + " $-1 $-1");
        // Must come after every face of the body, because a coedge's partner is known only once
        // all coedges of its edge exist.
        finishEdges();
        return true;
    }

private:
    struct Shell {
        TopoDS_Shape shape;
        bool closed;
    };
    struct Coedge {
        int id;
        // 1-based like m_edges.FindIndex, so m_edgeInfo and m_edgeIds are indexed with edge - 1.
        int edge;  // index in m_edges, 1-based
        bool forward;
    };
    struct EdgeInfo {
        // Pointers of every coedge that uses the edge, in creation order; this is the ring that
        // partners are taken from.
        std::vector<int> coedges;
    };

    bool writeFaces(const Shell& shell, int shellId, int& firstFace, std::string& why) {
        std::vector<TopoDS_Face> faces;
        for (TopExp_Explorer f(shell.shape, TopAbs_FACE); f.More(); f.Next())
            faces.push_back(TopoDS::Face(f.Current()));
        std::vector<int> ids;
        for (std::size_t i = 0; i < faces.size(); ++i)
            ids.push_back(m_r.reserve());
        // All face pointers are reserved before any surface or loop, so each face record can name
        // the next face.
        firstFace = ids.empty() ? -1 : ids[0];
        for (std::size_t i = 0; i < faces.size(); ++i) {
            SurfaceOut surface;
            if (!Surface(faces[i], surface, why))
                return false;
            // The surface record is added before the face's loops, so it precedes them in pointer
            // order.
            const int surfaceId = m_r.add(surface.name, surface.fields);
            int firstLoop = -1;
            if (!writeLoops(faces[i], ids[i], firstLoop, why))
                return false;
            // Exclusive-or of the face orientation and the surface flip. Example: a REVERSED face
            // on a flipped cone is written forward.
            const bool reversed = (faces[i].Orientation() == TopAbs_REVERSED) != surface.flipped;
            m_r.set(ids[i], Name(Kind::Face),
                    Ptr(i + 1 < ids.size() ? ids[i + 1] : -1) + " " + Ptr(firstLoop) + " " +
                        Ptr(shellId) + " $-1 " + Ptr(surfaceId) +
                        (reversed ? " reversed" : " forward") +
                        (shell.closed ? " single" : " double out"));
        }
        return true;
    }

    // The face's boundary without its seams and degenerate edges, chained
    // into closed loops: a cylinder's side gives its two circles.
    bool writeLoops(const TopoDS_Face& face, int faceId, int& firstLoop, std::string& why) {
        std::vector<TopoDS_Edge> edges;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
                // Degenerate edges and seams (edges closed on this face) are left out of the
                // loops.
                if (BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, face))
                    continue;
                edges.push_back(edge);
            }
        std::vector<std::vector<TopoDS_Edge>> loops;
        std::vector<bool> used(edges.size(), false);
        for (std::size_t start = 0; start < edges.size(); ++start) {
            if (used[start])
                continue;
            std::vector<TopoDS_Edge> loop{edges[start]};
            used[start] = true;
            // The vertices are taken with orientation, so a reversed edge starts at its curve's
            // end.
            const TopoDS_Vertex first = TopExp::FirstVertex(edges[start], true);
            TopoDS_Vertex end = TopExp::LastVertex(edges[start], true);
            std::size_t at = start;
            // A single closed edge, such as a full circle, ends where it starts and forms a loop
            // by itself. A chain that finds no continuation stops and is still written as a loop.
            while (!end.IsSame(first)) {
                // The next edge in the wire's own order that starts here.
                std::size_t next = edges.size();
                // The search starts just after the current edge and wraps around, so the wire's
                // own order is preferred when several edges start at the same vertex.
                for (std::size_t k = 1; k < edges.size() && next == edges.size(); ++k) {
                    std::size_t j = (at + k) % edges.size();
                    if (!used[j] && TopExp::FirstVertex(edges[j], true).IsSame(end))
                        next = j;
                }
                if (next == edges.size())
                    break;
                used[next] = true;
                loop.push_back(edges[next]);
                end = TopExp::LastVertex(edges[next], true);
                at = next;
            }
            loops.push_back(std::move(loop));
        }

        std::vector<int> loopIds;
        for (std::size_t i = 0; i < loops.size(); ++i)
            loopIds.push_back(m_r.reserve());
        firstLoop = loopIds.empty() ? -1 : loopIds[0];
        for (std::size_t i = 0; i < loops.size(); ++i) {
            std::vector<Coedge> coedges;
            for (const TopoDS_Edge& e : loops[i]) {
                int edgeIndex = 0;
                if (!edge(e, edgeIndex, why))
                    return false;
                // The coedge pointer is reserved only after edge(), which may reserve edge, curve,
                // vertex and point records first, so coedge pointers interleave with those
                // records.
                coedges.push_back({m_r.reserve(), edgeIndex, e.Orientation() != TopAbs_REVERSED});
            }
            const std::size_t n = coedges.size();
            for (std::size_t k = 0; k < n; ++k) {
                const Coedge& c = coedges[k];
                // Next and previous wrap around the loop; with one coedge both point to itself,
                // since (0 + 1) % 1 is 0.
                m_pendingCoedges.push_back({c.id, coedges[(k + 1) % n].id,
                                            coedges[(k + n - 1) % n].id, c.edge, c.forward,
                                            loopIds[i]});
                m_edgeInfo[c.edge - 1].coedges.push_back(c.id);
            }
            // Loop fields: next loop, first coedge, face.
            m_r.set(loopIds[i], Name(Kind::Loop),
                    Ptr(i + 1 < loopIds.size() ? loopIds[i + 1] : -1) + " " + Ptr(coedges[0].id) +
                        " " + Ptr(faceId));
        }
        return true;
    }

    bool edge(const TopoDS_Edge& e, int& index, std::string& why) {
        // FindIndex returns 0 for an unseen edge. The map matches shapes regardless of
        // orientation, so both uses of a shared edge find one record.
        index = m_edges.FindIndex(e);
        if (index != 0)
            return true;
        index = m_edges.Add(e);
        m_edgeInfo.emplace_back();
        // The curve, its range and the end vertices are read from the forward edge, so the edge
        // record always follows its curve's own direction.
        const TopoDS_Edge fwd = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        CurveOut curve;
        if (!Curve(fwd, curve, why))
            return false;
        // Reserved before the curve is added, so the edge record precedes its curve. m_edgeIds[i]
        // belongs to m_edges index i + 1.
        const int id = m_r.reserve();
        m_edgeIds.push_back(id);
        const int curveId = m_r.add(curve.name, curve.fields);
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(fwd, v0, v1);
        if (v0.IsNull() || v1.IsNull()) {
            why = "an edge has no end vertex";
            return false;
        }
        // Each vertex points back to the first edge that reached it; later edges reuse the same
        // vertex record.
        const int start = vertex(v0, id), end = vertex(v1, id);
        // Start vertex, start parameter, end vertex, end parameter; coedge and curve pointers are
        // appended in finishEdges.
        m_edgeFields.push_back(Ptr(start) + " " + Num(curve.first) + " " + Ptr(end) + " " +
                               Num(curve.last) + " ");
        m_edgeCurves.push_back(Ptr(curveId));
        return true;
    }

    int vertex(const TopoDS_Vertex& v, int edgeId) {
        // FindIndex is 1-based, and 0 means not seen, so a vertex's pointer is m_vertexIds[index -
        // 1].
        int index = m_vertices.FindIndex(v);
        if (index != 0)
            return m_vertexIds[index - 1];
        m_vertices.Add(v);
        const int id = m_r.reserve();
        m_vertexIds.push_back(id);
        // The point record comes right after its vertex, which points to it.
        const int point = m_r.add(Name(Kind::Point), Vec(BRep_Tool::Pnt(v).XYZ()));
        m_r.set(id, Name(Kind::Vertex), Ptr(edgeId) + " " + Ptr(point));
        return id;
    }

    // Coedges and edges once every face is in: partners go round each edge.
    void finishEdges() {
        for (const Pending& c : m_pendingCoedges) {
            const std::vector<int>& ring = m_edgeInfo[c.edge - 1].coedges;
            int partner = -1;
            // The partner is the next coedge in the edge's ring, wrapping around. Example: ring
            // {12, 30} makes 12 and 30 partners of each other. An edge used once gets a null
            // partner.
            if (ring.size() > 1)
                for (std::size_t k = 0; k < ring.size(); ++k)
                    if (ring[k] == c.id)
                        partner = ring[(k + 1) % ring.size()];
            // Coedge fields: next, previous, partner, edge, sense, loop, and a trailing null.
            m_r.set(c.id, Name(Kind::Coedge),
                    Ptr(c.next) + " " + Ptr(c.prev) + " " + Ptr(partner) + " " +
                        Ptr(m_edgeIds[c.edge - 1]) + (c.forward ? " forward " : " reversed ") +
                        Ptr(c.loop) + " $-1");
        }
        // Each edge points to its first coedge, or to null if none was recorded, then its curve, a
        // forward sense and the length-prefixed word "unknown".
        for (std::size_t i = 0; i < m_edgeIds.size(); ++i)
            m_r.set(m_edgeIds[i], Name(Kind::Edge),
                    m_edgeFields[i] +
                        Ptr(m_edgeInfo[i].coedges.empty() ? -1 : m_edgeInfo[i].coedges[0]) + " " +
                        m_edgeCurves[i] + " forward " + Str("unknown"));
    }

    struct Pending {
        // Coedge fields held until finishEdges: own pointer, loop neighbours, and the 1-based edge
        // index.
        int id, next, prev, edge;
        bool forward;
        int loop;
    };

    Records& m_r;
    // Shape-to-index maps, 1-based; their indices line up with
    // m_edgeInfo/m_edgeIds/m_edgeFields/m_edgeCurves and with m_vertexIds.
    TopTools_IndexedMapOfShape m_edges, m_vertices;
    std::vector<EdgeInfo> m_edgeInfo;
    std::vector<int> m_edgeIds, m_vertexIds;
    std::vector<std::string> m_edgeFields, m_edgeCurves;
    std::vector<Pending> m_pendingCoedges;
};

std::string Today() {
    // The current time in UTC, formatted like "Mon Jan 02 15:04:05 2006"; gmtime_r is the
    // reentrant POSIX form.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
    return buf;
}

}  // namespace

namespace {

bool SatText(const std::vector<TopoDS_Shape>& bodies, std::string& text, std::string& why) {
    // A single Records for the whole file, so pointers count across all bodies. Each body gets a
    // fresh BodyWriter, so no edge or vertex record is shared between bodies.
    Records records;
    try {
        for (const TopoDS_Shape& shape : bodies) {
            if (shape.IsNull() || !HasFace(shape)) {
                why = "a body has no face";
                return false;
            }
            // What the reader would refuse is not written.
            const double reach = ShapeReach(shape);
            // Written as a negated comparison so that a NaN reach is refused too.
            if (!(reach <= kMaxReach)) {
                why = "a body " + BeyondReach(reach);
                return false;
            }
            BodyWriter writer(records);
            if (!writer.write(shape, why))
                return false;
        }
    } catch (const Standard_Failure& f) {
        // A Standard_Failure from any Open CASCADE call during the walk ends the write with its
        // message.
        why = std::string("the modeler failed: ") + f.GetMessageString();
        return false;
    }
    // Header line: write version, 0, number of bodies, 0.
    text = std::to_string(kWriteVersion) + " 0 " + std::to_string(bodies.size()) + " 0\n";
    text += Str("arxhost ACIS writer") + " " + Str("ACIS 7.0 NT") + " " + Str(Today()) + "\n";
    text += "1 9.9999999999999995e-07 1e-10\n";
    // Records go out one per line in pointer order, which is what makes "$n" mean the n-th record.
    for (const std::string& r : records.text())
        text += r + "\n";
    text += "End-of-ACIS-data\n";
    return true;
}

}  // namespace

// Returns the whole SAT text, or a failure carrying the first reason met; no partial text is
// returned.
Expected<std::string> WriteSat(const std::vector<TopoDS_Shape>& bodies) {
    std::string text, why;
    if (!SatText(bodies, text, why))
        return Expected<std::string>::Failure(why);
    return text;
}

}  // namespace acis
