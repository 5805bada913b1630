// The modeler body behind AcDb3dSolid and AcDbBody: one Open CASCADE shape.
// Only the solids sources see this header; the public headers pass the body
// around as an opaque pointer, as the real API passes its ACIS body.
#pragma once

#include <TopoDS_Shape.hxx>

#include "acis/Acis.h"

#include <array>
#include <string>
#include <vector>

struct AcDbModelerBody {
    // Tags a pointer that really is a modeler body: setBody() takes void*.
    static constexpr unsigned kMagic = 0x4d4f4442;  // "MODB"
    unsigned magic = kMagic;
    TopoDS_Shape shape;

    // The tight bounds of `boundsOf`, valid while `shape` is still that very
    // shape: the export asks for the extents and then the STL output needs
    // them again, and each costs a pass over all the geometry. Holding the
    // shape (not its address) means a replaced shape can never pass for it.
    mutable TopoDS_Shape boundsOf;
    mutable std::array<double, 3> boundsMin{}, boundsMax{};
};

namespace arxsolids {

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

// Row-major 4x4 matrix; only rigid motions with uniform scale are allowed,
// and the result must stay within acis::kMaxReach, as every body does.
// `box`, when given, bounds the shape already (a body's kept bounds), so that
// the reach is not measured again.
ModelStatus TransformShape(const double m[4][4], TopoDS_Shape& shape,
                           const acis::LooseBox* box = nullptr);

// Any invertible affine map (unequal scale, shear): acis::MapShape, as a
// host status.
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

enum class MeshStatus {
    Ok,
    Failed,      // the mesher gave up or left a face without triangles
    Degenerate,  // nothing with an extent to mesh: no triangle, or bounds without size
};

// Open CASCADE's tight box of a curved face may stand up to its confusion
// distance (1e-7) off the surface: nothing beside a solid of everyday size,
// all of a tiny one. Measures such a small shape's bounds again on copies
// scaled up to about one unit; leaves larger ones as they are.
bool RefineSmallBounds(const TopoDS_Shape& shape, std::array<double, 3>& minPt,
                       std::array<double, 3>& maxPt);

// Meshes the shape whose tight bounds are [minPt, maxPt] at the given
// deflection (in the shape's own units). The cost depends on the shape and on
// the deflection relative to its size, not on where the shape lies or how
// large it is.
MeshStatus Tessellate(const TopoDS_Shape& shape, const std::array<double, 3>& minPt,
                      const std::array<double, 3>& maxPt, const Deflection& deflection,
                      TriangleMesh& mesh);

}  // namespace arxsolids
