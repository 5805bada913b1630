// Throughput of the DXF reader (bytes per second of file text) on real drawings.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "DxfImport.h"
#include "DxfReader.h"
#include "acdbhostdb.h"
#include "dbapserv.h"

namespace {

// Lines, a polyface mesh of 3,732 faces inside a block, and a mixed drawing of
// blocks, hatches and dimensions.
const char* const kFiles[] = {"ezdxf__3_us_main.dxf", "assimp__wuson.dxf",
                              "gdsestimating__api-cw750-details.dxf"};

std::string Slurp(const char* name) {
  std::ifstream f(std::string(DXF_CORPUS_DIR) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void BM_Parse(benchmark::State& state) {
  const std::string text = Slurp(kFiles[state.range(0)]);
  if (text.empty()) {
    state.SkipWithError("corpus file absent");
    return;
  }
  state.SetLabel(kFiles[state.range(0)]);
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
  const std::string text = Slurp(kFiles[state.range(0)]);
  if (text.empty()) {
    state.SkipWithError("corpus file absent");
    return;
  }
  state.SetLabel(kFiles[state.range(0)]);
  for (auto _ : state) {
    state.PauseTiming();
    acdbHostResetDatabase();
    state.ResumeTiming();
    dxf::ImportReport report;
    Acad::ErrorStatus es = dxf::ImportText(acdbHostApplicationServices()->workingDatabase(), text, report);
    if (es != Acad::eOk) state.SkipWithError("import refused");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_Import)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
