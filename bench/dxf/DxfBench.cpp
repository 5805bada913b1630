// Throughput of the DXF reader (bytes per second of file text) on real drawings.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "DxfImport.h"
#include "DxfAcisText.h"
#include "DxfReader.h"
#include "acdbhostdb.h"
#include "dbapserv.h"

namespace {

// Lines, a polyface mesh of 3,732 faces inside a block, and a mixed drawing of
// blocks, hatches and dimensions.
const char* const kFiles[] = {"ezdxf__3_us_main.dxf", "assimp__wuson.dxf",
                              "gdsestimating__api-cw750-details.dxf"};

std::string CorpusFile(const char* name) {
    return std::string(TRIVANE_CORPUS_DIR) + "/dxf/" + name;
}

std::string Slurp(const char* name) {
    std::ifstream f(CorpusFile(name), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The corpus file of this run, named in its label; empty, and the run
// skipped, when the file is absent.
std::string CorpusText(benchmark::State& state) {
    std::string text = Slurp(kFiles[state.range(0)]);
    if (text.empty())
        state.SkipWithError(("corpus absent: " + CorpusFile(kFiles[state.range(0)]) +
                             " (configure with -DTRIVANE_CORPUS_DIR=FOLDER)")
                                .c_str());
    else
        state.SetLabel(kFiles[state.range(0)]);
    return text;
}

// One import into a fresh database; the reset is not timed.
void ImportFresh(benchmark::State& state, const std::string& text) {
    state.PauseTiming();
    acdbHostResetDatabase();
    state.ResumeTiming();
    dxf::ImportReport report;
    Acad::ErrorStatus es =
        dxf::ImportText(acdbHostApplicationServices()->workingDatabase(), text, report);
    if (es != Acad::eOk)
        state.SkipWithError("import refused");
}

void BM_Parse(benchmark::State& state) {
    const std::string text = CorpusText(state);
    if (text.empty())
        return;
    for (auto _ : state) {
        dxf::Drawing d;
        dxf::Flattened flat;
        dxf::Error err;
        bool ok = dxf::Read(text, d, flat, err);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_Parse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
    const std::string text = CorpusText(state);
    if (text.empty())
        return;
    for (auto _ : state)
        ImportFresh(state, text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_Import)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One polyface mesh of n vertices and n triangles: the build should grow
// linearly with n.
std::string Polyface(int n) {
    std::string s = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n66\n1\n70\n64\n71\n" +
                    std::to_string(n) + "\n72\n" + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i)
        s += "0\nVERTEX\n10\n" + std::to_string(i % 181) + "\n20\n" + std::to_string(i / 181) +
             "\n70\n192\n";
    for (int i = 0; i < n; ++i)
        s += "0\nVERTEX\n70\n128\n71\n" + std::to_string(i + 1) + "\n72\n" +
             std::to_string((i + 1) % n + 1) + "\n73\n" + std::to_string((i + 2) % n + 1) + "\n";
    return s + "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
}

void BM_ImportPolyface(benchmark::State& state) {
    const std::string text = Polyface(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ImportFresh(state, text);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportPolyface)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// n distinct layers, each in the table and with one point of its own: the
// import should grow linearly with n (20,000 layers well under a second).
std::string ManyLayers(int n) {
    std::string layers, points;
    for (int i = 0; i < n; ++i) {
        const std::string name = "Layer" + std::to_string(i);
        layers += "0\nLAYER\n2\n" + name + "\n62\n" + std::to_string(1 + i % 255) + "\n";
        points += "0\nPOINT\n8\n" + name + "\n10\n" + std::to_string(i) + "\n20\n0\n";
    }
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layers + "0\nENDTAB\n0\nENDSEC\n" +
           "0\nSECTION\n2\nENTITIES\n" + points + "0\nENDSEC\n0\nEOF\n";
}

void BM_ImportLayers(benchmark::State& state) {
    const std::string text = ManyLayers(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ImportFresh(state, text);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportLayers)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// One solid (the die of the ACIS corpus) in a block that the drawing places
// 2^levels times through blocks that each place the one below twice. A body
// placed many times is read once: the import should cost about one read plus
// a small amount a placement, printed as per_placement_us beside once_ms.
std::string NestedSolids(const std::string& sat, int levels) {
    std::string groups = "70\n1\n";
    std::istringstream in(sat);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string enc = dxf::EncodeDxfSatLine(line);
        groups += "1\n" + enc.substr(0, 255) + "\n";
        for (std::size_t at = 255; at < enc.size(); at += 255)
            groups += "3\n" + enc.substr(at, 255) + "\n";
    }
    std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL0\n10\n0\n20\n0\n30\n0\n"
        "0\n3DSOLID\n8\n0\n" +
        groups + "0\nENDBLK\n";
    for (int k = 1; k <= levels; ++k) {
        const std::string below = "L" + std::to_string(k - 1);
        blocks += "0\nBLOCK\n2\nL" + std::to_string(k) + "\n10\n0\n20\n0\n30\n0\n" +
                  "0\nINSERT\n2\n" + below + "\n10\n0\n20\n0\n30\n0\n" + "0\nINSERT\n2\n" + below +
                  "\n10\n" + std::to_string(100 << k) + "\n20\n0\n30\n0\n50\n90\n" + "0\nENDBLK\n";
    }
    return blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nL" + std::to_string(levels) +
           "\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
}

void BM_ImportPlacedSolid(benchmark::State& state) {
    const std::string path = std::string(TRIVANE_CORPUS_DIR) + "/acis/inventorloader__Dice.sat";
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    if (ss.str().empty()) {
        state.SkipWithError(
            ("corpus absent: " + path + " (configure with -DTRIVANE_CORPUS_DIR=FOLDER)").c_str());
        return;
    }
    const int levels = static_cast<int>(state.range(0));
    const std::string once = NestedSolids(ss.str(), 0), many = NestedSolids(ss.str(), levels);
    const double placements = double(1 << levels);
    double onceSeconds = 0, manySeconds = 0;
    for (auto _ : state) {
        for (const std::string* text : {&once, &many}) {
            state.PauseTiming();
            acdbHostResetDatabase();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            dxf::ImportReport report;
            if (dxf::ImportText(acdbHostApplicationServices()->workingDatabase(), *text, report) !=
                Acad::eOk) {
                state.SkipWithError("import refused");
                return;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            (text == &once ? onceSeconds : manySeconds) += took.count();
        }
    }
    const double n = double(state.iterations());
    state.counters["placements"] = placements;
    state.counters["once_ms"] = onceSeconds / n * 1e3;
    state.counters["per_placement_us"] = (manySeconds - onceSeconds) / n / (placements - 1) * 1e6;
}
BENCHMARK(BM_ImportPlacedSolid)->Arg(10)->Unit(benchmark::kMillisecond);
