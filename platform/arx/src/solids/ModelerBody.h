// The modeler body behind AcDb3dSolid and AcDbBody: one Open CASCADE shape.
// Only the solids sources see this header; the public headers pass the body
// around as an opaque pointer, as the real API passes its ACIS body.
#pragma once

#include <TopoDS_Shape.hxx>

#include <array>
#include <string>
#include <vector>

struct AcDbModelerBody {
    // Tags a pointer that really is a modeler body: setBody() takes void*.
    static constexpr unsigned kMagic = 0x4d4f4442;  // "MODB"
    unsigned magic = kMagic;
    TopoDS_Shape shape;
};

namespace arxsolids {

// The farthest a body may reach from the origin, in drawing units. Beyond it
// the modeler's tolerances sink below what a double can tell apart and its
// classifier may run without end (squares of 1e155 overflow); the primitives,
// transforms and the ACIS reader and writer all hold bodies to it, so that
// whatever the host accepts it can also write and read back.
constexpr double kMaxReach = 1e15;

// "reaches 1e+50, beyond the limit of 1e+15": the words of every refusal.
std::string BeyondReach(double reach);

enum class ModelStatus { Ok, InvalidInput, ModelingFailure, NonUniformScale, OutOfReach };

ModelStatus MakeBox(double xLen, double yLen, double zLen, TopoDS_Shape& out);
ModelStatus MakeSphere(double radius, TopoDS_Shape& out);
ModelStatus MakeFrustum(double height, double xRadius, double yRadius, double topXRadius,
                        TopoDS_Shape& out);
ModelStatus MakeTorus(double majorRadius, double minorRadius, TopoDS_Shape& out);
ModelStatus MakeWedge(double xLen, double yLen, double zLen, TopoDS_Shape& out);

// Bounding box as tight as the geometry allows (no tolerance enlargement).
bool ShapeBounds(const TopoDS_Shape& shape, std::array<double, 3>& minPt,
                 std::array<double, 3>& maxPt);

// How far the shape reaches from the origin (a cheap, slightly generous box),
// after the affine map `m` when given; 0 for an empty shape.
double ShapeReach(const TopoDS_Shape& shape, const double (*m)[4] = nullptr);

// The same in two steps, for a shape placed many times: its box once, then
// how far the box reaches under each map.
struct LooseBox {
    bool empty = true;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};
LooseBox LooseBoxOf(const TopoDS_Shape& shape);
double BoxReach(const LooseBox& box, const double (*m)[4]);

// Whether the 3x3 part of a row-major 4x4 matrix is a rotation, perhaps
// mirrored, times one scale: what a gp_Trsf can hold (its SetValues would
// quietly square up anything else).
bool IsSimilarity(const double m[4][4]);

// Row-major 4x4 matrix; only rigid motions with uniform scale are allowed,
// and the result must stay within kMaxReach.
ModelStatus TransformShape(const double m[4][4], TopoDS_Shape& shape);

// Any invertible affine map (unequal scale, shear): the modeler restates the
// affected surfaces and curves as B-splines, exactly. Within kMaxReach.
ModelStatus GeneralTransformShape(const double m[4][4], TopoDS_Shape& shape);

// Copy that shares no geometry or topology with the source.
TopoDS_Shape DeepCopy(const TopoDS_Shape& shape);

// Triangles of a closed shell with one index per distinct surface point, so
// that shared corners are bit-identical; outward by the right-hand rule.
struct TriangleMesh {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> triangles;
};

struct Deflection {
    double linear;
    double angular;  // radians
};

// FACETRES (0.01..10) to mesher deflections; see the definition for the mapping.
Deflection DeflectionForFacetRes(double facetRes, double shapeSize, double maxSurfaceDeviation);

bool Tessellate(const TopoDS_Shape& shape, const Deflection& deflection, TriangleMesh& mesh);

}  // namespace arxsolids
