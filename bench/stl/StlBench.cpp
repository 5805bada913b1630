// HalvexSTL against the floor and its peers on one data set: 1,000 meshes of
// 1,000 triangles. Each case records its mean time; the last benchmark,
// "Ratios", reports the ratios between cases of this one run and prints the
// binary writer's against Open CASCADE's StlAPI_Writer and the raw floor.
// HalvexSTL syncs the file and its folder; the peers and the plain floor do not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <BRep_Builder.hxx>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <StlAPI_Writer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "HalvexSTL.h"
#include "HeapCounter.h"
#include "TempFolder.h"

namespace {

constexpr int kMeshes = 1000;
constexpr int kCols = 25, kRows = 20;  // 500 quads = 1,000 triangles a mesh
constexpr int kMeshVertices = (kCols + 1) * (kRows + 1);

// Shared by every case; built once.
struct Data {
    testsupport::TempFolder temp{"halvex-bench"};
    std::string folder = temp.Path();
    ON_ClassArray<ON_Mesh> meshes;
    Handle(Poly_Triangulation) triangulation;
    TopoDS_Compound shape;  // one face a mesh, each carrying its triangulation
    aiScene* scene = nullptr;
    std::string binaryBytes, asciiBytes;  // what HalvexSTL writes, for the floor
    std::string binaryFile, asciiFile;    // inputs of the readers

    std::string Out(const char* name) const { return folder + "/" + name; }
};

std::map<std::string, double> g_seconds;
Data* g_data = nullptr;

// Corner coordinates with full-length decimals, as a tessellator gives them.
float Jitter(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f * 0.01f;
}

Data& Shared() {
    static Data* data = [] {
        Data* d = new Data;
        if (!d->temp)
            std::abort();
        std::uint32_t seed = 12345;
        BRep_Builder builder;
        builder.MakeCompound(d->shape);
        d->meshes.Reserve(kMeshes);
        d->triangulation =
            new Poly_Triangulation(kMeshes * kMeshVertices, kMeshes * kCols * kRows * 2, false);
        d->scene = new aiScene;
        d->scene->mRootNode = new aiNode;
        d->scene->mNumMaterials = 1;
        d->scene->mMaterials = new aiMaterial* [1] { new aiMaterial };
        d->scene->mNumMeshes = kMeshes;
        d->scene->mMeshes = new aiMesh*[kMeshes];
        d->scene->mRootNode->mNumMeshes = kMeshes;
        d->scene->mRootNode->mMeshes = new unsigned[kMeshes];
        int node = 1, tri = 1;
        for (int m = 0; m < kMeshes; ++m) {
            ON_Mesh& mesh = d->meshes.AppendNew();
            mesh.m_V.Reserve(kMeshVertices);
            mesh.m_F.Reserve(kCols * kRows * 2);
            aiMesh* am = new aiMesh;
            d->scene->mMeshes[m] = am;
            d->scene->mRootNode->mMeshes[m] = m;
            am->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
            am->mNumVertices = kMeshVertices;
            am->mVertices = new aiVector3D[kMeshVertices];
            am->mNumFaces = kCols * kRows * 2;
            am->mFaces = new aiFace[am->mNumFaces];
            Handle(Poly_Triangulation) own =
                new Poly_Triangulation(kMeshVertices, kCols * kRows * 2, false);
            float ox = (m % 40) * 31.7f, oy = (m / 40) * 23.3f;
            for (int r = 0; r <= kRows; ++r)
                for (int c = 0; c <= kCols; ++c) {
                    float x = ox + c * 1.173f + Jitter(seed);
                    float y = oy + r * 1.091f + Jitter(seed);
                    float z = 5.0f + 0.37f * std::sin(x * 0.1f) * std::cos(y * 0.1f) + Jitter(seed);
                    int i = mesh.m_V.Count();
                    mesh.SetVertex(i, ON_3fPoint(x, y, z));
                    am->mVertices[i] = aiVector3D(x, y, z);
                    d->triangulation->SetNode(node + i, gp_Pnt(x, y, z));
                    own->SetNode(1 + i, gp_Pnt(x, y, z));
                }
            mesh.m_C.Append(ON_Color(200, 100 + m % 100, 50));
            int f = 0;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    int a = r * (kCols + 1) + c, b = a + 1, cc = a + kCols + 2, dd = a + kCols + 1;
                    const int tris[2][3] = {{a, b, cc}, {a, cc, dd}};
                    for (const auto& t : tris) {
                        mesh.SetTriangle(mesh.m_F.Count(), t[0], t[1], t[2]);
                        d->triangulation->SetTriangle(
                            tri++, Poly_Triangle(node + t[0], node + t[1], node + t[2]));
                        own->SetTriangle(f + 1, Poly_Triangle(1 + t[0], 1 + t[1], 1 + t[2]));
                        aiFace& face = am->mFaces[f++];
                        face.mNumIndices = 3;
                        face.mIndices = new unsigned[3]{static_cast<unsigned>(t[0]),
                                                        static_cast<unsigned>(t[1]),
                                                        static_cast<unsigned>(t[2])};
                    }
                }
            node += kMeshVertices;
            TopoDS_Face face;
            builder.MakeFace(face, own);
            builder.Add(d->shape, face);
        }
        d->binaryFile = d->Out("input-binary.stl");
        d->asciiFile = d->Out("input-ascii.stl");
        std::wstring wb(d->binaryFile.begin(), d->binaryFile.end());
        std::wstring wa(d->asciiFile.begin(), d->asciiFile.end());
        if (!HalvexSTL::MeshToSTL(d->meshes, wb.c_str(), HalvexSTL::kBinary) ||
            !HalvexSTL::MeshToSTL(d->meshes, wa.c_str(), HalvexSTL::kAscii))
            std::abort();
        auto slurp = [](const std::string& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        d->binaryBytes = slurp(d->binaryFile);
        d->asciiBytes = slurp(d->asciiFile);
        g_data = d;
        return d;
    }();
    return *data;
}

// The data stay to the end (Open CASCADE's handles are not freed at exit);
// their folder does not.
struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        if (g_data)
            std::filesystem::remove_all(g_data->folder, ec);
    }
};

// Runs body once per iteration, timing it with the clock the ratios use,
// and reports its mean time and heap peak.
template <class Body>
void Measure(benchmark::State& state, const std::string& name, Body body) {
    Shared();
    double total = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        std::size_t base = heapcount::Live();
        heapcount::ResetPeak();
        auto t0 = std::chrono::steady_clock::now();
        body();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        peak = std::max(peak, heapcount::Peak() - base);
    }
    g_seconds[name] = total / static_cast<double>(state.iterations());
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["Mtri_per_s"] = 1.0 / g_seconds[name];
}

void RawWrite(const std::string& path, const std::string& bytes, bool sync) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w <= 0)
            std::abort();
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    if (sync)
        ::fsync(fd);
    ::close(fd);
}

void HalvexWrite(int type, const char* name) {
    std::string path = Shared().Out(name);
    std::wstring w(path.begin(), path.end());
    if (!HalvexSTL::MeshToSTL(Shared().meshes, w.c_str(), type))
        std::abort();
}

ON_Mesh* HalvexRead(const std::string& path) {
    ON_Mesh* mesh = new ON_Mesh;
    std::wstring w(path.begin(), path.end());
    if (!HalvexSTL::STLToMesh(w.c_str(), *mesh))
        std::abort();
    return mesh;
}

// --- binary writing ---
void BM_WriteBinary_Floor(benchmark::State& s) {
    Measure(s, "wb_floor",
            [] { RawWrite(Shared().Out("floor.stl"), Shared().binaryBytes, false); });
}
void BM_WriteBinary_FloorFsync(benchmark::State& s) {
    Measure(s, "wb_floor_fsync",
            [] { RawWrite(Shared().Out("floor.stl"), Shared().binaryBytes, true); });
}
void BM_WriteBinary_Halvex(benchmark::State& s) {
    Measure(s, "wb_halvex", [] { HalvexWrite(HalvexSTL::kBinary, "halvex.stl"); });
}
void BM_WriteBinary_OCCT(benchmark::State& s) {
    Measure(s, "wb_occt", [] {
        if (!RWStl::WriteBinary(Shared().triangulation, OSD_Path(Shared().Out("occt.stl").c_str())))
            std::abort();
    });
}
// What an application of Open CASCADE calls: the shape's face triangulations
// gathered into one and written.
void BM_WriteBinary_StlAPI(benchmark::State& s) {
    Measure(s, "wb_stlapi", [] {
        StlAPI_Writer writer;
        writer.ASCIIMode() = Standard_False;
        if (!writer.Write(Shared().shape, Shared().Out("stlapi.stl").c_str()))
            std::abort();
    });
}
void BM_WriteBinary_Assimp(benchmark::State& s) {
    Measure(s, "wb_assimp", [] {
        Assimp::Exporter e;
        if (e.Export(Shared().scene, "stlb", Shared().Out("assimp.stl")) != aiReturn_SUCCESS)
            std::abort();
    });
}

// --- ASCII writing ---
void BM_WriteAscii_Floor(benchmark::State& s) {
    Measure(s, "wa_floor", [] { RawWrite(Shared().Out("floor.stl"), Shared().asciiBytes, false); });
}
void BM_WriteAscii_Halvex(benchmark::State& s) {
    Measure(s, "wa_halvex", [] { HalvexWrite(HalvexSTL::kAscii, "halvex.stl"); });
}
void BM_WriteAscii_OCCT(benchmark::State& s) {
    Measure(s, "wa_occt", [] {
        if (!RWStl::WriteAscii(Shared().triangulation, OSD_Path(Shared().Out("occt.stl").c_str())))
            std::abort();
    });
}
void BM_WriteAscii_Assimp(benchmark::State& s) {
    Measure(s, "wa_assimp", [] {
        Assimp::Exporter e;
        if (e.Export(Shared().scene, "stl", Shared().Out("assimp.stl")) != aiReturn_SUCCESS)
            std::abort();
    });
}

// --- reading with welding ---
template <bool kBinary>
void ReadHalvex(benchmark::State& s) {
    const std::string& path = kBinary ? Shared().binaryFile : Shared().asciiFile;
    std::size_t meshBytes = 0;
    Measure(s, kBinary ? "rb_halvex" : "ra_halvex", [&] {
        ON_Mesh* mesh = HalvexRead(path);
        if (mesh->FaceCount() != kMeshes * kCols * kRows * 2)
            std::abort();
        meshBytes = mesh->m_V.SizeOfArray() + mesh->m_F.SizeOfArray();
        s.counters["vertices"] = mesh->VertexCount();
        delete mesh;
    });
    s.counters["mesh_MiB"] = static_cast<double>(meshBytes) / (1 << 20);
    s.counters["peak_over_mesh"] = s.counters["peak_heap_MiB"] / s.counters["mesh_MiB"];
}
void BM_ReadBinary_Halvex(benchmark::State& s) { ReadHalvex<true>(s); }
void BM_ReadAscii_Halvex(benchmark::State& s) { ReadHalvex<false>(s); }

template <bool kBinary>
void ReadOcct(benchmark::State& s) {
    const std::string& path = kBinary ? Shared().binaryFile : Shared().asciiFile;
    Measure(s, kBinary ? "rb_occt" : "ra_occt", [&] {
        Handle(Poly_Triangulation) t = RWStl::ReadFile(path.c_str());  // merges equal nodes
        if (t.IsNull() || t->NbTriangles() != kMeshes * kCols * kRows * 2)
            std::abort();
        s.counters["vertices"] = t->NbNodes();
    });
}
void BM_ReadBinary_OCCT(benchmark::State& s) { ReadOcct<true>(s); }
void BM_ReadAscii_OCCT(benchmark::State& s) { ReadOcct<false>(s); }

template <bool kBinary>
void ReadAssimp(benchmark::State& s) {
    const std::string& path = kBinary ? Shared().binaryFile : Shared().asciiFile;
    Measure(s, kBinary ? "rb_assimp" : "ra_assimp", [&] {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices);
        if (!scene)
            std::abort();
        unsigned vertices = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
            vertices += scene->mMeshes[m]->mNumVertices;
        s.counters["vertices"] = vertices;
    });
}
void BM_ReadBinary_Assimp(benchmark::State& s) { ReadAssimp<true>(s); }
void BM_ReadAscii_Assimp(benchmark::State& s) { ReadAssimp<false>(s); }

// The goals, as ratios of this run's means (missing cases read 0).
void BM_Ratios(benchmark::State& s) {
    for (auto _ : s) {
    }
    auto ratio = [](const char* a, const char* b) {
        auto ia = g_seconds.find(a), ib = g_seconds.find(b);
        return ia == g_seconds.end() || ib == g_seconds.end() ? 0.0 : ia->second / ib->second;
    };
    s.counters["wb_halvex_x_stlapi"] = ratio("wb_halvex", "wb_stlapi");
    s.counters["wb_halvex_x_rwstl"] = ratio("wb_halvex", "wb_occt");
    s.counters["wb_halvex_x_floor"] = ratio("wb_halvex", "wb_floor");
    s.counters["wb_halvex_x_floor_fsync"] = ratio("wb_halvex", "wb_floor_fsync");
    s.counters["wb_occt_x_floor"] = ratio("wb_occt", "wb_floor");
    s.counters["wb_assimp_x_floor"] = ratio("wb_assimp", "wb_floor");
    s.counters["wa_occt_over_halvex"] = ratio("wa_occt", "wa_halvex");
    s.counters["wa_assimp_over_halvex"] = ratio("wa_assimp", "wa_halvex");
    s.counters["wa_halvex_x_floor"] = ratio("wa_halvex", "wa_floor");
    s.counters["rb_occt_over_halvex"] = ratio("rb_occt", "rb_halvex");
    s.counters["rb_assimp_over_halvex"] = ratio("rb_assimp", "rb_halvex");
    s.counters["ra_occt_over_halvex"] = ratio("ra_occt", "ra_halvex");
    s.counters["ra_assimp_over_halvex"] = ratio("ra_assimp", "ra_halvex");
    std::printf(
        "Binary STL writer, 1M triangles, synced: %.2f x Open CASCADE's StlAPI_Writer (goal <= "
        "1.0), "
        "%.2f x RWStl::WriteBinary, %.2f x the raw floor, %.2f x the floor with fsync\n",
        ratio("wb_halvex", "wb_stlapi"), ratio("wb_halvex", "wb_occt"),
        ratio("wb_halvex", "wb_floor"), ratio("wb_halvex", "wb_floor_fsync"));
    std::fflush(stdout);
}

Cleanup g_cleanup;

#define STL_CASE(fn, n) BENCHMARK(fn)->Iterations(n)->UseManualTime()->Unit(benchmark::kMillisecond)
STL_CASE(BM_WriteBinary_Floor, 5);
STL_CASE(BM_WriteBinary_FloorFsync, 3);
STL_CASE(BM_WriteBinary_Halvex, 5);
STL_CASE(BM_WriteBinary_OCCT, 3);
STL_CASE(BM_WriteBinary_StlAPI, 3);
STL_CASE(BM_WriteBinary_Assimp, 1);
STL_CASE(BM_WriteAscii_Floor, 3);
STL_CASE(BM_WriteAscii_Halvex, 3);
STL_CASE(BM_WriteAscii_OCCT, 1);
STL_CASE(BM_WriteAscii_Assimp, 1);
STL_CASE(BM_ReadBinary_Halvex, 5);
STL_CASE(BM_ReadBinary_OCCT, 3);
STL_CASE(BM_ReadBinary_Assimp, 1);
STL_CASE(BM_ReadAscii_Halvex, 3);
STL_CASE(BM_ReadAscii_OCCT, 1);
STL_CASE(BM_ReadAscii_Assimp, 1);
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
