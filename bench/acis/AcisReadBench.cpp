// Time to read ACIS bodies into Open CASCADE shapes: each SAT file of the
// corpus, and closed polyhedral bodies (one planar face per triangle, as mesh
// to solid writes them) at two sizes, per triangle, to show the cost is flat,
// plain and with tolerant topology.
#include <benchmark/benchmark.h>

#include "AcisFixtures.h"
#include "acis/AcisReader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* const kFiles[] = {"ezdxf__cube777.sat", "inventorloader__Dice.sat",
                              "meshkit__threeholecube.sat", "adapy__bsplinesurfacewithknots.sat"};

std::string CorpusFile(const char* name) {
    return std::string(TRIVANE_CORPUS_DIR) + "/acis/" + name;
}

void BM_ReadCorpusBody(benchmark::State& state) {
    const char* name = kFiles[state.range(0)];
    std::ifstream f(CorpusFile(name), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    if (text.empty()) {
        state.SkipWithError(
            ("corpus absent: " + CorpusFile(name) + " (configure with -DTRIVANE_CORPUS_DIR=FOLDER)")
                .c_str());
        return;
    }
    state.SetLabel(name);
    for (auto _ : state) {
        std::vector<acis::BodyShape> bodies;
        std::string error;
        if (!acis::ReadAcisShapes(text.data(), text.size(), bodies, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(bodies);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCorpusBody)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A closed torus-shaped mesh of 2 n^2 triangles.
acistest::Polyhedron TorusMesh(int n) {
    acistest::Polyhedron p;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double u = 2 * M_PI * i / n, v = 2 * M_PI * j / n;
            p.points.push_back({(10 + 3 * std::cos(v)) * std::cos(u),
                                (10 + 3 * std::cos(v)) * std::sin(u), 3 * std::sin(v)});
        }
    auto id = [n](int i, int j) { return ((i + n) % n) * n + (j + n) % n; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            p.faces.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            p.faces.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    return p;
}

// The same mesh with tolerant topology: every vertex, edge and coedge states
// its own tolerance, as healed and translated bodies do.
void ReadPolyhedralBody(benchmark::State& state, bool tolerant) {
    const int n = static_cast<int>(std::lround(std::sqrt(state.range(0) / 2.0)));
    const acistest::Polyhedron mesh = TorusMesh(n);
    const std::string plain = acistest::PolyhedronSat(mesh);
    const std::string text = tolerant ? acistest::TolerantSat(plain) : plain;
    const double triangles = static_cast<double>(mesh.faces.size());
    for (auto _ : state) {
        std::vector<acis::BodyShape> bodies;
        std::string error;
        if (!acis::ReadAcisShapes(text.data(), text.size(), bodies, error) ||
            bodies[0].kind != acis::BodyKind::Solid) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(bodies);
    }
    state.counters["us_per_triangle"] =
        benchmark::Counter(triangles * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
    state.counters["sat_bytes_per_triangle"] = static_cast<double>(text.size()) / triangles;
}

void BM_ReadPolyhedralBody(benchmark::State& state) { ReadPolyhedralBody(state, false); }
BENCHMARK(BM_ReadPolyhedralBody)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ReadTolerantPolyhedralBody(benchmark::State& state) { ReadPolyhedralBody(state, true); }
BENCHMARK(BM_ReadTolerantPolyhedralBody)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
