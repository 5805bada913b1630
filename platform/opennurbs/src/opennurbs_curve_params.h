#pragma once
// Parameter lists shared by the curves that keep one increasing parameter a
// break point (polyline and poly curves).

#include "opennurbs_array.h"
#include "opennurbs_point.h"

namespace on_curves {

// Maps the parameters t from domain d onto [t0, t1], the ends exactly.
inline bool RescaleParameters(ON_SimpleArray<double>& t, const ON_Interval& d, double t0,
                              double t1) {
    if (!(t0 < t1) || !ON_IsValid(t0) || !ON_IsValid(t1) || !d.IsIncreasing())
        return false;
    const int n = t.Count();
    for (int i = 0; i < n; i++)
        t[i] = i == 0 ? t0 : (i == n - 1 ? t1 : t0 + (t[i] - d[0]) * (t1 - t0) / d.Length());
    return true;
}

}  // namespace on_curves
