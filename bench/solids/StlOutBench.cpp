// The host's STL output of one solid, from faceting to the file on disk, at
// the FACETRES values that the export's resolution slider reaches.
#include <benchmark/benchmark.h>

#include "adslib.h"
#include "dbsol3d.h"

#include <cstdio>
#include <string>

namespace {

void SetFacetRes(double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    acedSetVar(ACRX_T("FACETRES"), &rb);
}

// A torus: curved both ways, with seams, the costliest of the primitives.
void BM_TorusStlOut(benchmark::State& state) {
    const double facetRes = state.range(0) / 100.0;
    SetFacetRes(facetRes);
    AcDb3dSolid solid;
    solid.createTorus(10, 3);
    solid.transformBy(AcGeMatrix3d::translation(AcGeVector3d(20, 20, 20)));
    const std::wstring path = L"/tmp/solids_bench_torus.stl";
    size_t bytes = 0;
    for (auto _ : state) {
        if (solid.stlOut(path.c_str(), Adesk::kFalse) != Acad::eOk)
            state.SkipWithError("stlOut failed");
        if (FILE* f = std::fopen("/tmp/solids_bench_torus.stl", "rb")) {
            std::fseek(f, 0, SEEK_END);
            bytes = static_cast<size_t>(std::ftell(f));
            std::fclose(f);
        }
    }
    state.counters["facets"] = bytes >= 84 ? static_cast<double>((bytes - 84) / 50) : 0;
    std::remove("/tmp/solids_bench_torus.stl");
}
// FACETRES 0.01, 0.5 (the host's default), 5 and 10.
BENCHMARK(BM_TorusStlOut)->Arg(1)->Arg(50)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
