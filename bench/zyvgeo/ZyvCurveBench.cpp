// The curve shape tests against the number of control points: the time per
// control point should stay flat (linear cost), as Complexity reports.
#include <benchmark/benchmark.h>

#include "ZYVGeo.h"

#include <cmath>
#include <vector>

namespace {

// A full circle of radius 10 in n rational quadratic spans (2n + 1 control
// points), each span a Bezier arc with knots of multiplicity 2.
ON_NurbsCurve CircleOfSpans(int n) {
    ON_NurbsCurve c(3, true, 3, 2 * n + 1);
    const double step = 2.0 * ON_PI / n, w = cos(0.5 * step), r = 10.0;
    for (int i = 0; i <= 2 * n; i++) {
        const double a = 0.5 * step * i;
        if (i % 2)
            c.SetCV(i, ON_4dPoint(r * cos(a), r * sin(a), 0.0, w));  // w * (r/w)(cos, sin)
        else
            c.SetCV(i, ON_3dPoint(r * cos(a), r * sin(a), 0.0));
    }
    c.SetCV(2 * n, ON_3dPoint(r, 0.0, 0.0));
    for (int k = 0; k <= n; k++) {
        c.SetKnot(2 * k, k);
        if (2 * k + 1 < c.KnotCount())
            c.SetKnot(2 * k + 1, k);
    }
    return c;
}

ON_NurbsCurve StraightCubic(int n) {
    std::vector<ON_3dPoint> p(n);
    for (int i = 0; i < n; i++)
        p[i] = ON_3dPoint(i, 2.0 * i, -0.5 * i);
    ON_NurbsCurve c;
    c.CreateClampedUniformNurbs(3, 4, n, p.data());
    return c;
}

ON_NurbsCurve Zigzag(int n) {
    std::vector<ON_3dPoint> p(n);
    for (int i = 0; i < n; i++)
        p[i] = ON_3dPoint(i, i % 2, 0.0);
    ON_NurbsCurve c;
    c.CreateClampedUniformNurbs(3, 2, n, p.data());
    return c;
}

void BM_IsCircle(benchmark::State& state) {
    const ON_NurbsCurve c = CircleOfSpans((int)state.range(0));
    for (auto _ : state) {
        ON_Circle circle;
        if (ZYVCurve::IsCircle(&c, circle) != 1)
            state.SkipWithError("not recognised");
        benchmark::DoNotOptimize(circle);
    }
    state.SetComplexityN(c.CVCount());
}

void BM_IsLine(benchmark::State& state) {
    const ON_NurbsCurve c = StraightCubic((int)state.range(0));
    for (auto _ : state) {
        ON_Line line;
        if (ZYVCurve::IsLine(&c, line) != 1)
            state.SkipWithError("not recognised");
        benchmark::DoNotOptimize(line);
    }
    state.SetComplexityN(c.CVCount());
}

void BM_IsPolyline(benchmark::State& state) {
    const ON_NurbsCurve c = Zigzag((int)state.range(0));
    for (auto _ : state) {
        ON_Polyline pl;
        if (ZYVCurve::IsPolyline(&c, pl) != 1)
            state.SkipWithError("not recognised");
        benchmark::DoNotOptimize(pl);
    }
    state.SetComplexityN(c.CVCount());
}

BENCHMARK(BM_IsCircle)->RangeMultiplier(8)->Range(8, 32768)->Complexity(benchmark::oN);
BENCHMARK(BM_IsLine)->RangeMultiplier(8)->Range(8, 32768)->Complexity(benchmark::oN);
BENCHMARK(BM_IsPolyline)->RangeMultiplier(8)->Range(8, 32768)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
