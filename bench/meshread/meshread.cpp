// Reading polyface and polygon meshes of the drawing into ON_Mesh: time and
// peak heap per face at several sizes, which should grow linearly.
#include <benchmark/benchmark.h>

#include <acdbhostdb.h>
#include <acrxhost.h>
#include <dbents.h>

#include <cmath>
#include <map>

#include "AcadOnConvert.h"
#include "HeapCounter.h"

namespace {

// Builds each drawing once; the host keeps them in its working database.
AcDbObjectId AddPolyFace(int nCount) {
    static std::map<int, AcDbObjectId> s_made;
    auto it = s_made.find(nCount);
    if (it != s_made.end())
        return it->second;

    // Vertices on rows of 128; face j is the triangle j, j + 1, j + 128 of
    // a strip that wraps round when it reaches the end.
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    AcDbObjectId id;
    AcadUtils::AppendEntity(pMesh, id);
    for (int k = 0; k < nCount; k++) {
        AcDbPolyFaceMeshVertex* pVertex =
            new AcDbPolyFaceMeshVertex(AcGePoint3d(k % 128, k / 128, std::sin(k * 0.01)));
        pMesh->appendVertex(pVertex);
        pVertex->close();
    }
    const int nSpan = nCount - 129;
    for (int j = 0; j < nCount; j++) {
        const int a = j % nSpan;
        AcDbFaceRecord* pRecord = new AcDbFaceRecord((Adesk::Int16)(a + 1), (Adesk::Int16)(a + 2),
                                                     (Adesk::Int16)(a + 129), 0);
        pMesh->appendFaceRecord(pRecord);
        pRecord->close();
    }
    pMesh->close();
    s_made[nCount] = id;
    return id;
}

AcDbObjectId AddPolygonMesh(int n) {
    static std::map<int, AcDbObjectId> s_made;
    auto it = s_made.find(n);
    if (it != s_made.end())
        return it->second;
    AcGePoint3dArray points(n * n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            points.append(AcGePoint3d(c, r, std::sin(r * 0.05) * std::cos(c * 0.05)));
    AcDbPolygonMesh* pMesh = new AcDbPolygonMesh(
        AcDb::kSimpleMesh, (Adesk::Int16)n, (Adesk::Int16)n, points, Adesk::kFalse, Adesk::kFalse);
    AcDbObjectId id;
    AcadUtils::AppendEntity(pMesh, id);
    pMesh->close();
    s_made[n] = id;
    return id;
}

template <class T>
void ReadMesh(benchmark::State& state, const AcDbObjectId& id, int (*reader)(const T*, ON_Mesh&)) {
    size_t nPeak = 0;
    int nFaces = 0;
    for (auto _ : state) {
        T* pEntity = nullptr;
        if (acdbOpenObject(pEntity, id, AcDb::kForRead) != Acad::eOk) {
            state.SkipWithError("cannot open the mesh");
            return;
        }
        const size_t nBefore = heapcount::Live();
        heapcount::ResetPeak();
        {
            ON_Mesh mesh;
            if (reader(pEntity, mesh) != 1) {
                pEntity->close();
                state.SkipWithError("the reader failed");
                return;
            }
            nFaces = mesh.FaceCount();
        }
        const size_t nUsed = heapcount::Peak() - nBefore;
        if (nUsed > nPeak)
            nPeak = nUsed;
        pEntity->close();
    }
    state.SetItemsProcessed(state.iterations() * nFaces);
    state.SetComplexityN(nFaces);
    state.counters["faces"] = nFaces;
    state.counters["peak_bytes_per_face"] = nFaces > 0 ? (double)nPeak / nFaces : 0.0;
    state.counters["ns_per_face"] =
        benchmark::Counter((double)nFaces, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void BM_PolyFaceMesh(benchmark::State& state) {
    ReadMesh<AcDbPolyFaceMesh>(state, AddPolyFace((int)state.range(0)),
                               AcadOnConvert::AcDbPolyFaceMeshToMesh);
}

void BM_PolygonMesh(benchmark::State& state) {
    ReadMesh<AcDbPolygonMesh>(state, AddPolygonMesh((int)state.range(0)),
                              AcadOnConvert::AcDbPolygonMeshToMesh);
}

BENCHMARK(BM_PolyFaceMesh)
    ->Arg(4096)
    ->Arg(8192)
    ->Arg(16384)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PolygonMesh)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    AcHost::instance().reset();
    acdbHostResetDatabase();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
