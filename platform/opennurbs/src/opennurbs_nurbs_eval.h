#pragma once
// B-spline evaluation shared by NURBS curves and surfaces (openNURBS knot
// convention: order + cv_count - 2 knots, domain [knot[order-2], knot[cv_count-1]]).

namespace on_nurbs
{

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

}  // namespace on_nurbs
