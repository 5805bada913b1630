// HalvexSTL::MeshToSTL: the binary and ASCII writers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "HalvexSTL.h"
#include "StlFacet.h"
#include "MeshOutput.h"
#include "winplat/strconv.h"

namespace {

using halvex::Facet;
using halvex::MeshOutputFile;

// The binary header; it must not begin with "solid", or readers would take
// the file for ASCII.
const char kBinaryHeader[] = "Binary STL written by HalvexSTL";

const char kSolidName[] = "HalvexSTL";

struct MeshInfo {
    bool bColour = false;
    int red = 0, green = 0, blue = 0;
};

MeshInfo InfoOf(const ON_Mesh& mesh) {
    MeshInfo info;
    if (mesh.m_C.Count() > 0) {
        const ON_Color& c = mesh.m_C[0];
        info.bColour = true;
        info.red = c.Red();
        info.green = c.Green();
        info.blue = c.Blue();
    }
    return info;
}

// Faces with an index outside the vertex array would read foreign memory.
bool CheckFaces(const ON_ClassArray<ON_Mesh>& meshes, std::uint64_t& facets, std::string& error) {
    facets = 0;
    for (int m = 0; m < meshes.Count(); ++m) {
        const ON_Mesh& mesh = meshes[m];
        const int nV = mesh.m_V.Count();
        const ON_MeshFace* faces = mesh.m_F.Array();
        for (int f = 0; f < mesh.m_F.Count(); ++f) {
            for (int k = 0; k < 4; ++k) {
                int vi = faces[f].vi[k];
                if (vi < 0 || vi >= nV) {
                    error = "Mesh " + std::to_string(m) + " face " + std::to_string(f) +
                            " refers to vertex " + std::to_string(vi) + ", but the mesh has " +
                            std::to_string(nV) + " vertices";
                    return false;
                }
            }
            facets += faces[f].IsTriangle() ? 1 : 2;
        }
    }
    return true;
}

bool Corner(const ON_Mesh& mesh, int m, int vi, float* out, std::string& error) {
    const ON_3fPoint& p = mesh.m_V[vi];
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        return true;
    error = "Mesh " + std::to_string(m) + " vertex " + std::to_string(vi) +
            " has a coordinate that is not a finite number";
    return false;
}

// Calls emit(facet) for every triangle of the mesh, quads split 0-1-2, 0-2-3.
template <class Emit>
bool ForEachFacet(const ON_Mesh& mesh, int m, std::string& error, Emit emit) {
    const ON_MeshFace* faces = mesh.m_F.Array();
    Facet facet;
    for (int f = 0; f < mesh.m_F.Count(); ++f) {
        const int* vi = faces[f].vi;
        if (!Corner(mesh, m, vi[0], facet.v[0], error) ||
            !Corner(mesh, m, vi[1], facet.v[1], error) ||
            !Corner(mesh, m, vi[2], facet.v[2], error))
            return false;
        halvex::ComputeNormal(facet);
        if (!emit(facet))
            return false;
        if (vi[2] != vi[3]) {
            std::memcpy(facet.v[1], facet.v[2], sizeof facet.v[1]);
            if (!Corner(mesh, m, vi[3], facet.v[2], error))
                return false;
            halvex::ComputeNormal(facet);
            if (!emit(facet))
                return false;
        }
    }
    return true;
}

bool FiniteCorner(const ON_3fPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

std::string NotFinite(int m, int vi) {
    return "Mesh " + std::to_string(m) + " vertex " + std::to_string(vi) +
           " has a coordinate that is not a finite number";
}

inline char* PutFloat(char* p, float f) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(p, &f, 4);
#else
    halvex::PutLE32(p, [&] {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    }());
#endif
    return p + 4;
}

// One binary facet straight from the corners into the output: the normal as
// ComputeNormal makes it (right-hand rule in double, one division), every
// value stored once, nothing staged on the stack.
inline char* PutBinaryFacet(char* p, const ON_3fPoint& a, const ON_3fPoint& b, const ON_3fPoint& c,
                            std::uint16_t attr) {
    const double ax = static_cast<double>(b.x) - a.x, ay = static_cast<double>(b.y) - a.y,
                 az = static_cast<double>(b.z) - a.z;
    const double bx = static_cast<double>(c.x) - a.x, by = static_cast<double>(c.y) - a.y,
                 bz = static_cast<double>(c.z) - a.z;
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    float n[3] = {0.0f, 0.0f, 0.0f};
    if (len > 0.0 && std::isfinite(len)) {
        const double inv = 1.0 / len;
        n[0] = static_cast<float>(nx * inv);
        n[1] = static_cast<float>(ny * inv);
        n[2] = static_cast<float>(nz * inv);
    }
    p = PutFloat(p, n[0]);
    p = PutFloat(p, n[1]);
    p = PutFloat(p, n[2]);
    for (const ON_3fPoint* v : {&a, &b, &c}) {
        p = PutFloat(p, v->x);
        p = PutFloat(p, v->y);
        p = PutFloat(p, v->z);
    }
    p[0] = static_cast<char>(attr);
    p[1] = static_cast<char>(attr >> 8);
    return p + 2;
}

// One pass over each face array: every face is checked, split and written as
// it is met, and the facets are counted on the way. The count goes into the
// header at the end, before the file is committed; a device or pipe, which
// cannot be patched, gets the count from a first pass instead.
bool WriteBinary(MeshOutputFile& out, const ON_ClassArray<ON_Mesh>& meshes, std::string& error) {
    std::uint64_t facets = 0;
    bool bCounted = false;
    std::uint64_t faces = 0;
    for (int m = 0; m < meshes.Count(); ++m)
        faces += meshes[m].m_F.Count();
    // Only an improbably large list can overflow the header's count: it is
    // counted first so that it is refused before anything is written.
    if (out.InPlace() || 2 * faces > 0xFFFFFFFFull) {
        if (!CheckFaces(meshes, facets, error))
            return false;
        if (facets > 0xFFFFFFFFull) {
            error = std::to_string(facets) + " facets are more than a binary STL file holds";
            return false;
        }
        bCounted = true;
    }
    char head[84] = {};
    std::memcpy(head, kBinaryHeader, sizeof kBinaryHeader - 1);
    halvex::PutLE32(head + 80, static_cast<std::uint32_t>(facets));
    if (!out.Write(head, sizeof head))
        return false;

    std::uint64_t written = 0;
    for (int m = 0; m < meshes.Count(); ++m) {
        const ON_Mesh& mesh = meshes[m];
        MeshInfo info = InfoOf(mesh);
        const std::uint16_t attr =
            info.bColour ? halvex::ColourWord(info.red, info.green, info.blue) : 0;
        const ON_3fPoint* V = mesh.m_V.Array();
        const unsigned nV = static_cast<unsigned>(mesh.m_V.Count());
        const ON_MeshFace* F = mesh.m_F.Array();
        const int nF = mesh.m_F.Count();
        for (int f = 0; f < nF; ++f) {
            const int* vi = F[f].vi;
            // Faces with an index outside the vertex array would read foreign memory.
            for (int k = 0; k < 4; ++k) {
                if (static_cast<unsigned>(vi[k]) >= nV) {
                    error = "Mesh " + std::to_string(m) + " face " + std::to_string(f) +
                            " refers to vertex " + std::to_string(vi[k]) + ", but the mesh has " +
                            std::to_string(nV) + " vertices";
                    return false;
                }
            }
            const bool bQuad = vi[2] != vi[3];
            for (int k = 0; k < (bQuad ? 4 : 3); ++k)
                if (!FiniteCorner(V[vi[k]])) {
                    error = NotFinite(m, vi[k]);
                    return false;
                }
            if (!out.Reserve(2 * halvex::kBinaryFacetSize))
                return false;
            char* const start = out.Cursor();
            char* p = PutBinaryFacet(start, V[vi[0]], V[vi[1]], V[vi[2]], attr);
            if (bQuad)
                p = PutBinaryFacet(p, V[vi[0]], V[vi[2]], V[vi[3]], attr);
            out.Advance(static_cast<std::size_t>(p - start));
            written += bQuad ? 2 : 1;
        }
    }
    if (bCounted)
        return true;
    char count[4];
    halvex::PutLE32(count, static_cast<std::uint32_t>(written));
    return out.WriteAt(80, count, sizeof count);
}

// One solid for the whole file: admesh, among others, refuses a second
// "solid" line. Its name carries the meshes' colour when they all share one.
bool WriteAscii(MeshOutputFile& out, const ON_ClassArray<ON_Mesh>& meshes, std::string& error) {
    bool bColour = false, bMixed = false;
    MeshInfo shared;
    for (int m = 0; m < meshes.Count(); ++m) {
        MeshInfo info = InfoOf(meshes[m]);
        if (!info.bColour)
            continue;
        if (!bColour) {
            shared = info;
            bColour = true;
        } else if (info.red != shared.red || info.green != shared.green ||
                   info.blue != shared.blue) {
            bMixed = true;
        }
    }
    char line[80];
    int n = bColour && !bMixed ? snprintf(line, sizeof line, "solid %s color=%02X%02X%02X\n",
                                          kSolidName, shared.red, shared.green, shared.blue)
                               : snprintf(line, sizeof line, "solid %s\n", kSolidName);
    if (!out.Write(line, static_cast<std::size_t>(n)))
        return false;
    for (int m = 0; m < meshes.Count(); ++m) {
        bool ok = ForEachFacet(meshes[m], m, error, [&](const Facet& f) {
            if (!out.Reserve(halvex::kMaxAsciiFacet))
                return false;
            out.Advance(halvex::EncodeAsciiFacet(out.Cursor(), f) - out.Cursor());
            return true;
        });
        if (!ok)
            return false;
    }
    n = snprintf(line, sizeof line, "endsolid %s\n", kSolidName);
    return out.Write(line, static_cast<std::size_t>(n));
}

}  // namespace

int HalvexSTL::MeshToSTL(const ON_ClassArray<ON_Mesh>& meshes, CString path, int fileType) {
    const std::string shown = winplat::ToUtf8(path.GetString());
    std::string error;
    if (fileType != kAscii && fileType != kBinary) {
        error = "Unknown STL file type " + std::to_string(fileType);
        m_strError = winplat::FromUtf8(error).c_str();
        return 0;
    }
    // The ASCII file has no count: its faces are checked before it is opened,
    // so that a device or pipe never gets half a file. The binary writer
    // checks as it writes.
    if (fileType == kAscii) {
        std::uint64_t facets = 0;
        if (!CheckFaces(meshes, facets, error)) {
            m_strError = winplat::FromUtf8("Cannot write " + shown + ": " + error).c_str();
            return 0;
        }
    }

    MeshOutputFile out;
    bool ok = out.Open(winplat::ToNativePath(path.GetString()), shown);
    if (ok) {
        ok = fileType == kBinary ? WriteBinary(out, meshes, error) : WriteAscii(out, meshes, error);
        if (ok)
            ok = out.Commit();
    }
    if (!ok) {
        // A mesh fault leaves its own text; an I/O fault leaves the file's.
        std::string text = error.empty() ? out.Error() : "Cannot write " + shown + ": " + error;
        m_strError = winplat::FromUtf8(text).c_str();
        return 0;
    }
    return 1;
}
