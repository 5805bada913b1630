// Time to read ACIS bodies into Open CASCADE shapes: each SAT file of the
// corpus and each solid its drawings carry, holed blocks as other modelers
// write them, and closed polyhedral bodies (one planar face per triangle, as
// mesh to solid writes them) at two sizes, per triangle, to show the cost is
// flat, plain and with tolerant topology. Beside each read: the time our own parse takes, and the
// time an independent reader (ezdxf's ACIS module, in Python) takes only to parse the same data,
// measured inside Python so that its start-up is left out.
#include <benchmark/benchmark.h>

#include "AcisFixtures.h"
#include "acdbhostacis.h"
#include "acis/Acis.h"
#include "DxfReader.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Case {
    std::string name;
    std::string data;  // SAT text or SAB bytes
};

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string CorpusFile(const char* name) { return std::string(TRIVANE_CORPUS_DIR) + "/" + name; }

// Every case, made once: the corpus where it is present, the generated ones always.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        std::vector<Case> out;
        for (const char* sat :
             {"acis/ezdxf__cube777.sat", "acis/inventorloader__Dice.sat",
              "acis/meshkit__threeholecube.sat", "acis/adapy__bsplinesurfacewithknots.sat"}) {
            std::string text = Slurp(CorpusFile(sat));
            if (!text.empty())
                out.push_back({sat, std::move(text)});
        }
        for (const char* drawing :
             {"acis/ezdxf__3dsolids.dxf", "acis/ezdxf__sphere.dxf",
              "acis/libredwg__example_r14.dxf", "acis/libredwg__example_2004.dxf",
              "acis/libredwg__example_2013.dxf", "dxf/ezdxf__torus_r2000.dxf",
              "dxf/ezdxf__uncommon.dxf", "dxf/gdsestimating__api-cw750-details.dxf"}) {
            const std::string text = Slurp(CorpusFile(drawing));
            dxf::Drawing d;
            dxf::Error err;
            if (text.empty() || !dxf::Parse(text, d, err))
                continue;
            auto add = [&](const dxf::Entity& e) {
                if (e.acis)
                    out.push_back({std::string(drawing) + " " + e.handle, *e.acis});
            };
            for (const dxf::Entity& e : d.entities)
                add(e);
            for (const dxf::Block& b : d.blocks)
                for (const dxf::Entity& e : b.entities)
                    add(e);
        }
        // A block bored by 120 holes, and one of 1,806 faces (1,200 holes,
        // every other in two halves), as the meshing tools write them.
        for (auto [nx, ny] : {std::pair{12, 10}, std::pair{40, 30}}) {
            const acistest::HoledBlock b = acistest::HoleGrid(nx, ny, true);
            out.push_back({"holed block " + std::to_string(b.holes.size()) + " holes",
                           acistest::BrepSat(acistest::HoledBlockBrep(b))});
        }
        return out;
    }();
    return cases;
}

// The best of a few parses by ezdxf, in milliseconds; NaN when it cannot
// parse the data or is not installed.
double PythonParseMs(const Case& c) {
    char path[] = "/tmp/acis_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return NAN;
    const bool written =
        write(fd, c.data.data(), c.data.size()) == static_cast<ssize_t>(c.data.size());
    close(fd);
    double ms = NAN;
    if (written) {
        const std::string cmd = std::string(
                                    "/usr/bin/python3 -c \"\n"
                                    "import sys, time\n"
                                    "from ezdxf.acis import api\n"
                                    "raw = open(sys.argv[1], 'rb').read()\n"
                                    "data = raw if raw.startswith(b'ACIS BinaryFile') else "
                                    "raw.decode('latin-1')\n"
                                    "best = 1e9\n"
                                    "for i in range(5):\n"
                                    "    t = time.perf_counter()\n"
                                    "    api.load(data)\n"
                                    "    best = min(best, time.perf_counter() - t)\n"
                                    "print(best * 1e3)\n"
                                    "\" ") +
                                path + " 2>/dev/null";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, p))
                ms = std::strtod(line, nullptr);
            if (pclose(p) != 0)
                ms = NAN;
        }
    }
    unlink(path);
    return ms;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ReadCorpusBody(benchmark::State& state) {
    const Case& c = Cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    const char* data = c.data.data();
    const std::size_t size = c.data.size();
    double readMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto bodies = acis::ReadAcisShapes(data, size);
        if (!bodies) {
            state.SkipWithError(bodies.Why().c_str());
            return;
        }
        readMs += Ms(std::chrono::steady_clock::now() - t0);
        benchmark::DoNotOptimize(bodies);
    }
    readMs /= static_cast<double>(state.iterations());
    // Our parse alone, outside the timed loop.
    double parseMs = 1e300;
    for (int k = 0; k < 5; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto doc =
            acis::IsSab(data, size) ? acis::ReadSab(data, size) : acis::ReadSat(data, size);
        benchmark::DoNotOptimize(doc);
        parseMs = std::min(parseMs, Ms(std::chrono::steady_clock::now() - t0));
    }
    state.counters["read_ms"] = readMs;
    state.counters["parse_ms"] = parseMs;
    const double py = PythonParseMs(c);
    if (!std::isnan(py)) {
        state.counters["python_parse_ms"] = py;
        // Below 1: the whole read is faster than the other reader's parse.
        state.counters["read_vs_python"] = readMs / py;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadCorpusBody)
    ->DenseRange(0, static_cast<int>(Cases().size()) - 1)
    ->Unit(benchmark::kMillisecond);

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
        const auto bodies = acis::ReadAcisShapes(text.data(), text.size());
        if (!bodies || (*bodies)[0].kind != acis::BodyKind::Solid) {
            state.SkipWithError(bodies ? "not read as a solid" : bodies.Why().c_str());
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
