// Open CASCADE shapes to ACIS SAT text (version 700), one body per shape.
#pragma once

#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

namespace acis {

// The SAT version written: 7.0, the form that DXF R2000 to R2010 carry.
constexpr int kWriteVersion = 700;

// Every face of each shape goes out on its own surface record (planes,
// cones and cylinders, spheres, tori as themselves; anything else as its
// exact B-spline), every edge on a straight, ellipse or exact B-spline
// intcurve. Seam and degenerate edges, which ACIS has no use for, are left
// out: a whole sphere or torus becomes a face without loops. Closed shells
// give single-sided faces; open shells and loose faces double-sided ones.
// False (with `why`) when a shape has no face at all, or reaches beyond
// arxsolids::kMaxReach, which the reader would refuse.
bool WriteSat(const std::vector<TopoDS_Shape>& bodies, std::string& text, std::string& why);

}  // namespace acis
