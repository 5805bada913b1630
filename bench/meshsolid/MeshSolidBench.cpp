// Mesh to solid: HalvexACISMesh::MeshToSAT writes a closed mesh as a SAT
// file and AcDbBody::acisIn reads it back into one 3D solid. Measured at
// 10,000 and 100,000 triangles (a torus of quads split in two), against
// Open CASCADE's BRepBuilderAPI_Sewing of the same triangles as faces. Each
// case records its mean time; "Ratios" reports, for this one run, the cost
// per triangle, its growth between the sizes, the ratio to sewing and the
// peak heap per triangle.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "HalvexACISMesh.h"
#include "HeapCounter.h"
#include "dbbody.h"
#include "dbsol3d.h"
#include "winplat/strconv.h"

namespace {

// Sewing costs too much to run at 100,000 triangles in a benchmark; it is
// measured at this size and compared per triangle.
constexpr int kSewTriangles = 10000;

// A torus of rings x segments quads, each split into two triangles, outward.
ON_Mesh Torus(int triangles) {
    const int rings = static_cast<int>(std::lround(std::sqrt(triangles / 4.0)));
    const int segments = triangles / (2 * rings);
    ON_Mesh mesh;
    const double kTwoPi = 6.283185307179586;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const double u = kTwoPi * i / rings, v = kTwoPi * j / segments;
            const double r = 10.0 + 3.0 * std::cos(v);
            mesh.SetVertex(i * segments + j, ON_3fPoint(static_cast<float>(r * std::cos(u)),
                                                        static_cast<float>(r * std::sin(u)),
                                                        static_cast<float>(3.0 * std::sin(v))));
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const int a = i * segments + j, b = ((i + 1) % rings) * segments + j;
            const int c = ((i + 1) % rings) * segments + (j + 1) % segments;
            const int d = i * segments + (j + 1) % segments;
            mesh.SetTriangle(mesh.m_F.Count(), a, b, c);
            mesh.SetTriangle(mesh.m_F.Count(), a, c, d);
        }
    return mesh;
}

struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "meshsolid-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

Folder& TempFolder() {
    static Folder folder;
    return folder;
}

std::map<std::string, double> g_perTriangle;      // seconds
std::map<std::string, double> g_peakPerTriangle;  // bytes

template <class Body>
void Measure(benchmark::State& state, const std::string& name, int triangles, Body body) {
    double total = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t base = heapcount::Live();
        heapcount::ResetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        peak = std::max(peak, heapcount::Peak() - base);
    }
    g_perTriangle[name] = total / static_cast<double>(state.iterations()) / triangles;
    g_peakPerTriangle[name] = static_cast<double>(peak) / triangles;
    state.counters["us_per_triangle"] = g_perTriangle[name] * 1e6;
    state.counters["peak_bytes_per_triangle"] = g_peakPerTriangle[name];
}

void BM_MeshToSolid(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const ON_Mesh mesh = Torus(triangles);
    const CString path(winplat::FromUtf8(TempFolder().path + "/torus.sat").c_str());
    double writeSeconds = 0;
    Measure(state, "solid_" + std::to_string(triangles), mesh.m_F.Count(), [&] {
        const auto t0 = std::chrono::steady_clock::now();
        if (!HalvexACISMesh::MeshToSAT(mesh, path, HalvexACISMesh::kWeldVertices)) {
            state.SkipWithError("MeshToSAT failed");
            return;
        }
        writeSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        AcDbVoidPtrArray entities;
        const Acad::ErrorStatus es = AcDbBody::acisIn(path, entities);
        const bool solid = es == Acad::eOk && entities.length() == 1 &&
                           AcDb3dSolid::cast(static_cast<AcRxObject*>(entities[0])) != nullptr;
        for (int i = 0; i < entities.length(); ++i)
            delete static_cast<AcDbEntity*>(entities[i]);
        if (!solid)
            state.SkipWithError("acisIn did not give one 3D solid");
    });
    const double write = writeSeconds / static_cast<double>(state.iterations()) / mesh.m_F.Count();
    g_perTriangle["write_" + std::to_string(triangles)] = write;
    state.counters["write_us_per_triangle"] = write * 1e6;
    state.counters["read_us_per_triangle"] = state.counters["us_per_triangle"] - write * 1e6;
    std::error_code ec;
    state.counters["sat_bytes_per_triangle"] =
        static_cast<double>(std::filesystem::file_size(TempFolder().path + "/torus.sat", ec)) /
        mesh.m_F.Count();
}

// Each triangle as a planar face of its own, then sewn into one shell.
void BM_SewingOCCT(benchmark::State& state) {
    const ON_Mesh mesh = Torus(kSewTriangles);
    Measure(state, "sewing", mesh.m_F.Count(), [&] {
        BRepBuilderAPI_Sewing sewing(1e-6);
        for (int f = 0; f < mesh.m_F.Count(); ++f) {
            const int* vi = mesh.m_F[f].vi;
            auto at = [&](int k) {
                const ON_3fPoint& p = mesh.m_V[vi[k]];
                return gp_Pnt(p.x, p.y, p.z);
            };
            BRepBuilderAPI_MakePolygon polygon(at(0), at(1), at(2), Standard_True);
            sewing.Add(BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face());
        }
        sewing.Perform();
        if (!TopExp_Explorer(sewing.SewedShape(), TopAbs_SHELL).More())
            state.SkipWithError("sewing gave no shell");
    });
}

void BM_Ratios(benchmark::State& state) {
    for (auto _ : state) {
    }
    auto get = [](const char* name) {
        auto it = g_perTriangle.find(name);
        return it == g_perTriangle.end() ? 0.0 : it->second;
    };
    const double small = get("solid_10000"), large = get("solid_100000"), sew = get("sewing");
    state.counters["us_per_tri_10k"] = small * 1e6;
    state.counters["us_per_tri_100k"] = large * 1e6;
    state.counters["growth_100k_over_10k"] = small > 0 ? large / small : 0;
    state.counters["sewing_us_per_tri_10k"] = sew * 1e6;
    state.counters["sewing_over_solid_10k"] = small > 0 ? sew / small : 0;
    state.counters["sewing_over_solid_100k"] = large > 0 ? sew / large : 0;
    state.counters["peak_bytes_per_tri_100k"] = g_peakPerTriangle["solid_100000"];
    std::printf(
        "Mesh to solid: %.2f us a triangle at 10,000, %.2f at 100,000 (x%.2f); "
        "sewing %.1f us a triangle, measured at %d triangles only: %.0f times as slow; "
        "peak heap %.0f bytes a triangle at 100,000\n",
        small * 1e6, large * 1e6, small > 0 ? large / small : 0.0, sew * 1e6, kSewTriangles,
        large > 0 ? sew / large : 0.0, g_peakPerTriangle["solid_100000"]);
}

BENCHMARK(BM_MeshToSolid)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshToSolid)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SewingOCCT)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
