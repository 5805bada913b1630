#pragma once
// B-spline evaluation shared by NURBS curves and surfaces (openNURBS knot
// convention: order + cv_count - 2 knots, domain [knot[order-2], knot[cv_count-1]]).

class ON_Xform;
class ON_3dPoint;
class ON_4dPoint;

namespace on_nurbs {

// The first control point index of the span that evaluates t: the span's
// knots are knot[s .. s + 2*degree - 1], its control points s .. s + degree.
// side < 0 takes the span below a break point. Always in [0, cv_count - order].
int SpanIndex(int order, int cv_count, const double* knot, double t, int side);

// Values and derivatives 0..der_count of the order basis functions that are
// non-zero on the span starting at span_knot (= knot + s).
// N[k*order + j] is the k-th derivative of function s + j. False when the
// span is degenerate.
bool BasisDerivatives(int order, const double* span_knot, double t, int der_count, double* N);

// Quotient rule in place: v holds der_count+1 homogeneous vectors of
// dim+1 doubles (stride dim+1); on return the first dim doubles of each are
// the Euclidean derivatives. False for a zero weight.
bool RationalQuotient(int dim, int der_count, double* v);

// True when xform has a perspective row, so that it needs rational CVs.
bool IsProjective(const ON_Xform& xform);

// Widens [boxmin, boxmax] by one control point (divided by its weight when
// rational); a zero weight is passed over. grow false sets the box from cv,
// and grow is true after any point that counted.
void GrowBox(const double* cv, int dim, bool rat, double* boxmin, double* boxmax, bool& grow);

// Applies xform to one control point in place, homogeneously: at most the
// first three coordinates and, when rational, the weight.
void TransformCV(const ON_Xform& xform, double* cv, int dim, bool rat);

// One control point to and from points, as curves and surfaces store it:
// homogeneous (w*x, w*y, w*z, w) when rational; coordinates past 3 are 0.
// Setting a 4d point on a non-rational CV divides by w (false for w = 0);
// reading a 3d point from a zero weight fails.
void SetCV(double* cv, int dim, bool rat, const ON_3dPoint& p);
bool SetCV(double* cv, int dim, bool rat, const ON_4dPoint& p);
bool GetCV(const double* cv, int dim, bool rat, ON_3dPoint& p);
void GetCV(const double* cv, int dim, bool rat, ON_4dPoint& p);

}  // namespace on_nurbs
