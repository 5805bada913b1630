// Parameter curves of a face's edges laid out in the face's parameter plane:
// on a periodic surface a projected curve may land a period away from its
// neighbours, and ACIS leaves out the seams Open CASCADE needs.
#pragma once

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <string>
#include <utility>
#include <vector>

namespace acis {

struct FaceLayout {
    // Every edge has its curve on the face, each starts where the one before
    // it ends, each wire closes and follows the surface within tolerance.
    bool sound = true;
    // Some wire ends whole periods from where it began: the face wants a seam.
    bool goesRound = false;
};

// Shifts the parameter curves of `fwd`'s edges by whole periods so that each
// wire runs unbroken and says what is left to mend. Tolerances are widened by
// what sampling shows (up to a small bound), though a face that needed it is
// not called sound.
FaceLayout LayOutPcurves(const TopoDS_Face& fwd);

// The face that ACIS states without its seam, made with one: the two wires
// that go round the surface opposite ways joined along an iso curve of the
// surface, or one wire going round a sphere or cone closed at its pole or
// apex. Where the seam meets an edge between its ends the edge is split, and
// `splits` receives the edge and the wire of its two halves. A null face
// when the face is of another kind. Expects LayOutPcurves to have run.
TopoDS_Face AddSeam(const TopoDS_Face& fwd, double tol,
                    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>>& splits);

// The face with a degenerate edge at each pole or apex where two of its
// edges meet (ACIS needs none there; Open CASCADE wants the parameter line
// between them). A null face when there is none to add.
TopoDS_Face ClosePoles(const TopoDS_Face& fwd);

// Whether each wire of `fwd` turns the way a face's boundary must: the one
// of largest area counter-clockwise in the surface's parameters (the face on
// its left), the others clockwise. A face stated with the wrong sense fails.
bool WiresOriented(const TopoDS_Face& fwd);

// What the modeler's check found wrong with `shape`, counted by kind:
// "3 faces unorientable, 4 wires not closed in their face".
std::string DescribeCheck(const BRepCheck_Analyzer& check, const TopoDS_Shape& shape);

}  // namespace acis
