// HalvexSTL against the floor and its peers on one data set: 1,000 meshes of
// 1,000 triangles. The contenders of a group (binary writers, ASCII writers,
// binary readers, ASCII readers) run in rounds, each round in a new shuffled
// order after a warm-up, with every output file removed before its run and
// outside the timing; each records its median time. The last benchmark,
// "Ratios", reports the ratios between cases of this one run and prints the
// binary writer's against Open CASCADE's StlAPI_Writer and the raw floor.
// HalvexSTL syncs the file and its folder; the peers and the plain floor do not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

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

void HalvexWrite(int type, const std::string& path) {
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

// One contender of a group: what it runs, and the file it writes (removed
// before each run, outside the timing, so that no run pays for dropping the
// previous run's 50 MB).
struct Contender {
    std::string name;
    std::string output;  // empty for a reader
    std::function<void()> run;
    std::vector<double> seconds;
    std::size_t peak = 0;
};

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The contenders of a group run once each to warm up (page cache, lazy
// initialisation), then once a round in an order shuffled anew every round,
// so that a machine busy in one stretch of the run, or a cost that the case
// before leaves behind, does not fall on the same contender every time.
// Each contender's time is its median run; g_seconds keeps it for the ratios.
void RunGroup(benchmark::State& state, std::vector<Contender>& group) {
    Shared();
    auto removeOutput = [](const Contender& c) {
        std::error_code ec;
        if (!c.output.empty())
            std::filesystem::remove(c.output, ec);
    };
    for (Contender& c : group) {
        removeOutput(c);
        c.run();
    }
    std::mt19937 order(2024);
    std::vector<std::size_t> turn(group.size());
    for (std::size_t i = 0; i < turn.size(); ++i)
        turn[i] = i;
    for (auto _ : state) {
        std::shuffle(turn.begin(), turn.end(), order);
        double round = 0;
        for (std::size_t i : turn) {
            Contender& c = group[i];
            removeOutput(c);
            const std::size_t base = heapcount::Live();
            heapcount::ResetPeak();
            const auto t0 = std::chrono::steady_clock::now();
            c.run();
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            c.peak = std::max(c.peak, heapcount::Peak() - base);
            c.seconds.push_back(s);
            round += s;
        }
        state.SetIterationTime(round);
    }
    for (Contender& c : group) {
        removeOutput(c);
        g_seconds[c.name] = Median(c.seconds);
        state.counters[c.name + "_ms"] = g_seconds[c.name] * 1e3;
        state.counters[c.name + "_peak_MiB"] = static_cast<double>(c.peak) / (1 << 20);
    }
}

// --- binary writing ---
void BM_WriteBinary(benchmark::State& s) {
    const Data& d = Shared();
    std::vector<Contender> group = {
        {"wb_floor", d.Out("floor.stl"),
         [&] { RawWrite(d.Out("floor.stl"), d.binaryBytes, false); }},
        {"wb_floor_fsync", d.Out("floor-fsync.stl"),
         [&] { RawWrite(d.Out("floor-fsync.stl"), d.binaryBytes, true); }},
        {"wb_halvex", d.Out("halvex.stl"),
         [&] { HalvexWrite(HalvexSTL::kBinary, d.Out("halvex.stl")); }},
        {"wb_occt", d.Out("occt.stl"),
         [&] {
             if (!RWStl::WriteBinary(d.triangulation, OSD_Path(d.Out("occt.stl").c_str())))
                 std::abort();
         }},
        // What an application of Open CASCADE calls: the shape's face
        // triangulations gathered into one and written.
        {"wb_stlapi", d.Out("stlapi.stl"),
         [&] {
             StlAPI_Writer writer;
             writer.ASCIIMode() = Standard_False;
             if (!writer.Write(d.shape, d.Out("stlapi.stl").c_str()))
                 std::abort();
         }},
        {"wb_assimp", d.Out("assimp.stl"),
         [&] {
             Assimp::Exporter e;
             if (e.Export(d.scene, "stlb", d.Out("assimp.stl")) != aiReturn_SUCCESS)
                 std::abort();
         }},
    };
    RunGroup(s, group);
}

// --- ASCII writing ---
void BM_WriteAscii(benchmark::State& s) {
    const Data& d = Shared();
    std::vector<Contender> group = {
        {"wa_floor", d.Out("floor.stl"),
         [&] { RawWrite(d.Out("floor.stl"), d.asciiBytes, false); }},
        {"wa_halvex", d.Out("halvex.stl"),
         [&] { HalvexWrite(HalvexSTL::kAscii, d.Out("halvex.stl")); }},
        {"wa_occt", d.Out("occt.stl"),
         [&] {
             if (!RWStl::WriteAscii(d.triangulation, OSD_Path(d.Out("occt.stl").c_str())))
                 std::abort();
         }},
        {"wa_assimp", d.Out("assimp.stl"),
         [&] {
             Assimp::Exporter e;
             if (e.Export(d.scene, "stl", d.Out("assimp.stl")) != aiReturn_SUCCESS)
                 std::abort();
         }},
    };
    RunGroup(s, group);
}

// --- reading with welding ---
template <bool kBinary>
void BM_Read(benchmark::State& s) {
    const Data& d = Shared();
    const std::string& path = kBinary ? d.binaryFile : d.asciiFile;
    const std::string prefix = kBinary ? "rb_" : "ra_";
    constexpr int kTriangles = kMeshes * kCols * kRows * 2;
    std::size_t meshBytes = 0;
    std::vector<Contender> group = {
        {prefix + "halvex", "",
         [&] {
             ON_Mesh* mesh = HalvexRead(path);
             if (mesh->FaceCount() != kTriangles)
                 std::abort();
             meshBytes = mesh->m_V.SizeOfArray() + mesh->m_F.SizeOfArray();
             s.counters["halvex_vertices"] = mesh->VertexCount();
             delete mesh;
         }},
        {prefix + "occt", "",
         [&] {
             // Merges equal nodes, as the others weld.
             Handle(Poly_Triangulation) t = RWStl::ReadFile(path.c_str());
             if (t.IsNull() || t->NbTriangles() != kTriangles)
                 std::abort();
             s.counters["occt_vertices"] = t->NbNodes();
         }},
        {prefix + "assimp", "",
         [&] {
             Assimp::Importer importer;
             const aiScene* scene = importer.ReadFile(path, aiProcess_JoinIdenticalVertices);
             if (!scene)
                 std::abort();
             unsigned vertices = 0;
             for (unsigned m = 0; m < scene->mNumMeshes; ++m)
                 vertices += scene->mMeshes[m]->mNumVertices;
             s.counters["assimp_vertices"] = vertices;
         }},
    };
    RunGroup(s, group);
    s.counters["halvex_mesh_MiB"] = static_cast<double>(meshBytes) / (1 << 20);
}
void BM_ReadBinary(benchmark::State& s) { BM_Read<true>(s); }
void BM_ReadAscii(benchmark::State& s) { BM_Read<false>(s); }

// The goals, as ratios of this run's medians (missing cases read 0).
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

// Rounds a group: each round runs every contender of the group once.
BENCHMARK(BM_WriteBinary)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAscii)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBinary)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAscii)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
