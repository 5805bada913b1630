// The "Trivane" command exporting 140 solids of the host's primitives (half
// of them below the origin, which the export writes from moved copies) at
// resolution 60, against Open CASCADE's own road for the same shapes:
// BRepMesh_IncrementalMesh at the same deflections, then StlAPI_Writer into
// one binary file. Each round builds a fresh drawing (outside the timing),
// then runs both roads, in turn first, after a warm-up round. Open CASCADE's
// road starts from BREP text and works out each shape's bounds (its
// deflection grows with the shape's size, as the host's does); the export
// finds the solids in the drawing and must find their bounds too.
// `ratio` is the export's wall time over Open CASCADE's in the same run,
// `median_ratio` the median of the rounds' ratios, `cpu_ratio` the same for
// CPU time (which a busy machine moves less); the goal is 1.0 or less.
// `occt_mesh_write_ms` is the part of Open CASCADE's road after the bounds.
// `facets` and `occ_facets` should be close: the same meshes, ours welded and
// without the triangles pinched onto poles.
#include <benchmark/benchmark.h>

#include "ModuleSession.h"

#include "acdbhostacis.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EnvGuard.h"
#include "ScopedRegistry.h"
#include "TempFolder.h"
#include "acrxhost.h"
#include "adslib.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "gemat3d.h"

namespace fs = std::filesystem;

namespace {

// The deflections the host gives the mesher at a FACETRES (as the README
// states them): 1% of the solid's diagonal over FACETRES, and 0.5 rad over
// its square root, at most a quarter turn. The peer's road meshes alike.
struct Deflection {
    double linear, angular;
};
Deflection ForFacetRes(double facetRes, double diagonal) {
    return {diagonal * 0.01 / facetRes, std::min(0.5 / std::sqrt(facetRes), M_PI / 2)};
}

constexpr int kSolids = 140;
constexpr int kResolution = 60;

struct Session : benchsupport::ModuleSession {
    Session() : ModuleSession("export-bench") {}
};

// Seven kinds of primitive at a few sizes, on a grid that straddles the origin.
Acad::ErrorStatus MakeSolid(int i, AcDb3dSolid& solid) {
    const double s = 1.0 + (i / 7) % 4;
    switch (i % 7) {
        case 0:
            return solid.createBox(4 * s, 3 * s, 2 * s);
        case 1:
            return solid.createSphere(2 * s);
        case 2:
            return solid.createFrustum(4 * s, 1.5 * s, 1.5 * s, 1.5 * s);
        case 3:
            return solid.createFrustum(4 * s, 2 * s, 2 * s, 0);
        case 4:
            return solid.createFrustum(3 * s, 2 * s, 1 * s, 0.5 * s);
        case 5:
            return solid.createTorus(3 * s, 0.8 * s);
        default:
            return solid.createWedge(4 * s, 3 * s, 2 * s);
    }
}

// Model space gets the solids; their shapes come back as BREP text.
bool BuildDrawing(std::vector<std::string>& breps) {
    AcHost::instance().reset();
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return false;
    bool ok = true;
    for (int i = 0; i < kSolids && ok; ++i) {
        auto* solid = new AcDb3dSolid;
        ok = MakeSolid(i, *solid) == Acad::eOk;
        const double x = 30.0 * (i % 14) - 195, y = 30.0 * (i / 14);
        solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(x, y, 10)));
        TopoDS_Shape shape;
        const bool hasShape = acis::ShapeOfBody(solid->body(), shape);
        if (hasShape) {
            std::ostringstream text;
            BRepTools::Write(shape, text);
            breps.push_back(text.str());
        }
        AcDbObjectId id;
        ok = ok && hasShape && space->appendAcDbEntity(id, solid) == Acad::eOk;
        solid->close();
    }
    space->close();
    return ok;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's CPU time: unlike wall time, it does not count waiting for
// the disk or for a busy machine.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double g_cpu = 0;

long FacetsOf(const fs::path& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    return ec || bytes < 84 ? -1 : static_cast<long>((bytes - 84) / 50);
}

// The export as a user runs it; seconds, or a negative on failure.
double RunExport(const fs::path& stl) {
    AcHost& host = AcHost::instance();
    host.clearTranscript();
    std::error_code ignored;
    fs::remove(stl, ignored);  // no replace question, and outside the timing
    host.queueInput({L"ALL", L"", stl.wstring(), L"Binary", L"Resolution",
                     std::to_wstring(kResolution), L"OK"});
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    host.runCommand(L"Trivane");
    g_cpu = CpuSeconds() - cpu;
    const double seconds = Seconds(start);
    const std::wstring done = L"Successfully exported " + std::to_wstring(kSolids) + L" meshes";
    if (host.transcript().find(done) == std::wstring::npos) {
        const std::wstring& t = host.transcript();
        std::fprintf(stderr, "%ls\n", t.substr(t.size() > 600 ? t.size() - 600 : 0).c_str());
        return -1;
    }
    return seconds;
}

// Open CASCADE's road: each shape read from BREP text, its bounds (for the
// deflection, which grows with the shape's size as the host's does), its
// mesh, then one StlAPI_Writer file of them all. Seconds, or a negative on
// failure; meshAndWrite gets the part spent on the last two.
double RunOcct(const std::vector<std::string>& breps, const fs::path& stl, long& triangles,
               double& meshAndWrite) {
    std::error_code ignored;
    fs::remove(stl, ignored);
    const double facetRes = kResolution / 100.0 * 9.99 + 0.01;

    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    std::vector<TopoDS_Shape> shapes;
    std::vector<Deflection> deflections;
    BRep_Builder builder;
    for (const std::string& text : breps) {
        std::istringstream in(text);
        TopoDS_Shape shape;
        BRepTools::Read(shape, in, builder);
        if (shape.IsNull())
            return -1;
        Bnd_Box box;
        BRepBndLib::AddOptimal(shape, box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        deflections.push_back(ForFacetRes(facetRes, std::hypot(x1 - x0, y1 - y0, z1 - z0)));
        shapes.push_back(shape);
    }
    const auto meshStart = std::chrono::steady_clock::now();
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        BRepMesh_IncrementalMesh mesher(shapes[i], deflections[i].linear, false,
                                        deflections[i].angular, false);
        builder.Add(all, shapes[i]);
    }
    StlAPI_Writer writer;
    writer.ASCIIMode() = false;
    const bool written = writer.Write(all, stl.string().c_str());
    const double seconds = Seconds(start);
    g_cpu = CpuSeconds() - cpu;
    meshAndWrite = Seconds(meshStart);

    triangles = 0;
    for (TopExp_Explorer ex(all, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri =
            BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        if (!tri.IsNull())
            triangles += tri->NbTriangles();
    }
    return written ? seconds : -1;
}

void BM_ExportSolids(benchmark::State& state) {
    static Session session;
    if (!session.loaded) {
        state.SkipWithError("the module did not load");
        return;
    }
    const fs::path ours = session.dir / "export.stl", theirs = session.dir / "occt.stl";
    long occFacets = 0;
    double meshAndWrite = 0;
    // A fresh drawing for every run, so that neither road finds anything
    // (the bodies' bounds above all) left from the one before.
    std::vector<std::string> breps;
    auto fresh = [&] {
        breps.clear();
        return BuildDrawing(breps);
    };
    // Warm-up: both roads once, their first-time costs paid.
    if (!fresh() || RunExport(ours) < 0 || RunOcct(breps, theirs, occFacets, meshAndWrite) < 0) {
        state.SkipWithError("a warm-up run failed");
        return;
    }
    double oursTotal = 0, theirsTotal = 0, oursCpu = 0, theirsCpu = 0, theirsMesh = 0;
    std::vector<double> ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        if (!fresh()) {
            state.SkipWithError("the solids were not made");
            return;
        }
        double a = 0, b = 0;
        for (int road = 0; road < 2; ++road) {
            if ((road == 0) == oursFirst) {
                a = RunExport(ours);
                oursCpu += g_cpu;
            } else {
                b = RunOcct(breps, theirs, occFacets, meshAndWrite);
                theirsCpu += g_cpu;
                theirsMesh += meshAndWrite;
            }
        }
        oursFirst = !oursFirst;
        if (a < 0 || b < 0) {
            state.SkipWithError("a run failed");
            return;
        }
        oursTotal += a;
        theirsTotal += b;
        ratios.push_back(a / b);
        state.SetIterationTime(a);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["export_ms"] = oursTotal / runs * 1e3;
    state.counters["occt_ms"] = theirsTotal / runs * 1e3;
    state.counters["occt_mesh_write_ms"] = theirsMesh / runs * 1e3;
    state.counters["ratio"] = theirsTotal > 0 ? oursTotal / theirsTotal : 0;
    // A round that the machine's other work hit harder on one side than the
    // other moves the median less than the sums.
    std::sort(ratios.begin(), ratios.end());
    state.counters["median_ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["cpu_ratio"] = theirsCpu > 0 ? oursCpu / theirsCpu : 0;
    state.counters["facets"] = static_cast<double>(FacetsOf(ours));
    state.counters["occ_facets"] = static_cast<double>(occFacets);
    AcHost::instance().reset();
}
BENCHMARK(BM_ExportSolids)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
