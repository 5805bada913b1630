/*
 * Builds SAT and SAB inputs for the ACIS reader's tests and measures the shapes the reader
 * returns. Polyhedra such as Cube, Tetrahedron and SquareSheet become planar SAT text through
 * PolyhedronSat, which a SatForm shapes into different header and field layouts. HoleGrid
 * describes a block with tapered and straight holes, HoledBlockBrep turns it into a Brep of
 * planes, cones, lines and circles, and BrepSat writes any Brep as version-numbered SAT.
 * TolerantSat and SatToSab first parse existing SAT with acis::ReadSat and return an empty string
 * when it fails; the first rewrites some entities into tolerant forms and the second re-encodes
 * every record as binary. Measured sums up an OpenCASCADE shape as counts, volume, area and
 * validity.
 */
#include "AcisFixtures.h"

#include "acis/Acis.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cmath>
#include <map>
#include <sstream>

namespace acistest {

// Vertex i takes its x, y and z from bits 0, 1 and 2 of i, so i = 5 (binary 101) is (s, 0, s).
// Each face lists its corners so that the cross product of its first two edges points outward:
// face {0,2,3,1} gives (0,s,0) x (s,s,0) = (0,0,-s²), the outward normal of the bottom.
Polyhedron Cube(double s) {
    Polyhedron p;
    for (int i = 0; i < 8; ++i)
        p.points.push_back({(i & 1) * s, ((i >> 1) & 1) * s, ((i >> 2) & 1) * s});
    p.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return p;
}

// Unit corner tetrahedron whose faces are wound the same way as the cube's, so that the normal
// built from each face's first three vertices points outward.
Polyhedron Tetrahedron() {
    Polyhedron p;
    p.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    p.faces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    return p;
}

// A single open face in z = 0 whose first three vertices give a +z normal; each of its edges has
// just one coedge.
Polyhedron SquareSheet(double s) {
    Polyhedron p;
    p.points = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}};
    p.faces = {{0, 1, 2, 3}};
    return p;
}

namespace {

// Collects record strings by index, so a record's number is its position in recs and a pointer can
// be written before the record it names is filled.
struct Writer {
    const SatForm& form;
    std::vector<std::string> recs;
    int Add() {
        recs.emplace_back();
        return static_cast<int>(recs.size()) - 1;
    }
    // The fields every entity record begins with: version 700 and later write an extra history
    // number and pointer after the attribute pointer.
    std::string Head() const { return form.version >= 700 ? " $-1 -1 $-1" : " $-1"; }
    std::string Attr() const { return form.version >= 700 ? " $-1 -1" : " $-1"; }
};

// Seventeen significant digits let each double read back to the same value.
std::string Num(double v) {
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
}

// An index of -1 comes out as " $-1", the null pointer.
std::string Ptr(int i) { return " $" + std::to_string(i); }

}  // namespace

// Records go body, lump, shell, an optional transform, then contiguous blocks of faces, loops,
// planes, coedges, edges, curves, vertices and points, so each block's first number plus an offset
// gives any pointer. Polygons must be planar, and their first three vertices must not be
// collinear, because the normal and u direction are divided by their lengths.
std::string PolyhedronSat(const Polyhedron& p, const SatForm& form) {
    Writer w{form, {}};
    const bool v700 = form.version >= 700;
    // Versions below 200 write senses as 0 and 1 instead of words.
    const std::string fwd = form.version < 200 ? "0" : "forward";
    const std::string rev = form.version < 200 ? "1" : "reversed";
    int body = w.Add(), lump = w.Add(), shell = w.Add();
    // With no transform text tr stays -1, so the body's transform pointer is written null.
    int tr = form.transform.empty() ? -1 : w.Add();
    // Edges by vertex pair.
    std::map<std::pair<int, int>, int> edgeOf;  // (lo, hi) -> edge index
    // Edge ends in the direction of the first face that walked the edge.
    std::vector<std::pair<int, int>> edgeEnds;
    std::vector<std::vector<int>> edgeCoedges;
    struct Co {
        int face, edge;
        bool reversed;
    };
    std::vector<Co> coedges;
    std::vector<std::vector<int>> faceCoedges(p.faces.size());
    // Coedge k of a face runs from poly[k] to the next vertex, wrapping at the end. It is reversed
    // when its edge was first seen in the other direction: cube face {0,2,3,1} creates edge (0,2),
    // and face {0,4,6,2} later walks 2 to 0, so that coedge is reversed.
    for (std::size_t f = 0; f < p.faces.size(); ++f) {
        const auto& poly = p.faces[f];
        for (std::size_t k = 0; k < poly.size(); ++k) {
            int a = poly[k], b = poly[(k + 1) % poly.size()];
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = edgeOf.find(key);
            int e;
            if (it == edgeOf.end()) {
                e = static_cast<int>(edgeEnds.size());
                edgeOf[key] = e;
                edgeEnds.push_back({a, b});
                edgeCoedges.emplace_back();
            } else {
                e = it->second;
            }
            faceCoedges[f].push_back(static_cast<int>(coedges.size()));
            edgeCoedges[e].push_back(static_cast<int>(coedges.size()));
            coedges.push_back({static_cast<int>(f), e, edgeEnds[e].first != a});
        }
    }
    // Record numbers: faces, loops, planes, coedges, edges, curves, vertices, points.
    const int nf = static_cast<int>(p.faces.size());
    // For the cube with no transform: face0 = 3, loop0 = 9, plane0 = 15, co0 = 21, 24 coedges give
    // edge0 = 45, 12 edges give curve0 = 57, vert0 = 69, point0 = 77 and 85 records in all.
    const int face0 = static_cast<int>(w.recs.size());
    const int loop0 = face0 + nf, plane0 = loop0 + nf, co0 = plane0 + nf;
    const int edge0 = co0 + static_cast<int>(coedges.size());
    const int curve0 = edge0 + static_cast<int>(edgeEnds.size());
    const int vert0 = curve0 + static_cast<int>(edgeEnds.size());
    const int point0 = vert0 + static_cast<int>(p.points.size());
    // Sized in one step so that every block below can be written by index, in any order.
    w.recs.resize(point0 + p.points.size());

    // Body points to its lump, a null, then the transform or null.
    w.recs[body] = "body" + w.Head() + Ptr(lump) + " $-1" + Ptr(tr) + " #";
    w.recs[lump] = "lump" + w.Head() + " $-1" + Ptr(shell) + Ptr(body) + " #";
    // Version 200 and later carry one more null before the shell's lump pointer.
    w.recs[shell] = "shell" + w.Head() + " $-1 $-1" + Ptr(face0) +
                    (form.version >= 200 ? " $-1" : "") + Ptr(lump) + " #";
    // The transform's numbers are copied verbatim from the form.
    if (tr >= 0)
        w.recs[tr] =
            "transform" + w.Attr() + " " + form.transform + " no_rotate no_reflect no_shear #";
    // Each face's plane has its root at the first vertex, its normal along u x v and its u
    // direction along the first edge, all normalized.
    for (int f = 0; f < nf; ++f) {
        const auto& poly = p.faces[f];
        const auto& a = p.points[poly[0]];
        const auto& b = p.points[poly[1]];
        const auto& c = p.points[poly[2]];
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        // Sidedness: old versions write numbers, newer ones write words, and a double-sided face
        // also says "out".
        std::string sides = form.doubleSided ? (form.version < 200 ? " 1 0" : " double out")
                                             : (form.version < 200 ? " 0" : " single");
        // Faces are chained by next pointers in polygon order, and the last one gets null.
        w.recs[face0 + f] = "face" + w.Head() + Ptr(f + 1 < nf ? face0 + f + 1 : -1) +
                            Ptr(loop0 + f) + Ptr(shell) + " $-1" + Ptr(plane0 + f) + " " + fwd +
                            sides + " #";
        // A face has one loop, which starts at the coedge of its first polygon edge.
        w.recs[loop0 + f] =
            "loop" + w.Head() + " $-1" + Ptr(co0 + faceCoedges[f][0]) + Ptr(face0 + f) + " #";
        w.recs[plane0 + f] = "plane-surface" + w.Head() + " " + Num(a[0]) + " " + Num(a[1]) + " " +
                             Num(a[2]) + " " + Num(n[0] / len) + " " + Num(n[1] / len) + " " +
                             Num(n[2] / len) + " " + Num(u[0] / ul) + " " + Num(u[1] / ul) + " " +
                             Num(u[2] / ul) +
                             (form.version < 200 ? " 0 0 0 0 0 #" : " forward_v I I I I #");
        const auto& fc = faceCoedges[f];
        // Next and prev wrap around the face's coedges. The partner is another coedge of the same
        // edge: with two coedges each names the other, and with one, as on a sheet's border, it
        // stays null.
        for (std::size_t k = 0; k < fc.size(); ++k) {
            const Co& co = coedges[fc[k]];
            int next = fc[(k + 1) % fc.size()], prev = fc[(k + fc.size() - 1) % fc.size()];
            int partner = -1;
            for (int o : edgeCoedges[co.edge])
                if (o != fc[k])
                    partner = co0 + o;
            w.recs[co0 + fc[k]] = "coedge" + w.Head() + Ptr(co0 + next) + Ptr(co0 + prev) +
                                  Ptr(partner) + Ptr(edge0 + co.edge) + " " +
                                  (co.reversed ? rev : fwd) + Ptr(loop0 + f) + " $-1 #";
        }
    }
    // Each edge runs from its stored first end to its second along a straight line rooted at the
    // first end with a unit direction, so the parameter equals distance: version 500 and later
    // write the range 0 to len.
    for (std::size_t e = 0; e < edgeEnds.size(); ++e) {
        auto [a, b] = edgeEnds[e];
        const auto& pa = p.points[a];
        const auto& pb = p.points[b];
        double d[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        std::string params = form.version >= 500 ? " 0" : "";
        std::string params2 = form.version >= 500 ? " " + Num(len) : "";
        // Version 700 and later write the string with an @ prefix before its length.
        std::string conv = form.version >= 500 ? (v700 ? " @7 unknown" : " 7 unknown") : "";
        w.recs[edge0 + e] = "edge" + w.Head() + Ptr(vert0 + a) + params + Ptr(vert0 + b) + params2 +
                            Ptr(co0 + edgeCoedges[e][0]) + Ptr(curve0 + static_cast<int>(e)) + " " +
                            fwd + conv + " #";
        w.recs[curve0 + e] = "straight-curve" + w.Head() + " " + Num(pa[0]) + " " + Num(pa[1]) +
                             " " + Num(pa[2]) + " " + Num(d[0] / len) + " " + Num(d[1] / len) +
                             " " + Num(d[2] / len) + (form.version < 200 ? " 0 0 #" : " I I #");
    }
    // Each vertex points at the lowest-numbered edge that uses it.
    std::vector<int> vertexEdge(p.points.size(), -1);
    for (std::size_t e = 0; e < edgeEnds.size(); ++e) {
        if (vertexEdge[edgeEnds[e].first] < 0)
            vertexEdge[edgeEnds[e].first] = static_cast<int>(e);
        if (vertexEdge[edgeEnds[e].second] < 0)
            vertexEdge[edgeEnds[e].second] = static_cast<int>(e);
    }
    for (std::size_t i = 0; i < p.points.size(); ++i) {
        w.recs[vert0 + i] = "vertex" + w.Head() + Ptr(edge0 + vertexEdge[i]) +
                            Ptr(point0 + static_cast<int>(i)) + " #";
        const auto& q = p.points[i];
        w.recs[point0 + i] =
            "point" + w.Head() + " " + Num(q[0]) + " " + Num(q[1]) + " " + Num(q[2]) + " #";
    }

    std::ostringstream out;
    // The header line starts with the form's version. From 200 on, three length-prefixed strings
    // follow (oldStrings drops the @ marks), then the units per millimetre and two tolerances,
    // then an optional id line.
    out << form.version << " 0 1 0\n";
    if (form.version >= 200) {
        const char* at = form.oldStrings ? "" : "@";
        out << at << "9 test poly " << at << "8 ACIS 7.0 " << at << "24 Sat Dec 12 12:00:00 2026\n";
        out << Num(form.mmPerUnit) << " 9.9999999999999995e-07 1e-10\n";
        if (form.idLine)
            out << "T @5 ABCDE\n";
    }
    for (std::size_t i = 0; i < w.recs.size(); ++i) {
        // With recordNumbers each record is prefixed by "-" and its index, so "-0 body ..." starts
        // the data.
        if (form.recordNumbers)
            out << "-" << i << " ";
        out << w.recs[i] << "\n";
    }
    if (form.endMarker)
        out << "End-of-ACIS-data\n";
    return out.str();
}

// Rewrites a parsed SAT so that vertices, edges and coedges become tolerant entities. For the
// single edge picked by curvelessEdge, it drops the curve and gives the coedges curve data chosen
// by coedgeCurve. Record r must sit alone on lines[first + r], which holds for PolyhedronSat and
// BrepSat output.
std::string TolerantSat(const std::string& sat, const TolerantForm& form) {
    const auto read = acis::ReadSat(sat.data(), sat.size());
    if (!read)
        return std::string();
    const acis::Document& doc = *read;
    std::vector<std::string> lines;
    std::istringstream in(sat);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Lines before the body record are header lines and are left unchanged.
    std::size_t first = 0;  // the body's line: records follow one a line
    while (first < lines.size() && lines[first].rfind("body ", 0) != 0)
        ++first;
    auto words = [](const std::string& line) {
        std::vector<std::string> w;
        std::istringstream ws(line);
        for (std::string x; ws >> x;)
            w.push_back(x);
        return w;
    };
    auto joined = [](const std::vector<std::string>& w) {
        std::string s;
        for (const std::string& x : w)
            s += (s.empty() ? "" : " ") + x;
        return s;
    };
    // Tokens of a record are its words after the type name, up to the strings.
    auto wordOf = [&](const acis::Record& r, int token) { return 1 + token - int(r.first); };

    // Follows a vertex's point pointer to read that point's position into out.
    auto pointOf = [&](std::int64_t vertex, double out[3]) {
        acis::FieldView vv, pv;
        acis::ViewRecord(doc, doc.records[vertex], vv);
        acis::ViewRecord(doc, doc.records[acis::PtrField(doc, vv, acis::vertex::kPoint)], pv);
        acis::VecField(doc, pv, acis::point::kPos, out);
    };
    int edgeCount = 0;
    std::map<int, std::string> coedgeCurve;  // coedge record -> its curve fields
    std::vector<std::string> pcurves;        // records added after the others
    // edgeCount counts every edge in record order, so only the edge whose zero-based position
    // equals curvelessEdge is changed; a negative or too-large value changes none.
    for (std::size_t r = 0; r < doc.records.size(); ++r) {
        const acis::Record& rec = doc.records[r];
        if (rec.kind != acis::Kind::Edge || edgeCount++ != form.curvelessEdge)
            continue;
        acis::FieldView v;
        acis::ViewRecord(doc, rec, v);
        const std::int64_t curve = acis::PtrField(doc, v, acis::edge::kCurve);
        std::vector<std::string> w = words(lines[first + r]);
        // The edge's curve pointer becomes null in the text. The curve record itself stays, and
        // the Pointer option still refers to it.
        w[wordOf(rec, v.at[acis::edge::kCurve])] = "$-1";
        lines[first + r] = joined(w);
        // The straight curve's root and direction, for an inline copy.
        acis::FieldView cv;
        acis::ViewRecord(doc, doc.records[curve], cv);
        // The removed curve is read as a straight line, and the edge's end parameter gives the
        // length along it.
        double o[3], d[3], len = 0;
        acis::VecField(doc, cv, acis::straight::kRoot, o);
        acis::VecField(doc, cv, acis::straight::kDir, d);
        acis::NumField(doc, v, acis::edge::kEndParam, len);
        std::int64_t c = acis::PtrField(doc, v, acis::edge::kCoedge);
        // Visits the edge's coedge and then its partner, at most two, stopping when there is no
        // partner.
        for (int k = 0; k < 2 && c >= 0; ++k) {
            acis::FieldView co;
            acis::ViewRecord(doc, doc.records[c], co);
            bool reversed = false;
            acis::LogicalField(doc, co, acis::coedge::kSense, reversed);
            std::string tail;
            // partnerOnly gives curve data only to reversed coedges; forward ones get the plain
            // tail.
            if (form.partnerOnly && !reversed) {
                tail = form.coedgeTail;
            } else if (form.coedgeCurve == TolerantForm::Pointer) {
                tail = "0 1 $" + std::to_string(curve);
            } else if (form.coedgeCurve == TolerantForm::Inline) {
                // A straight line as a B-spline of degree one, along the coedge.
                const double s = reversed ? 1 : 0, e = reversed ? 0 : 1;
                tail = "0 1 $-1 1 intcurve forward { exactcur nubs 1 open 2 0 1 1 1";
                for (double t : {s, e})
                    for (int i = 0; i < 3; ++i)
                        tail += " " + Num(o[i] + t * len * d[i]);
                tail += " } I I 0";
            } else if (form.coedgeCurve == TolerantForm::Pcurve) {
                // A pcurve in the face plane's parameters, along the coedge.
                tail = form.coedgeTail;
                acis::FieldView lv, fv, sv;
                acis::ViewRecord(doc, doc.records[acis::PtrField(doc, co, acis::coedge::kLoop)],
                                 lv);
                acis::ViewRecord(doc, doc.records[acis::PtrField(doc, lv, acis::loop::kFace)], fv);
                acis::ViewRecord(doc, doc.records[acis::PtrField(doc, fv, acis::face::kSurface)],
                                 sv);
                double po[3], pn[3], pu[3], a[3], b[3];
                acis::VecField(doc, sv, acis::plane::kRoot, po);
                acis::VecField(doc, sv, acis::plane::kNormal, pn);
                acis::VecField(doc, sv, acis::plane::kUDir, pu);
                const double pv[3] = {pn[1] * pu[2] - pn[2] * pu[1], pn[2] * pu[0] - pn[0] * pu[2],
                                      pn[0] * pu[1] - pn[1] * pu[0]};
                pointOf(acis::PtrField(doc, v, reversed ? acis::edge::kEnd : acis::edge::kStart),
                        a);
                pointOf(acis::PtrField(doc, v, reversed ? acis::edge::kStart : acis::edge::kEnd),
                        b);
                std::string rec = "pcurve $-1 -1 $-1 0 { exp_par_cur nubs 1 open 2 0 1 1 1";
                for (const double* q : {a, b}) {
                    double uu = 0, vv = 0;
                    for (int i = 0; i < 3; ++i) {
                        uu += (q[i] - po[i]) * pu[i];
                        vv += (q[i] - po[i]) * pv[i];
                    }
                    rec += " " + Num(uu) + " " + Num(vv);
                }
                rec += " } #";
                // New pcurve records are numbered after all existing records in the order made,
                // matching where they are inserted below.
                const int at = static_cast<int>(doc.records.size() + pcurves.size());
                pcurves.push_back(rec);
                std::vector<std::string> w = words(lines[first + c]);
                w[wordOf(doc.records[c], co.at[acis::coedge::kPcurve])] = "$" + std::to_string(at);
                lines[first + c] = joined(w);
            } else if (form.coedgeCurve == TolerantForm::NotACurve) {
                // A pointer to record 0, which is the body, not a curve.
                tail = "0 1 $0";
            } else if (form.coedgeCurve == TolerantForm::BrokenInline) {
                // The pole list holds two numbers where the Inline option writes two three-number
                // poles.
                tail = "0 1 $-1 1 intcurve forward { exactcur nubs 1 open 2 0 1 1 1 0 0 } I I 0";
            } else {
                tail = "0 1 $-1";
            }
            // Keyed by coedge record number for the renaming pass; a coedge of any other edge gets
            // form.coedgeTail there.
            coedgeCurve[static_cast<int>(c)] = tail;
            c = acis::PtrField(doc, co, acis::coedge::kPartner);
        }
    }
    // Renames each vertex, edge and coedge record to its tolerant type and appends the form's
    // extra fields before " #", keeping every field between the type name and the terminator.
    // Lines without " #" are left untouched.
    for (std::size_t r = 0; r < doc.records.size(); ++r) {
        std::string& line = lines[first + r];
        const std::size_t end = line.rfind(" #");
        if (end == std::string::npos)
            continue;
        std::string name, tail;
        switch (doc.records[r].kind) {
            case acis::Kind::Vertex:
                name = "tvertex-vertex";
                tail = form.vertexSlots;
                break;
            case acis::Kind::Edge:
                name = "tedge-edge";
                tail = form.edgeTail;
                break;
            case acis::Kind::Coedge: {
                auto it = coedgeCurve.find(static_cast<int>(r));
                name = "tcoedge-coedge";
                tail = it != coedgeCurve.end() ? it->second : form.coedgeTail;
                break;
            }
            default:
                continue;
        }
        // find(' ') is the end of the old type name, so only the name is replaced.
        line = name + line.substr(line.find(' '), end - line.find(' ')) +
               (tail.empty() ? "" : " " + tail) + " #";
    }
    // Pcurves go right after the last record, before any end marker, so the numbers given above
    // are theirs.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first + doc.records.size()),
                 pcurves.begin(), pcurves.end());
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// Faces with identical surface type and field text share one surface record, so the surface block
// can be shorter than the face block. Coedge, loop and surface numbers are counted first, because
// every block's start depends on the sizes of the blocks before it.
std::string BrepSat(const Brep& b, int version) {
    // Records: body, lump, shell, then faces, loops, surfaces, coedges,
    // edges, curves, vertices, points. Faces on the same surface share its
    // record, as modelers write them.
    const int nf = static_cast<int>(b.faces.size());
    int nl = 0, nc = 0;
    std::map<std::string, int> surfaceOf;
    std::vector<int> faceSurface;
    for (const Brep::Face& f : b.faces) {
        for (const auto& l : f.loops) {
            ++nl;
            nc += static_cast<int>(l.size());
        }
        // emplace keeps an existing key, so a repeated surface reuses its index, while a new one
        // takes the next index, the map's size before insertion.
        faceSurface.push_back(
            surfaceOf.emplace(f.surface + " " + f.fields, static_cast<int>(surfaceOf.size()))
                .first->second);
    }
    const int ns = static_cast<int>(surfaceOf.size());
    const int ne = static_cast<int>(b.edges.size()), nv = static_cast<int>(b.points.size());
    const int face0 = 3, loop0 = face0 + nf, surf0 = loop0 + nl, co0 = surf0 + ns, edge0 = co0 + nc,
              curve0 = edge0 + ne, vert0 = curve0 + ne, point0 = vert0 + nv;
    std::vector<std::string> recs(point0 + nv);
    const std::string head = " $-1 -1 $-1";
    recs[0] = "body" + head + " $1 $-1 $-1 #";
    recs[1] = "lump" + head + " $-1 $2 $0 #";
    // Shell points at the first face, or null for a Brep without faces.
    recs[2] = "shell" + head + " $-1 $-1" + Ptr(nf ? face0 : -1) + " $-1 $1 #";
    // Coedges of each edge, to link partners in a ring.
    std::vector<std::vector<int>> byEdge(ne);
    std::vector<int> vertexEdge(nv, -1);
    int loop = loop0, co = co0;
    for (int f = 0; f < nf; ++f) {
        const Brep::Face& face = b.faces[f];
        // loop is the running loop counter, which at this point is this face's first loop; a face
        // without loops gets null.
        recs[face0 + f] = "face" + head + Ptr(f + 1 < nf ? face0 + f + 1 : -1) +
                          Ptr(face.loops.empty() ? -1 : loop) + " $2 $-1" +
                          Ptr(surf0 + faceSurface[f]) + (face.reversed ? " reversed" : " forward") +
                          " single #";
        recs[surf0 + faceSurface[f]] = face.surface + head + " " + face.fields + " #";
        // A face's loops are chained by next pointers, and each one starts at its first coedge.
        for (std::size_t l = 0; l < face.loops.size(); ++l, ++loop) {
            const auto& coedges = face.loops[l];
            const int n = static_cast<int>(coedges.size());
            recs[loop] = "loop" + head + Ptr(l + 1 < face.loops.size() ? loop + 1 : -1) + Ptr(co) +
                         Ptr(face0 + f) + " #";
            for (int k = 0; k < n; ++k) {
                const Brep::Coedge& c = coedges[k];
                byEdge[c.edge].push_back(co + k);
                // Partner filled in below.
                recs[co + k] = Ptr(co + (k + 1) % n) + Ptr(co + (k + n - 1) % n) + "|" +
                               Ptr(edge0 + c.edge) + (c.reversed ? " reversed" : " forward") +
                               Ptr(loop) + " $-1 #";
            }
            co += n;
        }
    }
    // Partners form a ring in the order the coedges were made: with coedges 20 and 31, each points
    // to the other, three point round in a cycle, and one alone gets null.
    for (int e = 0; e < ne; ++e) {
        const auto& cs = byEdge[e];
        for (std::size_t k = 0; k < cs.size(); ++k) {
            std::string& r = recs[cs[k]];
            const int partner = cs.size() > 1 ? cs[(k + 1) % cs.size()] : -1;
            r = "coedge" + head + r.substr(0, r.find('|')) + Ptr(partner) +
                r.substr(r.find('|') + 1);
        }
        const Brep::Edge& ed = b.edges[e];
        // Edge parameters are fixed at 0 and 1. The edge points at its first coedge, or null when
        // no face uses it.
        recs[edge0 + e] = "edge" + head + Ptr(vert0 + ed.v0) + " 0" + Ptr(vert0 + ed.v1) + " 1" +
                          Ptr(cs.empty() ? -1 : cs[0]) + Ptr(curve0 + e) + " forward @7 unknown #";
        recs[curve0 + e] = ed.curve + head + " " + ed.fields + " #";
        // A vertex's edge is the lowest-numbered edge that ends at it.
        for (int v : {ed.v0, ed.v1})
            if (vertexEdge[v] < 0)
                vertexEdge[v] = e;
    }
    for (int v = 0; v < nv; ++v) {
        recs[vert0 + v] = "vertex" + head + Ptr(edge0 + vertexEdge[v]) + Ptr(point0 + v) + " #";
        const auto& q = b.points[v];
        recs[point0 + v] =
            "point" + head + " " + Num(q[0]) + " " + Num(q[1]) + " " + Num(q[2]) + " #";
    }
    // The header's version is the argument, while the product strings, units and tolerances are
    // fixed; every record writes the version-700 head fields regardless of the version.
    std::ostringstream out;
    out << version << " 0 1 0\n@9 test brep @8 ACIS 7.0 @24 Sat Dec 12 12:00:00 2026\n"
        << "1 9.9999999999999995e-07 1e-10\n";
    for (const std::string& r : recs)
        out << r << "\n";
    out << "End-of-ACIS-data\n";
    return out.str();
}

// Each hole is a frustum through the whole height, of volume πh/3·(r0² + r0·r1 + r1²). For a 10 x
// 10 x 8 block with one 2.5 cylinder: 800 − π·8/3·18.75 = 800 − 50π ≈ 642.92.
double HoledBlock::Volume() const {
    double v = size[0] * size[1] * size[2];
    for (const Hole& h : holes)
        v -= M_PI * size[2] / 3 * (h.r0 * h.r0 + h.r0 * h.r1 + h.r1 * h.r1);
    return v;
}

// Holes sit at the centres of 10-unit cells in an 8-unit-thick block. (i + j) % 3 picks the shape:
// for nx = 2 and ny = 1, hole (0,0) widens from radius 2 to 4 and hole (1,0) narrows from 3.5 to
// 1.5.
HoledBlock HoleGrid(int nx, int ny, bool halves) {
    HoledBlock b;
    const double pitch = 10;
    b.size = {pitch * nx, pitch * ny, 8};
    b.halves = halves;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double x = pitch * (i + 0.5), y = pitch * (j + 0.5);
            // Cones widening up or down, and cylinders, in turn.
            switch ((i + j) % 3) {
                case 0:
                    b.holes.push_back({x, y, 2, 4});
                    break;
                case 1:
                    b.holes.push_back({x, y, 3.5, 1.5});
                    break;
                default:
                    b.holes.push_back({x, y, 2.5, 2.5});
                    break;
            }
        }
    return b;
}

// Box faces come first, and each hole adds one cone face, or two half faces, plus an inner loop on
// the top and bottom faces. Box edges are shared between faces through side, while hole edges are
// made once and referenced by index.
Brep HoledBlockBrep(const HoledBlock& hb) {
    Brep b;
    const double X = hb.size[0], Y = hb.size[1], Z = hb.size[2];
    auto vec = [](double x, double y, double z) { return Num(x) + " " + Num(y) + " " + Num(z); };
    auto point = [&](double x, double y, double z) {
        b.points.push_back({x, y, z});
        return static_cast<int>(b.points.size()) - 1;
    };
    // A straight edge from point a to point c, rooted at a with a unit direction.
    auto straight = [&](int a, int c) {
        const auto& p = b.points[a];
        const auto& q = b.points[c];
        const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        b.edges.push_back(
            {a, c, "straight-curve",
             vec(p[0], p[1], p[2]) + " " + vec(d[0] / len, d[1] / len, d[2] / len) + " I I"});
        return static_cast<int>(b.edges.size()) - 1;
    };
    // Counter-clockwise about +z; the vertex at angle 0 (a closed circle) or
    // at both ends of an arc.
    auto circle = [&](int a, int c, double x, double y, double z, double r) {
        b.edges.push_back(
            {a, c, "ellipse-curve", vec(x, y, z) + " 0 0 1 " + vec(r, 0, 0) + " 1 I I"});
        return static_cast<int>(b.edges.size()) - 1;
    };
    // The box: corners by bits x, y, z.
    int corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = point((i & 1) * X, ((i >> 1) & 1) * Y, ((i >> 2) & 1) * Z);
    std::map<std::pair<int, int>, int> boxEdge;
    // Looks up the box edge by unordered corner pair, making it once. The coedge is reversed when
    // the stored edge starts at the other corner.
    auto side = [&](int a, int c) {
        auto key = std::make_pair(std::min(a, c), std::max(a, c));
        auto it = boxEdge.find(key);
        if (it == boxEdge.end())
            it = boxEdge.emplace(key, straight(key.first, key.second)).first;
        return Brep::Coedge{it->second, b.edges[it->second].v0 != a};
    };
    auto quad = [&](int a, int c, int d, int e) {
        return std::vector<Brep::Coedge>{side(corner[a], corner[c]), side(corner[c], corner[d]),
                                         side(corner[d], corner[e]), side(corner[e], corner[a])};
    };
    // Horizontal planes take x as their u direction and the side planes take z.
    auto plane = [&](double ox, double oy, double oz, double nx, double ny, double nz,
                     std::vector<Brep::Coedge> outer) {
        Brep::Face f;
        f.surface = "plane-surface";
        f.fields = vec(ox, oy, oz) + " " + vec(nx, ny, nz) + " " +
                   (nz != 0 ? vec(1, 0, 0) : vec(0, 0, 1)) + " forward_v I I I I";
        f.loops.push_back(outer);
        b.faces.push_back(f);
        return static_cast<int>(b.faces.size()) - 1;
    };
    // Outer loops counter-clockwise seen from outside.
    plane(0, 0, 0, 0, -1, 0, quad(0, 1, 5, 4));
    plane(X, 0, 0, 1, 0, 0, quad(1, 3, 7, 5));
    plane(0, Y, 0, 0, 1, 0, quad(3, 2, 6, 7));
    plane(0, 0, 0, -1, 0, 0, quad(2, 0, 4, 6));
    const int top = plane(0, 0, Z, 0, 0, 1, quad(4, 5, 7, 6));
    const int bottom = plane(0, 0, 0, 0, 0, -1, quad(0, 2, 3, 1));

    for (std::size_t i = 0; i < hb.holes.size(); ++i) {
        const Hole& h = hb.holes[i];
        // k is the radius change per unit height, and c = 1/√(1+k²) and sn = k·c are the cosine
        // and sine of the angle whose tangent is k. For r0 = 2, r1 = 4 and Z = 8, k = 0.25, c ≈
        // 0.970 and sn ≈ 0.243; a cylinder gets 0 and 1.
        const double k = (h.r1 - h.r0) / Z, c = 1 / std::sqrt(1 + k * k), sn = k * c;
        Brep::Face cone;
        cone.surface = "cone-surface";
        cone.fields = vec(h.x, h.y, 0) + " 0 0 1 " + vec(h.r0, 0, 0) + " 1 I I " + Num(sn) + " " +
                      Num(c) + " " + Num(h.r0) + " forward I I I I";
        // The hole's faces look into the hole: the cone's outward normal reversed.
        cone.reversed = true;
        // Each hole's seam vertices lie at angle 0, at x + r on the bottom and top circles.
        const int b0 = point(h.x + h.r0, h.y, 0), t0 = point(h.x + h.r1, h.y, Z);
        // With halves, every odd-numbered hole is split into two half faces and the others stay
        // whole.
        if (hb.halves && i % 2 == 1) {
            // Two half faces meeting along straight edges at angles 0 and pi.
            const int b1 = point(h.x - h.r0, h.y, 0), t1 = point(h.x - h.r1, h.y, Z);
            const int lo0 = circle(b0, b1, h.x, h.y, 0, h.r0),
                      lo1 = circle(b1, b0, h.x, h.y, 0, h.r0);
            const int hi0 = circle(t0, t1, h.x, h.y, Z, h.r1),
                      hi1 = circle(t1, t0, h.x, h.y, Z, h.r1);
            const int s0 = straight(b0, t0), s1 = straight(b1, t1);
            // The top's hole loop runs the arcs against their counter-clockwise direction and the
            // bottom's runs them along it. Both therefore turn clockwise seen from outside their
            // face, opposite the outer loops.
            b.faces[top].loops.push_back({{hi1, true}, {hi0, true}});
            b.faces[bottom].loops.push_back({{lo0, false}, {lo1, false}});
            // Seen from the surface's outside, each half runs up the
            // parameter at the bottom; reversed faces run their loops back.
            Brep::Face f0 = cone, f1 = cone;
            f0.loops.push_back({{lo0, true}, {s0, false}, {hi0, false}, {s1, true}});
            f1.loops.push_back({{lo1, true}, {s1, false}, {hi1, false}, {s0, true}});
            b.faces.push_back(f0);
            b.faces.push_back(f1);
        } else {
            // A whole cone is bounded by two closed circles, each starting and ending at its seam
            // vertex.
            const int lo = circle(b0, b0, h.x, h.y, 0, h.r0);
            const int hi = circle(t0, t0, h.x, h.y, Z, h.r1);
            b.faces[top].loops.push_back({{hi, true}});
            b.faces[bottom].loops.push_back({{lo, false}});
            cone.loops.push_back({{lo, true}});
            cone.loops.push_back({{hi, false}});
            b.faces.push_back(cone);
        }
    }
    return b;
}

namespace {

// Appends the value's bytes as they sit in memory, so numbers come out in the host's byte order.
void Put(std::string& out, const void* p, std::size_t n) {
    out.append(static_cast<const char*>(p), n);
}
void Tag(std::string& out, unsigned char t) { out.push_back(static_cast<char>(t)); }
void I32(std::string& out, std::int32_t v) { Put(out, &v, 4); }
void F64(std::string& out, double v) { Put(out, &v, 8); }
// The length prefix widens with the string: one byte below 256, two below 65536, otherwise four,
// each with its own tag.
void Str(std::string& out, std::string_view s) {
    if (s.size() < 256) {
        Tag(out, 0x07);
        Tag(out, static_cast<unsigned char>(s.size()));
    } else if (s.size() < 65536) {
        Tag(out, 0x08);
        std::uint16_t n = static_cast<std::uint16_t>(s.size());
        Put(out, &n, 2);
    } else {
        Tag(out, 0x09);
        I32(out, static_cast<std::int32_t>(s.size()));
    }
    out.append(s.data(), s.size());
}
// Writes a dashed type name as length-prefixed parts, so "tcoedge-coedge" gives "tcoedge" with the
// continuing tag and then "coedge" with the final tag.
void TypeName(std::string& out, std::string_view name) {
    for (;;) {
        std::size_t dash = name.find('-');
        std::string_view part = name.substr(0, dash);
        Tag(out, dash == std::string_view::npos ? 0x0D : 0x0E);
        Tag(out, static_cast<unsigned char>(part.size()));
        out.append(part.data(), part.size());
        if (dash == std::string_view::npos)
            break;
        name = name.substr(dash + 1);
    }
}

}  // namespace

// B-spline closure and singularity, which SAT writes as words, are
// enumerations in SAB.
void Enum(std::string& out, std::int32_t v) {
    // An enumeration is a tag followed by a 32-bit value: open and none give 0, closed gives 1 and
    // periodic gives 2.
    Tag(out, 0x15);
    I32(out, v);
}

// Re-encodes parsed SAT as binary. A magic string comes first, then the version, body count, three
// strings and three tagged reals. Each record is its type name, its tagged fields and a closing
// tag, and an end marker follows the last. Returns an empty string when the text does not parse.
std::string SatToSab(const std::string& sat) {
    const auto read = acis::ReadSat(sat.data(), sat.size());
    if (!read)
        return std::string();
    const acis::Document& doc = *read;
    std::string out = "ACIS BinaryFile";
    I32(out, doc.header.version);
    I32(out, 0);
    I32(out, doc.header.bodyCount);
    I32(out, 0);
    Str(out, "test");
    Str(out, "ACIS 7.0");
    Str(out, "Sat Dec 12 12:00:00 2026");
    Tag(out, 0x06);
    F64(out, doc.header.mmPerUnit);
    Tag(out, 0x06);
    F64(out, 1e-6);
    Tag(out, 0x06);
    F64(out, 1e-10);
    for (const acis::Record& r : doc.records) {
        TypeName(out, doc.TypeName(r));
        const acis::Token* t = doc.tokens.data() + r.first;
        std::uint32_t n = r.count;
        // Version 700 and later start each record with two head tokens, and earlier ones with one.
        std::uint32_t head = doc.header.version >= 700 ? 2 : 1;  // attribute, history id
        // A transform keeps its head tokens as single fields; all its other tokens are joined with
        // spaces into one length-prefixed text field.
        if (r.kind == acis::Kind::Transform && n > head) {
            for (std::uint32_t i = 0; i < head; ++i) {
                Tag(out, t[i].kind == acis::Tok::Pointer ? 0x0C : 0x04);
                I32(out, static_cast<std::int32_t>(t[i].i));
            }
            std::string text;
            for (std::uint32_t i = head; i < n; ++i) {
                if (!text.empty())
                    text += ' ';
                text += acis::TokenIsNumber(t[i]) ? Num(acis::TokenNumber(t[i]))
                                                  : std::string(doc.Str(t[i]));
            }
            Tag(out, 0x12);
            I32(out, static_cast<std::int32_t>(text.size()));
            out += text;
            Tag(out, 0x11);
            continue;
        }
        // SAB's extra numbers: before a coedge's pcurve, in a vertex after its
        // edge (tolerant ones have more fields after these).
        std::uint32_t extraAt = n;
        acis::FieldView view;
        if ((r.kind == acis::Kind::Coedge || r.kind == acis::Kind::Vertex) &&
            acis::ViewRecord(doc, r, view))
            extraAt = view.at[r.kind == acis::Kind::Coedge ? int(acis::coedge::kPcurve)
                                                           : int(acis::vertex::kPoint)] -
                      r.first;
        for (std::uint32_t i = 0; i < n; ++i) {
            const acis::Token& k = t[i];
            if (i == extraAt) {
                Tag(out, 0x04);
                I32(out, r.kind == acis::Kind::Vertex ? 1 : 0);
            }
            // A point's last three numbers go out as one tagged three-double position, and the
            // loop ends there.
            if (r.kind == acis::Kind::Point && i + 3 == n && acis::TokenIsNumber(k)) {
                Tag(out, 0x13);
                for (int j = 0; j < 3; ++j)
                    F64(out, acis::TokenNumber(t[i + j]));
                break;
            }
            switch (k.kind) {
                case acis::Tok::Pointer:
                    Tag(out, 0x0C);
                    I32(out, static_cast<std::int32_t>(k.i));
                    break;
                case acis::Tok::Int:
                    Tag(out, 0x04);
                    I32(out, static_cast<std::int32_t>(k.i));
                    break;
                case acis::Tok::Real:
                    Tag(out, 0x06);
                    F64(out, k.d);
                    break;
                case acis::Tok::String:
                    Str(out, doc.Str(k));
                    break;
                case acis::Tok::SubStart:
                    Tag(out, 0x0F);
                    break;
                case acis::Tok::SubEnd:
                    Tag(out, 0x10);
                    break;
                case acis::Tok::True:
                    Tag(out, 0x0A);
                    break;
                case acis::Tok::False:
                    Tag(out, 0x0B);
                    break;
                // Sense, sidedness and logical words become one of two bare tags, closure and
                // singularity words become enumerations, and any other word is written as a
                // string.
                case acis::Tok::Word: {
                    std::string_view w = doc.Str(k);
                    if (w == "forward" || w == "single" || w == "forward_v" || w == "I" ||
                        w == "out")
                        Tag(out, 0x0B);
                    else if (w == "reversed" || w == "double" || w == "reverse_v" || w == "F" ||
                             w == "in" || w == "T")
                        Tag(out, 0x0A);
                    else if (w == "open" || w == "none")
                        Enum(out, 0);
                    else if (w == "closed")
                        Enum(out, 1);
                    else if (w == "periodic")
                        Enum(out, 2);
                    else
                        Str(out, w);
                    break;
                }
            }
        }
        Tag(out, 0x11);
    }
    // The end marker is written as a one-part type name.
    TypeName(out, "End-of-ACIS-data");
    return out;
}

// Indexed maps count each face, edge and vertex once, however many faces share it. Volume and area
// are the masses from OpenCASCADE's global properties, and validity is BRepCheck_Analyzer's
// verdict on the whole shape.
Measure Measured(const TopoDS_Shape& s) {
    Measure m;
    TopTools_IndexedMapOfShape f, e, v;
    TopExp::MapShapes(s, TopAbs_FACE, f);
    TopExp::MapShapes(s, TopAbs_EDGE, e);
    TopExp::MapShapes(s, TopAbs_VERTEX, v);
    m.faces = f.Extent();
    m.edges = e.Extent();
    m.vertices = v.Extent();
    GProp_GProps vp, sp;
    BRepGProp::VolumeProperties(s, vp);
    BRepGProp::SurfaceProperties(s, sp);
    m.volume = vp.Mass();
    m.area = sp.Mass();
    m.valid = BRepCheck_Analyzer(s).IsValid();
    return m;
}

}  // namespace acistest
