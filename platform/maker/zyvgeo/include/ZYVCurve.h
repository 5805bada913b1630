#pragma once
#include "opennurbs.h"

// Shape tests: is a curve, whatever its class, a line, circle, arc or
// polyline? Each returns 1 and fills the shape when it is, 0 otherwise
// (the shape is then untouched). A null or invalid curve gives 0.
//
// Tolerance: a point counts as on the shape when it lies within
// ZYVCurve::Tolerance(curve) = 1e-9 * max(1, size of the curve's bounding
// box), so the tests hold for coordinates of any magnitude and refuse any
// curve that departs from the shape by more than rounding.
//
// NURBS curves are tested on their control points and on a fixed number of
// points in each span, so the cost is linear in the number of control
// points. Curves of other classes are tested through their own data or
// their NURBS form.
class ZYVCurve {
public:
    // Every point of the curve on the segment from its start to its end,
    // running forward only; the start and end apart. line = start -> end.
    static int IsLine(const ON_Curve* curve, ON_Line& line);
    // A closed planar curve at constant distance from a centre, running once
    // round it in one sense. circle.plane: origin at the centre, x axis
    // towards the curve's start, normal on the side from which the curve runs
    // counterclockwise, so circle.PointAt(0) is the start.
    static int IsCircle(const ON_Curve* curve, ON_Circle& circle);
    // Likewise an open curve less than a full turn. arc: the plane as above,
    // m_angle = [0, sweep], so StartPoint() and EndPoint() are the curve's.
    static int IsArc(const ON_Curve* curve, ON_Arc& arc);
    // A curve made of straight segments: a degree-1 NURBS curve (any
    // weights), a polyline curve, a line curve, or a poly curve made of
    // these. polyline = the vertices in order (closed ones end on their start).
    static int IsPolyline(const ON_Curve* curve, ON_Polyline& polyline);

    static double Tolerance(const ON_Curve* curve);
};
