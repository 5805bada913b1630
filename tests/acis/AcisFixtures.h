// Small ACIS bodies written for the tests: polyhedra in every header form,
// and the measures the tests compare.
#pragma once

#include <TopoDS_Shape.hxx>

#include <array>
#include <string>
#include <vector>

namespace acistest {

struct Polyhedron {
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<int>> faces;  // outward by the right-hand rule
};

Polyhedron Cube(double size);         // 8 vertices, 6 quads, corner at the origin
Polyhedron Tetrahedron();             // unit right-angled tetrahedron, volume 1/6
Polyhedron SquareSheet(double size);  // one planar face, open

// How the SAT text is written.
struct SatForm {
    int version = 700;
    bool recordNumbers = false;  // "-n" before each record
    bool endMarker = true;       // End-of-ACIS-data
    bool idLine = false;         // the "T @77 ..." line of later versions
    bool oldStrings = false;     // header strings without '@'
    double mmPerUnit = 1.0;
    bool doubleSided = false;  // faces "double out" (regions)
    std::string transform;     // 13 numbers, or empty for none
};

// A polyhedral body: one planar face per polygon, edges and vertices shared.
std::string PolyhedronSat(const Polyhedron& p, const SatForm& form = SatForm());

// The same records in SAB: logicals as logical tags, point positions as
// position tags, SAB's extra counts in coedges and vertices, the transform
// as one literal string, strings with 1-, 2- or 4-byte lengths as they need.
std::string SatToSab(const std::string& sat);

// Tolerant topology over a body's SAT text: every vertex, edge and coedge
// becomes its tolerant kind, with these fields after its base's.
struct TolerantForm {
    std::string vertexSlots = "0.001 -1 -1";  // after a vertex's point
    std::string edgeTail = "0.001 22601 0";   // after an edge's convexity text
    std::string coedgeTail = "0 1 $-1";       // after a coedge's pcurve
    // One edge (by its place among the edges) left without a curve, with
    // what its coedges carry instead.
    enum Curve { Pointer, Inline, Pcurve, Nothing, NotACurve, BrokenInline };
    int curvelessEdge = -1;
    Curve coedgeCurve = Pointer;
    bool partnerOnly = false;  // only the coedge running against the edge carries it
};
std::string TolerantSat(const std::string& sat, const TolerantForm& form = TolerantForm());

// A boundary representation written as given: vertices, edges on their
// curves, faces on their surfaces with their loops. Curves and surfaces are
// the record's name and fields after its head, as SAT writes them
// ("ellipse-curve", "0 0 0 0 0 1 2 0 0 1 I I"). Coedges carry no pcurve.
struct Brep {
    struct Edge {
        int v0, v1;  // vertex indices; equal for a closed curve
        std::string curve, fields;
    };
    struct Coedge {
        int edge;
        bool reversed;  // runs against the edge
    };
    struct Face {
        std::string surface, fields;
        bool reversed = false;
        std::vector<std::vector<Coedge>> loops;
    };
    std::vector<std::array<double, 3>> points;
    std::vector<Edge> edges;
    std::vector<Face> faces;
};
std::string BrepSat(const Brep& b, int version = 700);

// A block from the origin to `size` bored through along z by holes, each a
// cone from radius r0 at the bottom to r1 at the top (a cylinder when equal),
// written as other modelers write them: cone surfaces with their sine and
// cosine, circles as ellipses of ratio 1, hole faces reversed. With `halves`,
// every other hole is two faces of half a circle each, joined by straight
// edges. The solid's volume is the block's less the holes'.
struct Hole {
    double x, y, r0, r1;
};
struct HoledBlock {
    std::array<double, 3> size{100, 100, 10};
    std::vector<Hole> holes;
    bool halves = false;
    double Volume() const;
};
// A grid of `nx` by `ny` holes, cones and cylinders in turn.
HoledBlock HoleGrid(int nx, int ny, bool halves);
Brep HoledBlockBrep(const HoledBlock& b);

struct Measure {
    int faces = 0, edges = 0, vertices = 0;
    double volume = 0, area = 0;
    bool valid = false;
};
Measure Measured(const TopoDS_Shape& s);

}  // namespace acistest
