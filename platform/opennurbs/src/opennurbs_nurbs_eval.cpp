#include "opennurbs_nurbs_eval.h"
#include "opennurbs_point.h"
#include "opennurbs_xform.h"

#include <cstddef>
#include <vector>

namespace on_nurbs {

int SpanIndex(int order, int cv_count, const double* knot, double t, int side) {
    const int p = order - 1;
    int lo = p - 1, hi = cv_count - 2;  // spans are knot[j] .. knot[j+1], j in [lo, hi]
    if (hi <= lo)
        return 0;
    int j;
    if (!(t >= knot[lo]))  // also NaN
        j = lo;
    else if (t >= knot[hi])
        j = hi;
    else {
        // largest j in [lo, hi) with knot[j] <= t
        int a = lo, b = hi;
        while (b - a > 1) {
            const int m = a + (b - a) / 2;
            if (knot[m] <= t)
                a = m;
            else
                b = m;
        }
        j = a;
    }
    // step off empty spans: forward first, then back at the domain end
    while (j < hi && !(knot[j] < knot[j + 1]))
        j++;
    while (j > lo && !(knot[j] < knot[j + 1]))
        j--;
    if (side < 0 && j > lo && t == knot[j]) {
        int k = j - 1;
        while (k > lo && !(knot[k] < knot[k + 1]))
            k--;
        if (knot[k] < knot[k + 1])
            j = k;
    }
    return j - (p - 1);
}

bool BasisDerivatives(int order, const double* knot, double t, int der_count, double* N) {
    const int p = order - 1;
    if (p < 1 || der_count < 0)
        return false;
    const int n = der_count < p ? der_count : p;
    // scratch on the stack for the usual orders
    const std::size_t need = (size_t)order * order + 4 * (size_t)order;
    double local[16 * 16 + 4 * 16];
    std::vector<double> heap;
    double* scratch = local;
    if (need > sizeof(local) / sizeof(local[0])) {
        heap.resize(need);
        scratch = heap.data();
    }
    double* ndu = scratch;
    double* left = ndu + order * order;
    double* right = left + order;
    double* a = right + order;
    auto NDU = [&](int r, int c) -> double& { return ndu[r * order + c]; };
    NDU(0, 0) = 1.0;
    for (int j = 1; j <= p; j++) {
        left[j] = t - knot[p - j];
        right[j] = knot[p + j - 1] - t;
        double saved = 0.0;
        for (int r = 0; r < j; r++) {
            NDU(j, r) = right[r + 1] + left[j - r];
            if (NDU(j, r) == 0.0)
                return false;
            const double temp = NDU(r, j - 1) / NDU(j, r);
            NDU(r, j) = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        NDU(j, j) = saved;
    }
    for (int k = 0; k <= der_count; k++)
        for (int j = 0; j <= p; j++)
            N[k * order + j] = k == 0 ? NDU(j, p) : 0.0;
    for (int r = 0; r <= p; r++) {
        double* A[2] = {a, a + order};
        int s1 = 0, s2 = 1;
        A[0][0] = 1.0;
        for (int k = 1; k <= n; k++) {
            double d = 0.0;
            const int rk = r - k, pk = p - k;
            if (r >= k) {
                A[s2][0] = A[s1][0] / NDU(pk + 1, rk);
                d = A[s2][0] * NDU(rk, pk);
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
            for (int j = j1; j <= j2; j++) {
                A[s2][j] = (A[s1][j] - A[s1][j - 1]) / NDU(pk + 1, rk + j);
                d += A[s2][j] * NDU(rk + j, pk);
            }
            if (r <= pk) {
                A[s2][k] = -A[s1][k - 1] / NDU(pk + 1, r);
                d += A[s2][k] * NDU(r, pk);
            }
            N[k * order + r] = d;
            const int tmp = s1;
            s1 = s2;
            s2 = tmp;
        }
    }
    double f = p;
    for (int k = 1; k <= n; k++) {
        for (int j = 0; j <= p; j++)
            N[k * order + j] *= f;
        f *= (p - k);
    }
    return true;
}

bool RationalQuotient(int dim, int der_count, double* v) {
    const int stride = dim + 1;
    const double w0 = v[dim];
    if (w0 == 0.0)
        return false;
    // C(k) = (A(k) - sum_{i=1..k} binom(k,i) w(i) C(k-i)) / w0
    for (int k = 0; k <= der_count; k++) {
        double* ck = v + k * stride;
        double binom = 1.0;
        for (int i = 1; i <= k; i++) {
            binom = binom * (k - i + 1) / i;
            const double wi = v[i * stride + dim];
            const double* c = v + (k - i) * stride;
            for (int d = 0; d < dim; d++)
                ck[d] -= binom * wi * c[d];
        }
        for (int d = 0; d < dim; d++)
            ck[d] /= w0;
    }
    return true;
}

bool IsProjective(const ON_Xform& xform) {
    return xform.m_xform[3][0] != 0.0 || xform.m_xform[3][1] != 0.0 || xform.m_xform[3][2] != 0.0 ||
           xform.m_xform[3][3] != 1.0;
}

void GrowBox(const double* cv, int dim, bool rat, double* boxmin, double* boxmax, bool& grow) {
    const double w = rat ? cv[dim] : 1.0;
    if (w == 0.0)
        return;
    for (int d = 0; d < dim; d++) {
        const double x = cv[d] / w;
        if (!grow || x < boxmin[d])
            boxmin[d] = x;
        if (!grow || x > boxmax[d])
            boxmax[d] = x;
    }
    grow = true;
}

void TransformCV(const ON_Xform& xform, double* cv, int dim, bool rat) {
    const int n = dim < 3 ? dim : 3;
    double h[4] = {0.0, 0.0, 0.0, rat ? cv[dim] : 1.0};
    for (int d = 0; d < n; d++)
        h[d] = cv[d];
    double r[4];
    for (int row = 0; row < 4; row++)
        r[row] = xform.m_xform[row][0] * h[0] + xform.m_xform[row][1] * h[1] +
                 xform.m_xform[row][2] * h[2] + xform.m_xform[row][3] * h[3];
    for (int d = 0; d < n; d++)
        cv[d] = r[d];
    if (rat)
        cv[dim] = r[3];
}

void SetCV(double* cv, int dim, bool rat, const ON_3dPoint& p) {
    for (int d = 0; d < dim; d++)
        cv[d] = d < 3 ? p[d] : 0.0;
    if (rat)
        cv[dim] = 1.0;
}

bool SetCV(double* cv, int dim, bool rat, const ON_4dPoint& p) {
    if (rat) {
        for (int d = 0; d < dim; d++)
            cv[d] = d < 3 ? p[d] : 0.0;
        cv[dim] = p.w;
        return true;
    }
    const bool rc = p.w != 0.0;
    const double s = rc ? 1.0 / p.w : 1.0;
    for (int d = 0; d < dim; d++)
        cv[d] = d < 3 ? s * p[d] : 0.0;
    return rc;
}

bool GetCV(const double* cv, int dim, bool rat, ON_3dPoint& p) {
    double s = 1.0;
    if (rat) {
        if (cv[dim] == 0.0)
            return false;
        s = 1.0 / cv[dim];
    }
    p.x = cv[0] * s;
    p.y = dim > 1 ? cv[1] * s : 0.0;
    p.z = dim > 2 ? cv[2] * s : 0.0;
    return true;
}

void GetCV(const double* cv, int dim, bool rat, ON_4dPoint& p) {
    p.x = cv[0];
    p.y = dim > 1 ? cv[1] : 0.0;
    p.z = dim > 2 ? cv[2] : 0.0;
    p.w = rat ? cv[dim] : 1.0;
}

}  // namespace on_nurbs
