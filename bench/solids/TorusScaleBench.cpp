// The cost of faceting one torus (major radius R, tube R/5) as R runs from 1
// to 1e12 (the unit torus scaled), and of the unit torus placed 1e9 from the origin, through the
// host's STL output into a scratch file as the export writes it. Each
// iteration times the unit torus and the case back to back, in turn first,
// so that `ratio` (case over unit, same run, same load) holds on a busy
// machine; it should stay within 1.5. `facets` and `unit_facets` should be
// equal: the shape is the same, only its size or place differs.
#include <benchmark/benchmark.h>

#include "adslib.h"
#include "dbents.h"
#include "dbsol3d.h"
#include "gemat3d.h"
#include "windows.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "winplat/strconv.h"
#include "winplat/tempdir.h"

namespace {

void SetFacetRes(double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    acedSetVar(ACRX_T("FACETRES"), &rb);
}

// The unit torus scaled to major radius `radius`, its extents starting at
// `corner` on every axis. Scaled rather than made at that size: Open
// CASCADE's torus primitive splits its face from 1e10 on, another shape.
std::unique_ptr<AcDb3dSolid> Torus(double radius, double corner) {
    auto solid = std::make_unique<AcDb3dSolid>();
    if (solid->createTorus(1, 0.2) != Acad::eOk ||
        solid->transformBy(AcGeMatrix3d::scaling(radius)) != Acad::eOk)
        return nullptr;
    AcDbExtents ext;
    if (solid->getGeomExtents(ext) != Acad::eOk)
        return nullptr;
    const AcGePoint3d lo = ext.minPoint();
    solid->transformBy(
        AcGeMatrix3d::translation(AcGeVector3d(corner - lo.x, corner - lo.y, corner - lo.z)));
    return solid;
}

long FacetsOf(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    std::fseek(f, 0, SEEK_END);
    const long bytes = std::ftell(f);
    std::fclose(f);
    return bytes >= 84 ? (bytes - 84) / 50 : -1;
}

// One stlOut into a fresh scratch file; seconds, or a negative on failure.
double TimedStlOut(const AcDb3dSolid& solid, const std::wstring& folder, long& facets) {
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder.c_str(), L"ZYV", 0, name) == 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const Acad::ErrorStatus es = solid.stlOut(name, Adesk::kFalse);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string path = winplat::ToNativePath(name);
    facets = FacetsOf(path);
    std::remove(path.c_str());
    return es == Acad::eOk ? seconds : -1;
}

// range(0): log10 of the major radius; range(1): 1 to place the torus 1e9
// from the origin; range(2): FACETRES x 100.
void BM_TorusSize(benchmark::State& state) {
    SetFacetRes(static_cast<double>(state.range(2)) / 100.0);
    const double radius = std::pow(10.0, static_cast<double>(state.range(0)));
    const double corner = state.range(1) ? 1e9 : 0.0;
    auto unit = Torus(1.0, 0.0);
    auto scaled = Torus(radius, corner);
    if (!unit || !scaled) {
        state.SkipWithError("the torus was not made");
        return;
    }
    const std::wstring folder = winplat::FromUtf8(winplat::PrivateTempDir());
    long unitFacets = 0, facets = 0;
    double unitSeconds = 0, scaledSeconds = 0;
    // Warm-up: the first faceting of a process pays for its set-up.
    TimedStlOut(*unit, folder, unitFacets);
    bool unitFirst = true;
    for (auto _ : state) {
        double u, s;
        if (unitFirst) {
            u = TimedStlOut(*unit, folder, unitFacets);
            s = TimedStlOut(*scaled, folder, facets);
        } else {
            s = TimedStlOut(*scaled, folder, facets);
            u = TimedStlOut(*unit, folder, unitFacets);
        }
        unitFirst = !unitFirst;
        if (u < 0 || s < 0) {
            state.SkipWithError("stlOut failed");
            return;
        }
        unitSeconds += u;
        scaledSeconds += s;
        state.SetIterationTime(s);
    }
    state.counters["ratio"] = unitSeconds > 0 ? scaledSeconds / unitSeconds : 0;
    state.counters["facets"] = static_cast<double>(facets);
    state.counters["unit_facets"] = static_cast<double>(unitFacets);
}

void TorusCases(benchmark::internal::Benchmark* b) {
    for (long facetRes : {1L, 50L}) {
        for (long exponent : {0L, 3L, 6L, 8L, 10L, 12L})
            b->Args({exponent, 0, facetRes});
        b->Args({0, 1, facetRes});
    }
}
BENCHMARK(BM_TorusSize)->Apply(TorusCases)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
