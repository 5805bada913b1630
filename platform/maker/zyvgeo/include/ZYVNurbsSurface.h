#pragma once
#include "opennurbs.h"

// Flat patches from corner points.
//
// Both make a non-rational bilinear surface (degree 1 in each direction,
// 2 x 2 control points, domain [0, 1] x [0, 1]) whose control points are
// the corners themselves, so PointAt of a parameter corner gives the corner
// exactly:
//   (0,0) -> p0, (1,0) -> p1, (1,1) -> p2, (0,1) -> p3.
// The triangle is the same patch with its (0,1) corner collapsed onto p2.
// Each returns 1, or 0 (surface unchanged) when a corner is not a valid
// point (unset or not finite).
class ZYVNurbsSurface {
public:
    static int CreateTriangle(ON_NurbsSurface& surface, const ON_3dPoint& p0, const ON_3dPoint& p1,
                              const ON_3dPoint& p2);
    // Corners in boundary order.
    static int CreateQuad(ON_NurbsSurface& surface, const ON_3dPoint& p0, const ON_3dPoint& p1,
                          const ON_3dPoint& p2, const ON_3dPoint& p3);
};
