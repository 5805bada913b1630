// B-spline data of ACIS procedural geometry (spline surfaces, intcurves).
#pragma once

#include "acis/AcisRecords.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <string>

namespace acis {

// The B-spline an intcurve record carries (its exact or approximating curve).
Handle(Geom_Curve) SplineCurve(const Document& doc, int rec, std::string& error);

// The 2D B-spline of a pcurve record's explicit data (in its surface's
// parameters), or null.
Handle(Geom2d_Curve) SplinePcurve(const Document& doc, int rec, std::string& error);

// The B-spline surface a spline-surface record carries; `flip` when the
// record says the surface is reversed.
Handle(Geom_Surface) SplineSurface(const Document& doc, int rec, bool& flip, std::string& error);

}  // namespace acis
