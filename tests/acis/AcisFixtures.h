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

struct Measure {
    int faces = 0, edges = 0, vertices = 0;
    double volume = 0, area = 0;
    bool valid = false;
};
Measure Measured(const TopoDS_Shape& s);

}  // namespace acistest
