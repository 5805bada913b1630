// STL output: binary (80-byte header, count, 50 bytes a facet, little-endian)
// or ASCII, one facet per triangle with its right-hand normal.
#include "StlFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "winplat/atomicfile.h"

namespace arxsolids {

namespace {

using Vec = std::array<float, 3>;

// Narrows each coordinate to float. A tiny or negative-zero double comes out as a float zero of
// either sign, and the equality test is true for both, so the assignment leaves plain +0.
Vec ToFloat(const std::array<double, 3>& p) {
    Vec v;
    for (int i = 0; i < 3; ++i) {
        v[i] = static_cast<float>(p[i]);
        if (v[i] == 0.0f)
            v[i] = 0.0f;  // no "-0": the file stays in positive space
    }
    return v;
}

// Unit normal of the cross product (b - a) x (c - a), so it points to the side from which a, b, c
// run counter-clockwise. For a=(0,0,0), b=(1,0,0), c=(0,1,0): u=(1,0,0), w=(0,1,0), n=(0,0,1), len
// 1. A zero or NaN length fails `len > 0` and yields the zero vector.
Vec Normal(const std::array<double, 3>& a, const std::array<double, 3>& b,
           const std::array<double, 3>& c) {
    double u[3], w[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = b[i] - a[i];
        w[i] = c[i] - a[i];
    }
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0))
        return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(n[0] / len), static_cast<float>(n[1] / len),
            static_cast<float>(n[2] / len)};
}

// Writes low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutLE32(unsigned char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The float's bit pattern, not a converted integer, goes into the file. memcpy reinterprets the
// bits without breaking aliasing rules.
void PutFloat(unsigned char* out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLE32(out, bits);
}

// The 80-byte title area keeps zeros after the copied text, with no terminator copied. Bytes 80-83
// hold the triangle count.
bool WriteBinary(winplat::AtomicFile& out, const TriangleMesh& mesh) {
    unsigned char header[84] = {};
    const char title[] = "STL binary file written by the solid modeler";
    std::memcpy(header, title, sizeof title - 1);
    PutLE32(header + 80, static_cast<uint32_t>(mesh.triangles.size()));
    if (!out.Write(header, sizeof header))
        return false;
    for (const auto& t : mesh.triangles) {
        const auto &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
        // Record layout: normal at 0-11, then corner k at 12 + 12k, so corners span 12-47. The
        // zeroed last two bytes are the attribute word.
        unsigned char rec[50] = {};
        Vec n = Normal(a, b, c);
        Vec corners[3] = {ToFloat(a), ToFloat(b), ToFloat(c)};
        for (int i = 0; i < 3; ++i)
            PutFloat(rec + 4 * i, n[i]);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                PutFloat(rec + 12 + 12 * k + 4 * i, corners[k][i]);
        // A failed write returns before Commit, so nothing replaces the target.
        if (!out.Write(rec, sizeof rec))
            return false;
    }
    return true;
}

bool WriteAscii(winplat::AtomicFile& out, const TriangleMesh& mesh) {
    // Nine significant digits read back to the very same float.
    if (!out.Write("solid AutoCAD\n"))
        return false;
    char line[160];
    for (const auto& t : mesh.triangles) {
        const auto &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
        Vec n = Normal(a, b, c);
        // snprintf's return value is the byte count passed to Write.
        int len = std::snprintf(
            line, sizeof line, "  facet normal %.9g %.9g %.9g\n    outer loop\n", n[0], n[1], n[2]);
        if (!out.Write(line, static_cast<std::size_t>(len)))
            return false;
        for (const auto* p : {&a, &b, &c}) {
            Vec v = ToFloat(*p);
            len =
                std::snprintf(line, sizeof line, "      vertex %.9g %.9g %.9g\n", v[0], v[1], v[2]);
            if (!out.Write(line, static_cast<std::size_t>(len)))
                return false;
        }
        if (!out.Write("    endloop\n  endfacet\n"))
            return false;
    }
    return out.Write("endsolid AutoCAD\n");
}

}  // namespace

// Commit runs only after the whole body has been written. Any earlier false return abandons the
// AtomicFile without committing it.
bool WriteStlFile(const std::string& nativePath, const TriangleMesh& mesh, bool ascii,
                  bool scratch) {
    winplat::AtomicFile out;
    if (!out.Open(nativePath, 0666,
                  scratch ? winplat::AtomicFile::Durability::Scratch
                          : winplat::AtomicFile::Durability::Synced))
        return false;
    if (!(ascii ? WriteAscii(out, mesh) : WriteBinary(out, mesh)))
        return false;
    return out.Commit();
}

}  // namespace arxsolids
