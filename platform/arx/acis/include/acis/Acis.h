// ACIS data (SAT text, SAB bytes) to Open CASCADE shapes and back: the one
// header of the ACIS library for the host, tests, fuzz targets and
// benchmarks. Documents, entities and files are the host's business; this
// library knows bytes and shapes only, as Open CASCADE's own readers do.
//
// Every failure gives a short reason in words and leaves nothing half done:
// no shape is handed back from data that could not be read whole.
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <string>
#include <vector>

#include "acis/AcisRecords.h"
#include "acis/Expected.h"

namespace acis {

// ---------------------------------------------------------------------------
// Reach: what the reader, the writer and the host hold bodies to.

// The farthest a body may reach from the origin, in drawing units. Beyond it
// the modeler's tolerances sink below what a double can tell apart and its
// classifier may run without end (squares of 1e155 overflow).
constexpr double kMaxReach = 1e15;

// "reaches 1e+50, beyond the limit of 1e+15": the words of every refusal.
std::string BeyondReach(double reach);

// A shape's box, cheap and slightly generous, for a shape placed many times:
// the box once, then how far it reaches under each affine map (the first
// three rows of a row-major 4x4 matrix; null for none).
struct LooseBox {
    bool empty = true;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};
LooseBox LooseBoxOf(const TopoDS_Shape& shape);
double BoxReach(const LooseBox& box, const double (*m)[4]);
// Both at once; infinite when the modeler cannot bound the shape.
double ShapeReach(const TopoDS_Shape& shape, const double (*m)[4] = nullptr);

// Whether the 3x3 part of a row-major 4x4 matrix is a rotation, perhaps
// mirrored, times one scale: what a gp_Trsf can hold (its SetValues would
// quietly square up anything else).
bool IsSimilarity(const double m[4][4]);

// Any affine map of a shape (unequal scale, shear, mirror): the affected
// surfaces and curves are restated as B-splines, exactly. Ok; Flat for a
// map with no inverse; OutOfReach beyond kMaxReach (the shape unchanged);
// Failed when the modeler cannot (or for a matrix that is not affine).
enum class MapResult { Ok, Flat, OutOfReach, Failed };
MapResult MapShape(const double m[4][4], TopoDS_Shape& shape);

// ---------------------------------------------------------------------------
// Reading.

// What a body becomes: every lump a closed solid; planar faces bounded by
// loops with no volume; anything else (open sheets, mixed bodies).
enum class BodyKind { Solid, Region, Sheet };

// How a body was made sound, for tests and benchmarks.
struct ReadStats {
    bool checked = false;   // the modeler's full check ran: the builder could not vouch for it
    bool repaired = false;  // the check failed and the repair mended it
};

struct BodyShape {
    TopoDS_Shape shape;  // a TopoDS_Solid, TopoDS_Shell, or compound of them / of faces
    BodyKind kind = BodyKind::Sheet;
    ReadStats stats;
};

struct ReadOptions {
    // Scale by the file's millimetres-per-unit line (so that every body is in
    // millimetres). Drawings' ACIS data always say 1.
    bool applyUnits = true;
    // Check and repair with the modeler (BRepCheck_Analyzer, ShapeFix_Shape)
    // what the builder could not vouch for.
    bool check = true;
};

// Every body of `data`: SAB when it starts with the SAB signature, else SAT.
// No bodies, but the reason, on:
//   - no data, or data that is neither SAB nor SAT ("no version number");
//   - a garbled, cut or cyclic record structure, a pointer to a record of
//     the wrong kind or out of range (the error names the record);
//   - geometry with zero axes or radii, or surfaces and curves the reader
//     does not know and that carry no B-spline approximation;
//   - a body that reaches beyond kMaxReach once its units and transform
//     apply, or a transform that flattens it;
//   - a body the modeler's check still refuses after repair (the error says
//     what failed), or no body at all;
//   - memory running out.
Expected<std::vector<BodyShape>> ReadAcisShapes(const char* data, std::size_t size,
                                                const ReadOptions& options = ReadOptions());

// Whether the first `size` bytes of a file start ACIS data: the SAB
// signature, or a SAT version line (a whole number from 1 to 1000000 after
// optional space, ended by a space within these bytes or by the end of a
// file this short). False with the reason in `error`.
bool StartsAcisData(const char* head, std::size_t size, bool wholeFile, std::string& error);

// ---------------------------------------------------------------------------
// Writing.

// The SAT version written: 7.0, the form that DXF R2000 to R2010 carry.
constexpr int kWriteVersion = 700;

// Each shape as one SAT body, every face on its own surface record (planes,
// cones and cylinders, spheres, tori as themselves; anything else as its
// exact B-spline), every edge on a straight, ellipse or exact B-spline
// intcurve. Seam and degenerate edges, which ACIS has no use for, are left
// out: a whole sphere or torus becomes a face without loops. Closed shells
// give single-sided faces; open shells and loose faces double-sided ones.
// The SAT text, or why not: a shape has no face, reaches beyond kMaxReach
// (which the reader would refuse), or the modeler fails on it.
Expected<std::string> WriteSat(const std::vector<TopoDS_Shape>& bodies);

}  // namespace acis
