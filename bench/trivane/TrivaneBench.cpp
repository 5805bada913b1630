// The "Trivane" command on drawings of 10,000 and 100,000 faces and meshes,
// run through the host as a user runs it ("ALL", Save As, options, binary
// STL): the selection, its highlighting, the opening of every object, the mesh
// readers, the list of meshes and the STL writer, all in one figure.
// us_per_object is wall time over the command alone (the drawing is built
// outside the timing), cpu_us_per_object the process's CPU time over the same
// span; each should stay the same within 20% from the small drawing to the
// large one, since nothing on the way ought to cost more per object in a
// bigger drawing. The gap between the two is the writer's and the registry's
// fsync, a fixed cost that weighs on the small drawing only, or a busy
// machine; on a loaded machine trust the CPU figure. peak_over_meshes is the
// command's peak heap (usable bytes, allocator slack included) over the bytes
// of the meshes it has to hold; it should stay at 2 or below: nothing else
// that grows with the drawing (a list that doubled its storage, a copy of the
// whole file) should come near the size of the meshes.
#include <benchmark/benchmark.h>

#include "ModuleSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Drawing.h"
#include "EnvGuard.h"
#include "HeapCounter.h"
#include "acdbhostdb.h"
#include "acrxhost.h"
#include "ScopedRegistry.h"
#include "TempFolder.h"
#include "opennurbs.h"

namespace fs = std::filesystem;

namespace {

// Of every ten objects: seven 3D faces, two polyface cubes, one 4 x 4 polygon mesh.
enum Kind { Face, Cube, Grid };
Kind KindOf(int i) {
    const int k = i % 10;
    return k < 7 ? Face : (k < 9 ? Cube : Grid);
}

// What the command's list holds for one object of a kind: the mesh object
// and its vertex, face and colour arrays (a grid's corners are shared).
size_t MeshBytesOf(Kind kind) {
    size_t vertices = 0, faces = 0;
    switch (kind) {
        case Face:
            vertices = 4;
            faces = 1;
            break;
        case Cube:
            vertices = 8;
            faces = 6;
            break;
        case Grid:
            vertices = 16;
            faces = 9;
            break;
    }
    return sizeof(ON_Mesh) + vertices * sizeof(ON_3fPoint) + faces * sizeof(ON_MeshFace) +
           sizeof(ON_Color);
}

// A fresh drawing of `objects` faces and meshes laid out on a grid; returns
// the bytes of the meshes that the export of all of them makes.
size_t BuildDrawing(int objects) {
    using namespace trivane_test;
    AcHost::instance().reset();
    AcDbBlockTableRecord* space = OpenModelSpace();
    if (space == nullptr)
        return 0;

    size_t meshBytes = 0;
    for (int i = 0; i < objects; ++i) {
        const double x = 5.0 * (i % 1000), y = 5.0 * (i / 1000);
        const Kind kind = KindOf(i);
        meshBytes += MeshBytesOf(kind);
        switch (kind) {
            case Face:
                AddFace(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0),
                        AcGePoint3d(x + 1, y + 1, 0.5), AcGePoint3d(x, y + 1, 0), space);
                break;
            case Cube:
                AddPolyFaceCube(AcGePoint3d(x, y, 0), 1.0, space);
                break;
            case Grid:
                AddPolygonGrid(AcGePoint3d(x, y, 0), 4, 4, space);
                break;
        }
    }
    space->close();
    return meshBytes;
}

struct Session : benchsupport::ModuleSession {
    Session() : ModuleSession("trivane-bench") {}
};

Session& TheSession() {
    static Session session;
    return session;
}

// The process's CPU time: unlike wall time, it does not count waiting for
// the disk or for a busy machine.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_TrivaneCommand(benchmark::State& state) {
    Session& session = TheSession();
    if (!session.loaded) {
        state.SkipWithError("the module did not load");
        return;
    }
    const int objects = static_cast<int>(state.range(0));
    const size_t meshBytes = BuildDrawing(objects);
    const std::wstring stl = (session.dir / "bench.stl").wstring();

    double seconds = 0, cpuSeconds = 0;
    size_t peak = 0;
    for (auto _ : state) {
        AcHost& host = AcHost::instance();
        host.clearTranscript();
        std::error_code ignored;
        fs::remove(session.dir / "bench.stl", ignored);  // no replace question
        host.queueInput({L"ALL", L"", stl, L"Binary", L"OK"});
        const size_t before = heapcount::Live();
        heapcount::ResetPeak();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        host.runCommand(L"Trivane");
        cpuSeconds += CpuSeconds() - cpuStart;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = std::max(peak, heapcount::Peak() - before);
        if (host.transcript().find(L"Successfully exported " + std::to_wstring(objects)) ==
            std::wstring::npos) {
            const std::wstring& t = host.transcript();
            fprintf(stderr, "%ls\n", t.substr(t.size() > 600 ? t.size() - 600 : 0).c_str());
            state.SkipWithError("the export did not write every object");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["us_per_object"] = seconds / runs / objects * 1e6;
    state.counters["cpu_us_per_object"] = cpuSeconds / runs / objects * 1e6;
    state.counters["peak_bytes_per_object"] = static_cast<double>(peak) / objects;
    state.counters["mesh_bytes_per_object"] = static_cast<double>(meshBytes) / objects;
    state.counters["peak_over_meshes"] = static_cast<double>(peak) / static_cast<double>(meshBytes);
    AcHost::instance().reset();
}

BENCHMARK(BM_TrivaneCommand)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A drawing of 100,000 faces and meshes built and dropped again, once per
// repetition. Each repetition should take the same time, and
// heap_growth_mb (the heap live after the drop, over what was live before
// the first drawing) should stay where the first repetition left it: a
// dropped drawing gives back its objects and its id stubs.
void BM_DrawingBuildAndDrop(benchmark::State& state) {
    static size_t s_baseline = 0;
    static bool s_measured = false;
    if (!s_measured) {
        AcHost::instance().reset();
        s_baseline = heapcount::Live();
        s_measured = true;
    }
    for (auto _ : state) {
        BuildDrawing(static_cast<int>(state.range(0)));
        AcHost::instance().reset();
    }
    state.counters["heap_growth_mb"] =
        (static_cast<double>(heapcount::Live()) - static_cast<double>(s_baseline)) /
        (1024.0 * 1024.0);
    state.counters["stub_slots"] = static_cast<double>(acdbHostStubSlots());
}

BENCHMARK(BM_DrawingBuildAndDrop)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
